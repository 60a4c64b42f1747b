// The data-file generators on small alignments in memory: the haplotype grouping and its
// selection of positions, the polymorphic-sites table, the translation, the coding-region block
// of the submission sheet, the Roehl fields, the matrix frame's edges and the save road.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <new>
#include <optional>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "data/nexus_fixture.hpp"
#include "data/cell_symbols.hpp"
#include "data/derived_frame.hpp"
#include "data/nexus_matrix_writer.hpp"
#include "data/genetic_code.hpp"
#include "data/genetic_code_names.hpp"
#include "data/nexus_text.hpp"
#include "data/row_lines.hpp"
#include "data/startup_tables.hpp"
#include "export/derived_files.hpp"
#include "export/generator_options.hpp"
#include "export/generator_state.hpp"
#include "export/haplotype_file.hpp"
#include "export/nexus_writer.hpp"
#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/text_file.hpp"
#include "seqsets/inclusion.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "codon/codon_site_classes.hpp"
#include "shell/commands.hpp"
#include "shell/result_output.hpp"
#include "shell/derived_file_save.hpp"
#include "shell/save_road.hpp"
#include "support/data_fixture.hpp"
#include "support/out_of_memory_text.hpp"

namespace velmo {
namespace {

class GeneratorsTest : public test::SeqsetsTest {
 protected:
  void SetUp() override {
    test::SeqsetsTest::SetUp();
    InitGeneticCodeNames();
    InitChromosomeTypeNames();
    FixClock({2026, 12, 15, 9, 30, 0});
  }
  void TearDown() override {
    ReleaseClock();
    shell_hooks.SaveFileDialog = nullptr;
    test::SeqsetsTest::TearDown();
  }
  // The rows as the open file, all analysed over the whole region.
  static void Analyse(const std::vector<std::string>& rows, std::int16_t set = 0) {
    test::OpenAlignment(rows);
    FileGapChar[1] = "-";
    FileMissingChar[1] = "?";
    FileMatchChar[1] = ".";
    FileGeneticCode[1] = 1;
    DataFileShortName = "/data/gen.nex";
    ChosenSet1 = set;
    ExtractSequenceSetForAnalysis(set);
    RegionStart = 1;
    RegionEnd = NumSites;
    AnalysisNumSites = NumSites;
  }
  static void Exclude(const std::vector<int>& sequences) {
    Array1<bool> included = SequenceIncluded;
    for (const int q : sequences) included[q] = false;
    RecomputeWholeData(&included, 1, 0);
    ExtractSequenceSetForAnalysis(ChosenSet1);
  }
  static std::vector<std::vector<std::int32_t>> Members() {
    return {Generated.HaplotypeMembers.begin() + 1, Generated.HaplotypeMembers.end()};
  }
  std::string WriteWith(const std::function<void(SafeFileWriter&)>& writer) {
    const std::string path = dir_.Path() + "/out";
    SafeFileWriter out;
    out.Open(path);
    writer(out);
    out.Commit();
    return ReadWholeFile(path);
  }
  testing::TempFolder dir_;
};

TEST_F(GeneratorsTest, HaplotypeSearchAndDiversity) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::int16_t gaps;
    std::vector<std::vector<std::int32_t>> members;
    std::string hd;
  } cases[] = {
      {"frequencies 2, 1, 1", {"AC", "AC", "GC", "AT"}, 1, {{1, 2}, {3}, {4}}, "0.8333"},
      {"two different rows", {"AC", "GC"}, 1, {{1}, {2}}, "1.0000"},
      {"numbered by first row", {"AC", "GC", "AC"}, 1, {{1, 3}, {2}}, "0.6667"},
      {"all identical", {"AC", "AC", "AC"}, 1, {{1, 2, 3}}, "0.0000"},
      // Two rows that differ only where one has a gap, and a third that differs only at a site
      // without gaps.
      {"gaps not considered", {"A-C", "AAC", "GAC"}, 1, {{1, 2}, {3}}, "0.6667"},
      {"gaps considered", {"A-C", "AAC", "GAC"}, 2, {{1}, {2}, {3}}, "1.0000"},
      {"only gaps", {"A-C", "AAC", "GAC"}, 3, {{1}, {2, 3}}, "0.6667"},
      {"missing is a character", {"A?C", "AAC", "A-C"}, 2, {{1}, {2}, {3}}, "1.0000"},
  };
  for (const auto& c : cases) {
    Analyse(c.rows);
    std::int16_t h = 0;
    const double hd = SearchHaplotypes(1, NumSites, c.gaps, h);
    EXPECT_EQ(Members(), c.members) << c.what;
    EXPECT_EQ(h, static_cast<std::int16_t>(c.members.size())) << c.what;
    EXPECT_EQ(Format(hd, "0.0000"), c.hd) << c.what;
    EXPECT_EQ(Generated.HaplotypeMembers[0], std::vector<std::int32_t>{0}) << c.what;
  }
}

// The search as it is described: founders in row order, each comparison stopping at the first
// difference, the oracle of the grouping by partition refinement.
std::vector<std::vector<std::int32_t>> LiteralSearch(const std::vector<std::string>& rows,
                                                     const std::vector<std::int16_t>& classes, std::int16_t gaps) {
  const auto compared = [gaps](std::int16_t c) {
    return gaps == 1 ? c >= 1 && c <= 4 : gaps == 2 ? c != 0 : gaps == 3 && c == 5;
  };
  const std::size_t n = rows.size();
  std::vector<bool> assigned(n, false);
  std::vector<std::vector<std::int32_t>> groups;
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (assigned[i]) continue;
    groups.push_back({static_cast<std::int32_t>(i + 1)});
    assigned[i] = true;
    for (std::size_t j = i + 1; j < n; ++j) {
      if (assigned[j]) continue;
      bool same = true;
      for (std::size_t s = 0; s < rows[i].size() && same; ++s)
        if (compared(classes[s + 1])) same = rows[i][s] == rows[j][s];
      if (same) {
        groups.back().push_back(static_cast<std::int32_t>(j + 1));
        assigned[j] = true;
      }
    }
  }
  if (n > 0 && !assigned[n - 1]) groups.push_back({static_cast<std::int32_t>(n)});
  return groups;
}

TEST_F(GeneratorsTest, GroupingAgreesWithTheLiteralSearch) {
  std::mt19937 random(20261215);
  const std::string cells = "AACGT-?";
  for (int trial = 0; trial < 60; ++trial) {
    const std::size_t n = 2 + random() % 30, sites = 1 + random() % 12;
    std::vector<std::string> rows(n);
    for (auto& r : rows) {
      // Half the rows copy an earlier one, with a cell changed now and then.
      if (&r != &rows[0] && random() % 2 == 0) {
        r = rows[random() % static_cast<std::size_t>(&r - &rows[0])];
        if (random() % 3 == 0) r[random() % sites] = cells[random() % cells.size()];
      } else {
        for (std::size_t s = 0; s < sites; ++s) r += cells[random() % (random() % 4 == 0 ? cells.size() : 4)];
      }
    }
    Analyse(rows);
    const std::vector<std::int16_t> classes(SiteClassSet1.data(), SiteClassSet1.data() + SiteClassSet1.Upper() + 1);
    for (std::int16_t gaps = 1; gaps <= 3; ++gaps) {
      std::int16_t h = 0;
      (void)SearchHaplotypes(1, NumSites, gaps, h);
      EXPECT_EQ(Members(), LiteralSearch(rows, classes, gaps)) << "trial " << trial << " gap option " << gaps;
    }
  }
}

TEST_F(GeneratorsTest, HaplotypeFilePositions) {
  // Site classes 1 to 4, a gap polymorphism (gap count 1 of 3), missing data only (0), a gap in
  // every row (3), an invariable site.
  const struct {
    std::int16_t cls;
    double gapCount;
    bool keep[3][2];  // [gap option - 1][removed, included]
  } sites[] = {
      {1, 0, {{true, true}, {true, true}, {false, false}}},
      {2, 0, {{true, true}, {true, true}, {false, false}}},
      {3, 0, {{true, true}, {true, true}, {false, false}}},
      {4, 0, {{true, true}, {true, true}, {false, false}}},
      {5, 1, {{false, true}, {true, true}, {true, true}}},
      {5, 0, {{false, true}, {false, true}, {false, true}}},
      {5, 3, {{false, true}, {false, true}, {false, true}}},
      {0, 0, {{false, true}, {false, true}, {false, false}}},
  };
  for (const auto& s : sites)
    for (std::int16_t gaps = 1; gaps <= 3; ++gaps)
      for (std::int16_t inv = 1; inv <= 2; ++inv)
        EXPECT_EQ(IsHaplotypeFileSite(s.cls, s.gapCount, 3, gaps, inv), s.keep[gaps - 1][inv - 1])
            << "class " << s.cls << " gaps " << s.gapCount << " option " << gaps << "/" << inv;
  for (std::int16_t inv = 1; inv <= 2; ++inv) EXPECT_FALSE(IsHaplotypeFileSite(1, 0, 3, 4, inv));
}

TEST_F(GeneratorsTest, MemberListsAndTaxSets) {
  // Sequence 3 excluded: rows 1, 3 and 4 of the included 1, 2, 4 and 5 are the sequences 1 4-5.
  Analyse({"AC", "GC", "AC", "AC", "AC"});
  Exclude({3});
  std::int16_t h = 0;
  (void)SearchHaplotypes(1, NumSites, 1, h);
  SelectSequencesForHaplotypeFile();
  EXPECT_EQ(FormatHaplotypeMemberList(1), "1 4-5");
  EXPECT_EQ(FormatHaplotypeMemberList(2), "2");

  // A set whose members carry haplotypes 5, 2, 3 and 2 in member order, and a set with no
  // analysed member.
  Analyse({"AAAA", "CAAA", "ACAA", "AACA", "AAAC", "AAAA"});
  test::AddSet("popA", {5, 2, 3, 2 + 0});
  test::AddSet("none", {6});
  Exclude({6});
  (void)SearchHaplotypes(1, NumSites, 1, h);
  EXPECT_EQ(BuildHaplotypeTaxSets(h, "|"), "   TaxSet popA = 2-3 5;");
}

TEST_F(GeneratorsTest, SubstitutionClassMarks) {
  const std::string marks = "0126abcdefg35";
  const char* want[4] = {"26bcefg", "16abdef", "026bcefg", "0126abcdefg35"};
  for (std::int16_t option = 0; option <= 3; ++option)
    for (const char m : marks)
      EXPECT_EQ(MarkIsOfSubstitutionClass(m, option), std::string(want[option]).find(m) != std::string::npos)
          << "mark " << m << " option " << option;
  EXPECT_FALSE(MarkIsOfSubstitutionClass('2', 4));
}

TEST_F(GeneratorsTest, PolymorphicSitesByGapOption) {
  // Sites: variable; "A A - ?" (one nucleotide); "A G - A" polymorphic with a gap; all "-" or
  // "?"; one "A" and the rest gaps.
  Analyse({"AAA-A", "GAG?-", "A----", "A?A?-"});
  const struct {
    std::int16_t gaps;
    std::vector<std::int32_t> sites;
  } cases[] = {{1, {1}}, {2, {1, 3}}, {3, {1, 2, 3, 5}}};
  for (const auto& c : cases) {
    AnalysisOptionA = c.gaps;
    AnalysisOptionB = 3;
    BuildPolymorphicSitesTable();
    EXPECT_EQ(test::ValuesOf(Generated.GeneratedSitePositions), c.sites) << c.gaps;
    ASSERT_EQ(Generated.GeneratedRows.size(), 5u);
    EXPECT_EQ(Generated.GeneratedRows[2].size(), c.sites.size());
  }
  EXPECT_EQ(IsSiteAllGapsOrMissing(0, 4), 1);
  EXPECT_EQ(IsSiteAllGapsOrMissing(0, 5), 0);
  EXPECT_EQ(IsSiteAllGapsOrMissing(1, 4), 0);

  // 2500 chosen sites: every row whole.
  Analyse({std::string(2500, 'A'), std::string(2500, 'C')});
  AnalysisOptionA = 1;
  BuildPolymorphicSitesTable();
  EXPECT_EQ(Generated.GeneratedColumnCount, 2500);
  EXPECT_EQ(Generated.GeneratedRows[2], std::string(2500, 'C'));
}

TEST_F(GeneratorsTest, MultiplePathNoteOnlyWhenClassified) {
  // A site with a synonymous and a nonsynonymous change (three codons) is a multiple-path site.
  Analyse({"TTTAAA", "TTCAAA", "TTAAAA"});
  for (int s = 1; s <= 6; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  FileCodingRegionsDefined[1] = 1;
  RefreshCodonSiteClasses(0);
  const std::string note = "Some codons with multiple evolutionary paths were detected.";
  AnalysisOptionA = 1;
  AnalysisOptionB = 1;
  result_output().Clear();
  BuildPolymorphicSitesTable();
  EXPECT_NE(result_output().Text().find(note), std::string::npos) << result_output().Text();
  AnalysisOptionB = 3;
  result_output().Clear();
  BuildPolymorphicSitesTable();
  EXPECT_EQ(result_output().Text().find(note), std::string::npos);
}

TEST_F(GeneratorsTest, TranslationOfCodons) {
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::vector<std::int16_t> positions;
    std::int32_t from;
    std::int32_t count;
    std::vector<std::string> protein;
  } cases[] = {
      {"one gap stops all", {"ATGA-G", "ATGAAG"}, {1, 2, 3, 1, 2, 3}, 1, -1, {}},
      {"a gap and a missing datum", {"ATGA-?", "ATGAAG"}, {1, 2, 3, 1, 2, 3}, 1, -1, {}},
      {"three gaps", {"ATG---", "ATGAAG"}, {1, 2, 3, 1, 2, 3}, 1, 2, {"M-", "MK"}},
      {"missing datum", {"ATGA?G", "ATGAAG"}, {1, 2, 3, 1, 2, 3}, 1, 2, {"M?", "MK"}},
      {"stop and on", {"TAAAAG", "TAAAAG"}, {1, 2, 3, 1, 2, 3}, 1, 2, {"*K", "*K"}},
      {"region from position 2", {"ATGAAG", "ATGAAG"}, {1, 2, 3, 1, 2, 3}, 2, 1, {"K", "K"}},
      {"codon across an intron", {"ATCCG", "ATCCG"}, {1, 2, 0, 0, 3}, 1, 1, {"M", "M"}},
      {"no position 1", {"AAG", "AAG"}, {0, 2, 3}, 1, 0, {"", ""}},
  };
  for (const auto& c : cases) {
    Analyse(c.rows);
    for (std::size_t s = 0; s < c.positions.size(); ++s) SiteCodonPosition[static_cast<long>(s) + 1] = c.positions[s];
    RegionStart = c.from;
    TranslateSequencesToProtein();
    EXPECT_EQ(Generated.GeneratedColumnCount, c.count) << c.what;
    for (std::size_t r = 0; r < c.protein.size(); ++r) EXPECT_EQ(Generated.GeneratedRows[r + 1], c.protein[r]) << c.what;
  }
}

// The translation lays out blocks of codons at a time: on alignments longer than a block, with
// gapped and missing codons, it gives each row the symbols of a literal codon-by-codon reading,
// and a codon that changes the frame in one row stops it at that codon.
TEST_F(GeneratorsTest, TranslationInBlocksReadsAsCodonByCodon) {
  const struct {
    std::int16_t code;
    std::int32_t rows, codons;
    std::int32_t frameRow, frameCodon;  // a single gap there (0: none)
  } cases[] = {{1, 40, 100, 0, 0}, {2, 17, 65, 0, 0}, {1, 40, 100, 5, 70}, {1, 33, 40, 1, 33}};
  std::mt19937 gen(38);
  for (const auto& c : cases) {
    const char bases[] = "ACGT";
    std::vector<std::string> rows(static_cast<std::size_t>(c.rows));
    for (auto& row : rows)
      for (std::int32_t j = 0; j < c.codons; ++j) {
        const unsigned kind = gen() % 20;
        for (int k = 0; k < 3; ++k) row += kind == 0 ? '-' : kind == 1 && k == 1 ? '?' : bases[gen() % 4];
      }
    if (c.frameRow > 0) rows[static_cast<std::size_t>(c.frameRow - 1)].replace(static_cast<std::size_t>(3 * (c.frameCodon - 1)), 3, "A-G");
    Analyse(rows);
    FileGeneticCode[1] = c.code;
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    TranslateSequencesToProtein();
    const std::int32_t last = c.frameRow > 0 ? c.frameCodon - 1 : c.codons;
    EXPECT_EQ(Generated.GeneratedColumnCount, c.frameRow > 0 ? -1 : c.codons) << c.codons;
    SetGeneticCode(c.code);
    for (std::int32_t r = 1; r <= c.rows; ++r) {
      std::string want;
      for (std::int32_t j = 0; j < last; ++j) {
        const std::string codon = rows[static_cast<std::size_t>(r - 1)].substr(static_cast<std::size_t>(3 * j), 3);
        want += codon == "---" ? '-' : codon.find('?') != std::string::npos ? '?' : AminoAcidOfCodon[GetCodonIndex(codon)];
      }
      EXPECT_EQ(Generated.GeneratedRows[static_cast<std::size_t>(r)].substr(0, static_cast<std::size_t>(last)), want)
          << c.codons << " row " << r;
    }
  }
}

// A cell that is no base, no gap and no missing datum ("N", an ambiguity code, a lower-case base,
// a high byte) in a codon the translation reads is refused as the module's error, never looked up
// as a codon: no amino acid is made up for it and no file is offered. In a codon that holds a
// missing datum in the same row the cells are not read and the codon is "?".
TEST_F(GeneratorsTest, TranslationRefusesCellsThatAreNoBase) {
  const std::string error = "Error in the Translation / Protein Data File module.";
  for (const char odd : {'N', 'R', 'a', 'u', '\xC3', '\xFF'}) {
    const std::string what = "byte " + std::to_string(static_cast<unsigned char>(odd));
    const struct {
      const char* where;
      std::vector<std::string> rows;
      bool refused;
      std::string second;  // row 2's protein when not refused
    } cases[] = {
        {"codon without gaps or missing data", {"ATGAAG", std::string("ATGA") + odd + "G"}, true, ""},
        {"first cell of a row", {"ATGAAG", std::string(1, odd) + "TGAAG"}, true, ""},
        {"codon marked by another row", {"ATGA?G", std::string("ATGA") + odd + "G"}, true, ""},
        {"beside a missing datum", {"ATGAAG", std::string("ATGA") + odd + "?"}, false, "M?"},
    };
    for (const auto& c : cases) {
      Analyse(c.rows);
      for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
      AnalysisFailed = 0;
      host_.Clear();
      int asked = 0;
      shell_hooks.SaveFileDialog = [&asked](const FileDialogRequest&, std::string&) {
        ++asked;
        return false;
      };
      GenerateProteinDataFile();
      if (c.refused) {
        EXPECT_EQ(AnalysisFailed, 1) << what << ", " << c.where;
        ASSERT_FALSE(host_.Messages().empty()) << what << ", " << c.where;
        EXPECT_EQ(host_.Messages().back().text, error) << what << ", " << c.where;
        EXPECT_EQ(asked, 0) << what << ", " << c.where;
      } else {
        EXPECT_EQ(AnalysisFailed, 0) << what << ", " << c.where;
        EXPECT_EQ(Generated.GeneratedColumnCount, 2) << what << ", " << c.where;
        EXPECT_EQ(Generated.GeneratedRows[2], c.second) << what << ", " << c.where;
      }
    }
  }
}

// The rows laid out straight from the site-major matrix under a rule give each cell the symbol of
// the rule's one-cell form: every rule, rows chosen or all of them, sites as a list (reversed,
// gapped), columns read as gaps, and counts of rows on and off multiples of the 64 rows a writer
// lays out at a time (and of sixteen), over a few sites and over many.
TEST_F(GeneratorsTest, RowsStraightFromTheMatrixUnderARule) {
  std::mt19937 gen(1616);
  const std::string cells = "ACGT-?";
  for (const auto& [n, sites] : std::vector<std::pair<std::int32_t, std::int32_t>>{
           {1, 37}, {15, 37}, {16, 37}, {17, 37}, {40, 37}, {15, 600}, {17, 600}, {40, 600}, {32, 37}, {33, 37},
           {64, 37}, {70, 600}, {63, 37}, {65, 37}, {128, 37}, {129, 600}, {300, 37}}) {
    std::vector<std::string> rows(static_cast<std::size_t>(n));
    for (auto& row : rows)
      for (std::int32_t s = 0; s < sites; ++s) row += cells[gen() % cells.size()];
    if (n > 1) rows[1] = rows[0];  // a row equal to the reference: match symbols throughout
    Analyse(rows);
    FileGapChar[1] = "~";
    FileMissingChar[1] = "N";
    for (const int variant : {0, 1, 2, 3}) {
      FileUseMatchChar[1] = variant % 2;
      FileIsRna[1] = variant / 2;
      CellRule many = CellRule::Nexus(1);
      for (int c = 'a'; c <= 'z'; ++c) many.table[c] = static_cast<char>(c - 32);
      const CellRule rules[] = {CellRule::Nexus(1), CellRule::Complement(1), CellRule::Protein(1, '?', '-', '.'), many,
                                CellRule::Stored('N')};
      for (const CellRule& rule : rules) {
        for (const int choice : {0, 1, 2, 3, 4, 5}) {
          // All rows; every other row from row 1; a few rows not from row 1 (reference row 3); the
          // last ten rows, so that the reference lies past the first rows a walk reads at once;
          // rows far apart (more than 64 rows between them) with the first and the last; short runs
          // of rows 70 apart, so that a group of written rows comes from many places of the columns.
          std::vector<std::int32_t> chosen;
          for (std::int32_t r = 1; r <= n; ++r)
            if (choice == 0 || (choice == 1 && r % 2 == 1) || (choice == 2 && r >= 3 && gen() % 3 != 0) ||
                (choice == 3 && r > n - 10) || (choice == 4 && (r == 1 || r == n || r % 67 == 5)) ||
                (choice == 5 && r % 70 >= 60))
              chosen.push_back(r);
          if (chosen.empty()) continue;
          const std::int32_t reference = chosen.front();
          std::vector<std::int32_t> at;
          for (std::int32_t s = sites; s >= 1; s -= 1 + static_cast<std::int32_t>(gen() % 2)) at.push_back(s);
          std::vector<char> blank(at.size());
          for (auto& b : blank) b = gen() % 5 == 0;
          for (const bool withBlank : {false, true}) {
            const std::size_t stride = at.size() + 3;
            std::string out(stride * chosen.size(), '#');
            LayOutRows({&Set1Matrix, at.data(), withBlank ? blank.data() : nullptr, reference, &rule}, 0,
                       static_cast<std::int32_t>(at.size()), chosen.data(), static_cast<std::int32_t>(chosen.size()), {},
                       out.data(), stride);
            std::string want(out.size(), '#');
            for (std::size_t o = 0; o < chosen.size(); ++o)
              for (std::size_t i = 0; i < at.size(); ++i) {
                const bool b = withBlank && blank[i] != 0;
                const char c = b ? '-' : Set1Matrix(at[i], chosen[o]);
                const char ref = b ? '-' : Set1Matrix(at[i], reference);
                want[o * stride + i] = rule.Symbol(c, ref, chosen[o] == reference);
              }
            EXPECT_EQ(out, want) << "rows " << n << " variant " << variant << " choice " << choice << " blank " << withBlank;
          }
        }
      }
    }
  }
}

// A haplotype file written straight from the matrix holds the bytes of the same matrix written
// from the haplotypes' row texts (the gaps-not-considered columns too, and the match symbol).
// With 150 rows the haplotypes' rows are laid out in groups of 64 and a short last one.
TEST_F(GeneratorsTest, HaplotypeMatrixFromTheMatrixAsFromRowTexts) {
  std::mt19937 gen(30);
  for (const auto& [n, width] : std::vector<std::pair<std::size_t, std::int16_t>>{{40, 60}, {150, 60}, {150, 20}}) {
    // Every sixth site holds gaps and missing data; the others vary among the bases.
    std::vector<std::string> rows(n);
    for (auto& row : rows)
      for (int s = 0; s < 170; ++s) row += s % 6 == 0 && gen() % 3 == 0 ? "-?"[gen() % 2] : "ACGT"[gen() % 4];
    for (std::size_t q = 5; q < rows.size(); q += 3) rows[q] = rows[q - 5];
    for (const int interleaved : {0, 1}) {
      Analyse(rows);
      FileUseMatchChar[1] = 1;
      FileInterleaved[1] = interleaved;
      FileBlockWidth[1] = width;
      std::int16_t h = 0;
      (void)SearchHaplotypes(1, NumSites, 1, h);
      AnalysisOptionA = 1;
      AnalysisOptionB = 2;
      SelectHaplotypeFileSites();
      const std::int32_t nchar = Generated.GeneratedColumnCount;
      std::vector<std::string> names(static_cast<std::size_t>(h) + 1), texts(names.size());
      std::vector<std::int32_t> first;
      std::vector<char> blank;
      for (std::int32_t j = 1; j <= nchar; ++j) blank.push_back(SiteClassSet1[Generated.GeneratedSitePositions[j]] == 5);
      for (std::int16_t k = 1; k <= h; ++k) {
        names[static_cast<std::size_t>(k)] = "Hap_" + std::to_string(k);
        first.push_back(Generated.HaplotypeMembers[static_cast<std::size_t>(k)].front());
        for (std::int32_t j = 1; j <= nchar; ++j)
          texts[static_cast<std::size_t>(k)] += blank[static_cast<std::size_t>(j - 1)] ? '-' : Set1Matrix(Generated.GeneratedSitePositions[j], first.back());
      }
      ASSERT_GT(h, 16);
      NexusMatrixBlock straight, plain;
      straight.sites = &Generated.GeneratedSitePositions[1];
      straight.taxon_rows = first.data();
      straight.blank_sites = blank.data();
      straight.rule = plain.rule = CellRule::Nexus(1);
      plain.rows = &texts;
      const auto write = [&](const NexusMatrixBlock& m) {
        return WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusMatrix(out, 1, h, nchar, names, "\r\n", m); });
      };
      EXPECT_EQ(write(straight), write(plain)) << "rows " << n << " width " << width << " interleaved " << interleaved;
    }
  }
}

// The CHARLABELS lines of 30,001 sites (written in several pieces) are every label in order, five
// to a line, the last line short, under both line ends.
TEST_F(GeneratorsTest, CharLabelsOfManySites) {
  constexpr std::int32_t kSites = 30001;
  Analyse({std::string(kSites, 'A'), std::string(kSites, 'A')});
  FileInterleaved[1] = 0;
  Array1<std::int32_t> sites(kSites);
  for (std::int32_t j = 1; j <= kSites; ++j) sites[j] = 3 * j + 1000000;
  std::vector<std::string> rows = {"", std::string(kSites, 'A'), std::string(kSites, 'A')};
  NexusMatrixBlock m;
  m.rows = &rows;
  m.rule = CellRule::Nexus(1);
  m.char_labels = &sites;
  for (const std::string le : {"\r\n", "\n"}) {
    std::string want = "CHARLABELS" + le;
    for (std::int32_t j = 1; j <= kSites; ++j) {
      want += "\t[" + std::to_string(j) + "]\tnt_" + std::to_string(sites[j]);
      if (j % 5 == 0 || j == kSites) want += le;
    }
    want += ";" + le + le + "MATRIX" + le;
    const std::string text = WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusMatrix(out, 1, 2, kSites, {"", "a", "b"}, le, m); });
    const std::size_t at = text.find("CHARLABELS");
    ASSERT_NE(at, std::string::npos);
    EXPECT_EQ(text.substr(at, want.size()), want) << "line end of " << le.size();
  }
  // No site: the command and its end alone.
  Array1<std::int32_t> none;
  m.char_labels = &none;
  const std::string empty = WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusMatrix(out, 1, 2, 0, {"", "a", "b"}, "\r\n", m); });
  EXPECT_NE(empty.find("CHARLABELS\r\n;\r\n\r\nMATRIX\r\n"), std::string::npos);
}

TEST_F(GeneratorsTest, AminoAcidLettersAndProteinSymbols) {
  for (int b = 0; b < 256; ++b) {
    const char c = static_cast<char>(b);
    EXPECT_EQ(IsAminoAcidLetter(c), std::string("ACDEFGHIKLMNPQRSTVWY*").find(c) != std::string::npos && b != 0 ? 1 : 0)
        << b;
  }
  const struct {
    char in[3];
    char out[3];
  } cases[] = {
      {{'?', '-', '.'}, {'?', '-', '.'}},
      {{'N', '-', '.'}, {'?', '-', '.'}},  // N is an amino acid
      {{'N', '?', '.'}, {'?', '-', '.'}},  // then "?" twice: all reset
      {{'0', '-', 'A'}, {'0', '-', '.'}},  // a letter as the match symbol
      {{'0', '0', '.'}, {'?', '-', '.'}},
  };
  for (const auto& c : cases) {
    const ProteinSymbols s = ChooseProteinSymbols(c.in[0], c.in[1], c.in[2]);
    EXPECT_EQ(std::string({s.missing, s.gap, s.match}), std::string(c.out, 3)) << std::string(c.in, 3);
  }
}

TEST_F(GeneratorsTest, CodingRegionEnds) {
  // Each row over its own coding positions: the start and stop lines and the exon lines.
  const std::string notStart = "  Start codon: First/Last bp             X Start codon is not included";
  const std::string notStop = "  Stop codon:  First/Last bp             X Stop codon is not included";
  const struct {
    const char* what;
    std::string row;
    std::vector<std::int16_t> positions;  // repeated 1 2 3 over [first, last] of each run
    std::vector<std::pair<int, int>> coding;
    std::string start, stop;
    std::vector<std::string> exons;
  } cases[] = {
      {"ATG at base 1, TAA after", "ATGAAATAAC", {}, {{1, 6}}, "  Start codon: First bp  1          Last bp  3      ",
       "  Stop codon:  First bp  7          Last bp  9      ", {"             Exon No: 1    from  1        to  9      "}},
      {"last codon TGA, three bases after", "ATGTGAAAAC", {}, {{1, 6}}, "  Start codon: First bp  1          Last bp  3      ",
       "  Stop codon:  First bp  4          Last bp  6      ", {"             Exon No: 1    from  1        to  6      "}},
      {"gaps shift the coordinates", "C--ATGAAATAG", {}, {{4, 9}}, "  Start codon: First bp  2          Last bp  4      ",
       "  Stop codon:  First bp  8          Last bp  10     ", {"             Exon No: 1    from  2        to  10     "}},
      {"no ATG, two exons", "CTGAAACCAAAG", {}, {{1, 3}, {7, 9}}, notStart, notStop,
       {"             Exon No: 1    from  1        to  3      ", "             Exon No: 2    from  7        to  9      "}},
      // Coding to the end and within two bases of it: the last codon, a stop, is reported.
      {"TAA at the last base", "ATGAAATAA", {}, {{1, 9}}, "  Start codon: First bp  1          Last bp  3      ",
       "  Stop codon:  First bp  7          Last bp  9      ", {"             Exon No: 1    from  1        to  9      "}},
      {"TAA at L - 1", "ATGAAATAAC", {}, {{1, 9}}, "  Start codon: First bp  1          Last bp  3      ",
       "  Stop codon:  First bp  7          Last bp  9      ", {"             Exon No: 1    from  1        to  9      "}},
      {"TAA at L - 2", "ATGAAATAACC", {}, {{1, 9}}, "  Start codon: First bp  1          Last bp  3      ",
       "  Stop codon:  First bp  7          Last bp  9      ", {"             Exon No: 1    from  1        to  9      "}},
      {"not a stop, two bases after", "ATGAAAAAACC", {}, {{1, 9}}, "  Start codon: First bp  1          Last bp  3      ",
       notStop, {"             Exon No: 1    from  1        to  9      "}},
      {"no coding site", "ATGAAA", {}, {}, notStart, notStop, {}},
  };
  for (const auto& c : cases) {
    Analyse({c.row});
    for (const auto& [first, last] : c.coding)
      for (int s = first; s <= last; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - first) % 3 + 1);
    SetGeneticCode(1);
    const std::string block = FormatCodingRegionSummary(1);
    EXPECT_NE(block.find("\r\n" + c.start + "\r\n"), std::string::npos) << c.what << "\n" << block;
    EXPECT_NE(block.find("\r\n" + c.stop + "\r\n"), std::string::npos) << c.what << "\n" << block;
    std::string exons;
    for (const auto& e : c.exons) exons += e + "\r\n";
    EXPECT_NE(block.find("Exon boundaries:\r\n\r\n" + exons + std::string(70, '-')), std::string::npos) << c.what << "\n" << block;
  }
  // 140 bases: two lines, each ending in a line end, then two more and the rules.
  Analyse({std::string(140, 'A')});
  const std::string block = FormatCodingRegionSummary(1);
  EXPECT_NE(block.find("Sequence Length: 140 nucs.\r\n\r\n" + std::string(70, 'A') + "\r\n" + std::string(70, 'A') +
                       "\r\n\r\n\r\n" + std::string(74, '=')),
            std::string::npos);
}

TEST_F(GeneratorsTest, RegionBoxesAtOk) {
  // Texts the key filter would not pass (pasted), an empty box, and regions outside the file:
  // " Invalid Selection ", nothing run; the boxes then offer the whole file unless both lay inside.
  Analyse({"ACGT", "ACGA"});
  const struct {
    std::string from, to;
    bool reset;
  } cases[] = {{"1e1", "4", true}, {" 2", "4", true}, {"", "4", true}, {"0", "4", true},
               {"1", "5", true}, {"3", "2", false}};
  for (const auto& c : cases) {
    RegionEnd = 4;
    InputRejected = 0;
    bool unloaded = false;
    GeneratorDialogChoice choice;
    choice.FromSite = c.from;
    choice.ToSite = c.to;
    EXPECT_FALSE(GeneratorFileOpt(22, choice, [&] { unloaded = true; })) << c.from << "-" << c.to;
    EXPECT_EQ(host_.Messages().back().text, " Invalid Selection ") << c.from << "-" << c.to;
    EXPECT_EQ(InputRejected, 1);
    EXPECT_FALSE(unloaded);
    EXPECT_EQ(RegionEnd == 0, c.reset) << c.from << "-" << c.to;
  }
}

TEST_F(GeneratorsTest, SheetUsesTheFilesGeneticCode) {
  // Another command left code 2 (TGA tryptophan) current; the file is of code 1, where TGA stops.
  Analyse({"ATGAAATGACC"});
  for (int s = 1; s <= 6; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
  SetGeneticCode(2);
  const std::string path = dir_.Path() + "/sheet.txt";
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& p) {
    p = path;
    return true;
  };
  GenerateSubmissionInfoFile();
  EXPECT_NE(ReadWholeFile(path).find("  Stop codon:  First bp  7          Last bp  9      \r\n"), std::string::npos);
}

TEST_F(GeneratorsTest, ReverseComplementPositionsAndCells) {
  Analyse({"ACGTACGTAC", "ACGTACGTAC"});
  RegionStart = 5;
  RegionEnd = 8;
  shell_hooks.SaveFileDialog = [](const FileDialogRequest&, std::string&) { return false; };
  GenerateReverseComplementFile();
  EXPECT_EQ(test::ValuesOf(Generated.GeneratedSitePositions), (std::vector<std::int32_t>{5, 6, 7, 8}));

  const struct {
    bool rna, match;
    std::string cells, row1, row2;
  } cases[] = {
      {false, false, "ACGT-?", "TGCA-?", "TGCA-?"},
      {true, false, "ACGT-?", "UGCA-?", "UGCA-?"},
      {false, true, "ACGT-?", "TGCA-?", "....-?"},
  };
  for (const auto& c : cases) {
    FileIsRna[1] = c.rna ? 1 : 0;
    FileUseMatchChar[1] = c.match ? 1 : 0;
    const CellRule rule = CellRule::Complement(1);
    std::string r1, r2;
    for (const char x : c.cells) {
      r1 += rule.Symbol(x, x, true);
      r2 += rule.Symbol(x, x, false);
    }
    EXPECT_EQ(r1, c.row1);
    EXPECT_EQ(r2, c.row2);
  }
}

TEST_F(GeneratorsTest, MatrixFrameEdges) {
  const struct {
    const char* what;
    std::int32_t columns;
    std::int16_t interleaved, width;
    std::vector<std::string> names;
    bool labels;
    // Line counts and marks looked for in the written block.
    std::vector<std::string> present, absent;
  } cases[] = {
      {"10 labels", 10, 0, 0, {"", "a", "b"}, true, {"\t[10]\tnt_10\r\n;\r\n\r\nMATRIX"}, {"\t[11]"}},
      {"11 labels", 11, 0, 0, {"", "a", "b"}, true, {"\t[10]\tnt_10\r\n\t[11]\tnt_11\r\n;"}, {}},
      {"150 columns", 150, 0, 0, {"", "a", "b"}, false, {"\r\nb    "}, {"\r\n\r\nb    "}},
      {"151 columns", 151, 0, 0, {"", "a", "b"}, false, {"\r\n\r\nb    "}, {"\r\n\r\n;"}},
      {"999 columns", 999, 0, 0, {"", "a", "b"}, false, {"[      "}, {}},
      {"1000 columns", 1000, 0, 0, {"", "a", "b"}, false, {}, {"["}},
      {"width at least the columns", 20, 1, 20, {"", "a", "b"}, false, {"MATCHCHAR=.;"}, {"INTERLEAVE"}},
      {"25 in blocks of 10", 25, 1, 10, {"", "a", "b"}, false,
       {"INTERLEAVE ;", "\r\n\r\n[", "       10]\r\n", "       20]\r\n"}, {"\r\n\r\n;"}},
      {"one-character names", 5, 0, 0, {"", "a", "b"}, false, {"\r\na    "}, {}},
      {"two-character names", 5, 0, 0, {"", "ab", "b"}, false, {"\r\nab   AAAAA\r\nb    .....\r\n"}, {}},
      {"long names", 5, 0, 0, {"", "abcd", "b"}, false, {"\r\nb     "}, {}},
  };
  for (const auto& c : cases) {
    Analyse({std::string(static_cast<std::size_t>(c.columns), 'A'), std::string(static_cast<std::size_t>(c.columns), 'A')});
    FileInterleaved[1] = c.interleaved;
    FileBlockWidth[1] = c.width;
    FileUseMatchChar[1] = 1;
    Array1<std::int32_t> sites(c.columns);
    for (std::int32_t j = 1; j <= c.columns; ++j) sites[j] = j;
    std::vector<std::string> rows = {"", std::string(static_cast<std::size_t>(c.columns), 'A'),
                                     std::string(static_cast<std::size_t>(c.columns), 'A')};
    NexusMatrixBlock m;
    m.rows = &rows;
    m.rule = CellRule::Nexus(1);
    if (c.labels) m.char_labels = &sites;
    const std::string text = WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusMatrix(out, 1, 2, c.columns, c.names, "\r\n", m); });
    for (const auto& p : c.present) EXPECT_NE(text.find(p), std::string::npos) << c.what << ": " << p;
    for (const auto& a : c.absent) EXPECT_EQ(text.find(a), std::string::npos) << c.what << ": " << a;
    EXPECT_EQ(text.substr(text.size() - 11), ";\r\nEND;\r\n\r\n") << c.what;
  }
  // Match, gap and missing in rows 1 and 2; an RNA file; LF alone.
  Analyse({"AT-?", "AT-?"});
  FileUseMatchChar[1] = 1;
  FileIsRna[1] = 1;
  FileGapChar[1] = "~";
  std::vector<std::string> rows = {"", "AT-?", "AC-?"};
  NexusMatrixBlock m;
  m.rows = &rows;
  m.rule = CellRule::Nexus(1);
  const std::string text = WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusMatrix(out, 1, 2, 4, {"", "a", "b"}, "\n", m); });
  EXPECT_NE(text.find("\na    AU~?\nb    .C~?\n"), std::string::npos) << text;
  EXPECT_EQ(text.find('\r'), std::string::npos);
}

// Taxa with equal names and with empty names: each derived NEXUS kind that writes the analysed
// sequences' names writes them as the exported file does, every label told apart from the others
// (ignoring case), in TAXLABELS and in the matrix alike.
TEST_F(GeneratorsTest, DerivedFileLabelsAreUnique) {
  const std::vector<std::string> names = {"x", "", "X", "", "a b"};
  const std::vector<std::string> want = {"x", "Seq_XXX", "'X_2'", "'Seq_XXX_2'", "a_b"};
  const struct {
    const char* what;
    std::function<void(SafeFileWriter&)> write;
  } kinds[] = {
      {"polymorphic sites", [](SafeFileWriter& out) { WritePolymorphicSitesNexusFile(out, 1); }},
      {"protein", [](SafeFileWriter& out) { WriteProteinNexusFile(out, 1); }},
      {"reverse complement", [](SafeFileWriter& out) { WriteReverseComplementNexusFile(out, 1); }},
  };
  for (const auto& k : kinds) {
    Analyse({"ATGAAG", "ATGAAC", "ATGAAG", "ATGAAT", "ATGAAG"});
    for (std::int32_t q = 1; q <= 5; ++q) SequenceNames(q) = FileSequenceNames(q) = names[static_cast<std::size_t>(q - 1)];
    ExtractSequenceSetForAnalysis(0);
    for (long s = 1; s <= NumSites; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
    // The labels the exported NEXUS file gives the same sequences.
    EXPECT_EQ(NexusTaxonLabels(), (std::vector<std::string>{"", want[0], want[1], want[2], want[3], want[4]})) << k.what;
    FileNexusLayout[1] = 2;
    AnalysisOptionA = 1;
    AnalysisOptionB = 3;
    BuildPolymorphicSitesTable();
    if (std::string(k.what) == "protein") TranslateSequencesToProtein();
    const std::string text = WriteWith(k.write);
    const std::string le = NexusLineEnd(1);
    std::string labels = "TAXLABELS";
    for (const auto& w : want) labels += le + w;
    EXPECT_NE(text.find(labels + ";" + le), std::string::npos) << k.what << "\n" << text;
    for (const auto& w : want) EXPECT_NE(text.find(le + w + "  "), std::string::npos) << k.what << ": " << w << "\n" << text;
  }
}

TEST_F(GeneratorsTest, FrameHeaderAndSets) {
  Analyse({"A", "C"});
  const std::vector<std::string> names = {"", "a", "b"};
  const struct {
    std::int16_t layout;
    std::string want;
  } layouts[] = {
      {1, "BEGIN DATA;\nDIMENSIONS NTAX=2 NCHAR=7;\n"},
      {2, "BEGIN TAXA;\nDIMENSIONS NTAX=2;\nTAXLABELS\na\nb;\nEND;\n\nBEGIN CHARACTERS;\nDIMENSIONS NCHAR=7;\n"},
      {0, "BEGIN TAXA;\nDIMENSIONS NTAX=2;\nTAXLABELS\na\nb;\nEND;\n\nBEGIN CHARACTERS;\nDIMENSIONS NCHAR=7;\n"},
  };
  for (const auto& l : layouts) {
    FileNexusLayout[1] = l.layout;
    EXPECT_EQ(WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusTaxaHeader(out, 1, names, 2, 7, "\n"); }), l.want)
        << l.layout;
  }
  const struct {
    std::optional<std::string> taxsets, charsets;
    std::string want;
  } sets[] = {
      {std::nullopt, std::nullopt, ""},
      {std::string(), std::nullopt, "BEGIN SETS;\n\nEND;\n\n"},  // sets, none with a written sequence
      {std::nullopt, std::string(), "BEGIN SETS;\nEND;\n\n"},     // character sets, none in the file
      {std::string("   TaxSet p = 1;"), std::string("   CharSet c = 2;"),
       "BEGIN SETS;\n   TaxSet p = 1;\n   CharSet c = 2;\nEND;\n\n"},
  };
  for (const auto& c : sets)
    EXPECT_EQ(WriteWith([&](SafeFileWriter& out) { WriteDerivedNexusSets(out, "\n", c.taxsets, c.charsets); }), c.want);
  // A head whose line end is LF alone holds no CR.
  const std::string head = WriteWith([](SafeFileWriter& out) { WriteDerivedNexusHead(out, "\n", {"[one]"}, true); });
  EXPECT_EQ(head, "#NEXUS\n[File generated by Velmo Ver. 1.00.0;     Dec 15, 2026]\n[one]\n\n\n");
}

TEST_F(GeneratorsTest, RoehlFields) {
  // Sites 5, 12 and 130; haplotypes of 7, 12 and 125 members (one row each is enough for the
  // fields: the frequencies are the member lists' lengths).
  Analyse({std::string("AAA") + std::string(127, 'A'), std::string("C?-") + std::string(127, 'A'),
           std::string("GGG") + std::string(127, 'A')});
  Generated.GeneratedColumnCount = 3;
  Generated.GeneratedSitePositions.ReDim(3);
  Generated.GeneratedSitePositions[1] = 1;
  Generated.GeneratedSitePositions[2] = 2;
  Generated.GeneratedSitePositions[3] = 3;
  Generated.HaplotypeMembers = {{0}, std::vector<std::int32_t>(7, 1), std::vector<std::int32_t>(12, 2),
                                std::vector<std::int32_t>(125, 3)};
  std::string path = dir_.Path() + "/out.rdf";
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& p) {
    p = path;
    return true;
  };
  FileNumSequences = 3;
  AnalysisSampleSize = 3;
  SaveRoehlDataFile(3);
  std::string text = ReadWholeFile(path);
  EXPECT_EQ(text, "       123\r\n          \r\n          \r\n          \r\n          \r\n          \r\n"
                  "H_1    AAA  7\r\nH_2    CN- 12\r\nH_3    GGG125\r\n\r\n101010\r\n");
  // The header of sites 5, 12, 130 and names up to H_10.
  Generated.GeneratedSitePositions[1] = 5;
  Generated.GeneratedSitePositions[2] = 12;
  Generated.GeneratedSitePositions[3] = 130;
  std::vector<std::vector<std::int32_t>> ten(11, std::vector<std::int32_t>{1});
  ten[0] = {0};
  Generated.HaplotypeMembers = ten;
  SaveRoehlDataFile(10);
  text = ReadWholeFile(path);
  EXPECT_EQ(text.substr(0, 36), "       511\r\n        23\r\n         0\r\n");
  EXPECT_NE(text.find("\r\nH_9    AAA  1\r\nH_10   AAA  1\r\n"), std::string::npos);
  // 125 and 126 weight columns.
  for (const std::int32_t columns : {125, 126}) {
    Generated.GeneratedColumnCount = columns;
    Generated.GeneratedSitePositions.ReDim(columns);
    for (std::int32_t j = 1; j <= columns; ++j) Generated.GeneratedSitePositions[j] = 1;
    SaveRoehlDataFile(1);
    text = ReadWholeFile(path);
    std::string full;
    for (int i = 0; i < 125; ++i) full += "10";
    EXPECT_EQ(text.substr(text.find("\r\n\r\n") + 4), full + "\r\n" + (columns == 126 ? "10\r\n" : "")) << columns;
  }
}

// The Roehl lines laid out straight from the matrix are the first members' cells, "?" as "N",
// between the name and frequency fields, for haplotypes numbered as the search numbers them.
TEST_F(GeneratorsTest, RoehlLinesFromTheMatrix) {
  std::mt19937 gen(204);
  std::vector<std::string> rows(37);
  for (auto& row : rows)
    for (int s = 0; s < 45; ++s) row += s % 5 == 0 && gen() % 4 == 0 ? "-?"[gen() % 2] : "ACGT"[gen() % 4];
  for (std::size_t q = 7; q < rows.size(); q += 4) rows[q] = rows[q - 6];
  Analyse(rows);
  std::int16_t h = 0;
  (void)SearchHaplotypes(1, NumSites, 2, h);
  AnalysisOptionA = 2;
  AnalysisOptionB = 1;
  SelectHaplotypeFileSites();
  ASSERT_GT(h, 16);
  const std::string text = WriteWith([&](SafeFileWriter& out) { WriteRoehlDataFile(out, h); });
  std::string want;
  for (std::int16_t k = 1; k <= h; ++k) {
    const std::vector<std::int32_t>& members = Generated.HaplotypeMembers[static_cast<std::size_t>(k)];
    std::string line = FormatText("H_" + std::to_string(k), "!@@@@@@") + " ";
    for (std::int32_t j = 1; j <= Generated.GeneratedColumnCount; ++j)
      line += Set1Matrix(Generated.GeneratedSitePositions[j], members.front()) == '?' ? 'N' : Set1Matrix(Generated.GeneratedSitePositions[j], members.front());
    want += line + FormatText(std::to_string(members.size()), "@@@") + "\r\n";
  }
  const std::size_t at = text.find("H_1 ");
  ASSERT_NE(at, std::string::npos);
  EXPECT_EQ(text.substr(at, want.size()), want);
  EXPECT_EQ(text.substr(at + want.size(), 2), "\r\n");
}

TEST_F(GeneratorsTest, RoehlLimits) {
  Analyse({"A", "C"});
  const struct {
    std::size_t frequency;
    std::int16_t h;
    std::int32_t site;
    std::string problem;
  } cases[] = {
      {999, 1, 1, ""},
      {1000, 1, 1, "a haplotype frequency above 999"},
      {1, 9999, 1, ""},
      {1, 10000, 1, "more than 9999 haplotypes"},
      {1, 1, 999999, ""},
      {1, 1, 1000000, "site numbers above 999999"},
  };
  for (const auto& c : cases) {
    Generated.HaplotypeMembers.assign(static_cast<std::size_t>(c.h) + 1, std::vector<std::int32_t>{1});
    Generated.HaplotypeMembers[1].assign(c.frequency, 1);
    Generated.GeneratedColumnCount = 1;
    Generated.GeneratedSitePositions.ReDim(1);
    Generated.GeneratedSitePositions[1] = c.site;
    EXPECT_EQ(RoehlLimitProblem(c.h), c.problem) << c.frequency << " " << c.h << " " << c.site;
  }
}

TEST_F(GeneratorsTest, FailedWritesLeaveTheOldFile) {
  Analyse({"ACGTAC", "ACGTAA"});
  SiteCodonPosition[1] = 1;
  const std::string path = dir_.Write("keep", "old bytes");
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& p) {
    p = path;
    return true;
  };
  SaveRoadProbe = [] { RaiseError(kErrPathAccess); };
  const struct {
    const char* what;
    std::function<void()> run;
    bool failed;  // AnalysisFailed set by the kind
  } kinds[] = {
      {"polymorphic sites", [] {
         AnalysisOptionA = 1;
         AnalysisOptionB = 3;
         BuildPolymorphicSitesTable();
         SavePolymorphicSitesFile();
       }, false},
      {"Roehl", [] {
         std::int16_t h = 0;
         (void)SearchHaplotypes(1, NumSites, 1, h);
         AnalysisOptionA = 1;
         AnalysisOptionB = 1;
         SelectHaplotypeFileSites();
         SaveRoehlDataFile(h);
       }, false},
      {"sheet", [] { SaveSubmissionInfoFile(); }, true},
      {"reverse complement", [] { SaveReverseComplementFile(); }, true},
  };
  for (const auto& k : kinds) {
    AnalysisFailed = 0;
    k.run();
    EXPECT_EQ(host_.Messages().back().text, "Error in saving file") << k.what;
    EXPECT_EQ(ReadWholeFile(path), "old bytes") << k.what;
    EXPECT_EQ(dir_.FileCount(), 1u) << k.what;
    EXPECT_EQ(AnalysisFailed, k.failed ? 1 : 0) << k.what;
    EXPECT_FALSE(host().Busy()) << k.what;
  }
}

// Every kind's generator with a writer that fails once its first line is on the disk, over an
// existing file: a file-system error is "Error in saving file" (AnalysisFailed as the kind sets
// it), running out of memory the program's out-of-memory text with AnalysisFailed; either way the
// old file stays byte for byte and the folder holds no temporary file.
TEST_F(GeneratorsTest, WritesFailingAfterTheFirstLineLeaveTheOldFile) {
  const std::string path = dir_.Write("keep", "old bytes");
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& p) {
    p = path;
    return true;
  };
  SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
  const struct {
    const char* what;
    std::function<void()> run;
    bool failed;  // AnalysisFailed set by the kind after a file-system error
  } kinds[] = {
      {"polymorphic sites", [] {
         AnalysisOptionA = 1;
         AnalysisOptionB = 3;
         GeneratePolymorphicSitesFile();
       }, false},
      {"haplotypes", [] {
         AnalysisOptionA = 1;
         AnalysisOptionB = 1;
         DialogArgument = 1;
         GenerateHaplotypeDataFile();
       }, false},
      {"Roehl", [] {
         AnalysisOptionA = 1;
         AnalysisOptionB = 1;
         DialogArgument = 2;
         GenerateHaplotypeDataFile();
       }, false},
      {"protein", [] { GenerateProteinDataFile(); }, false},
      {"reverse complement", [] { GenerateReverseComplementFile(); }, true},
      {"sheet", [] { GenerateSubmissionInfoFile(); }, true},
  };
  const struct {
    const char* what;
    std::function<void()> raise;
    std::string message;  // the start of the last message
  } failures[] = {
      {"file system", [] { RaiseError(kErrPathAccess); }, "Error in saving file"},
      {"memory", [] { throw std::bad_alloc(); }, test::kOutOfMemoryText},
  };
  for (const auto& f : failures) {
    for (const auto& k : kinds) {
      Analyse({"ATGAAGTAA", "ATGCAGTAA", "ATGAAGTAA"});
      for (int s = 1; s <= 9; ++s) SiteCodonPosition[s] = static_cast<std::int16_t>((s - 1) % 3 + 1);
      int writes = 0;
      SafeFileWriter::SetWriteProbe([&] {
        if (++writes == 1) f.raise();
      });
      host_.Clear();
      AnalysisFailed = 0;
      k.run();
      SafeFileWriter::SetWriteProbe(nullptr);
      const std::string what = std::string(k.what) + ", " + f.what;
      EXPECT_EQ(writes, 1) << what;
      ASSERT_FALSE(host_.Messages().empty()) << what;
      EXPECT_EQ(host_.Messages().back().text.substr(0, f.message.size()), f.message) << what;
      EXPECT_EQ(host_.Messages().size(), 1u) << what;
      EXPECT_EQ(ReadWholeFile(path), "old bytes") << what;
      EXPECT_EQ(dir_.FileCount(), 1u) << what;
      EXPECT_EQ(AnalysisFailed, k.failed || f.message != "Error in saving file" ? 1 : 0) << what;
      EXPECT_FALSE(host().Busy()) << what;
    }
  }
  SafeFileWriter::ForceRoad(std::nullopt);
  DialogArgument = 0;
}

}  // namespace
}  // namespace velmo
