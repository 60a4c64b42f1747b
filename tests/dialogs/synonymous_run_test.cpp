// The synonymous and nonsynonymous substitutions run without the windows: the options dialog's
// road for code 8, the computation against its plain loops, the report and the pair table in the
// in-memory output, the failures and the cell texts.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <optional>
#include <utility>
#include <random>
#include <string>
#include <vector>

#include "codon/codon_pathways.hpp"
#include "codon/codon_reading.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/genetic_code.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "codon/synonymous.hpp"
#include "analyses/synonymous/synonymous_report.hpp"
#include "codon/report_blocks.hpp"
#include "dialogs/dialogs_fixture.hpp"
#include "data/analysed_sets.hpp"
#include "platform/format.hpp"
#include "platform/output_file.hpp"
#include "platform/paths.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "shell/output_hooks.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

class SynonymousRunTest : public test::DialogsTest {
 protected:
  // Opens the rows as the data file with its coding positions classified as the open road does.
  static void OpenCoding(const std::vector<std::string>& rows, const std::vector<int>& positions, std::int16_t code = 1) {
    Open(rows, 8);
    for (std::size_t i = 0; i < positions.size(); ++i)
      SiteCodonPosition[static_cast<long>(i) + 1] = static_cast<std::int16_t>(positions[i]);
    FileCodingRegionsDefined[FileSlot()] = 1;
    FileGeneticCode[FileSlot()] = code;
    RefreshCodonSiteClasses(0);
  }
  static std::vector<int> Coding(long sites) {
    std::vector<int> p;
    for (long i = 0; i < sites; ++i) p.push_back(static_cast<int>(i % 3) + 1);
    return p;
  }
  void RunWith(bool noncoding, const std::string& to = "") {
    SingleSetDialogChoice c = Choice("1", to.empty() ? std::to_string(NumSites) : to);
    c.CodingAndNoncoding = noncoding ? 1 : 0;
    AnalysisCode = 8;
    SingleSetOk(c);
  }
  static std::vector<std::string> GridRow(long r) {
    const ResultGrid* g = result_output().Grid();
    return g == nullptr ? std::vector<std::string>{} : g->cells.at(static_cast<std::size_t>(r));
  }
  // The set of every sequence over the whole file, with its sites per sequence and its pair
  // differences.
  static void ComputeSitesAndPairs() {
    RegionStart = 1;
    RegionEnd = NumSites;
    ChosenSet1 = 0;
    ExtractSequenceSetForAnalysis(0);
    ClearSynonymousResults();
    ComputeSynonymousSitesPerSequence();
    CountSynonymousPairwiseDifferences();
  }
  // The file row of pair (i, j) at `place`, from the current results through the report's masks.
  static std::string ExpectedFileRow(std::int32_t i, std::int32_t j, std::size_t place) {
    auto cell = [](double value, const char* mask, const char* places) { return FormatText(Format(value, mask), places); };
    const auto coding = static_cast<float>(CodingSitesAnalysed), noncoding = static_cast<float>(NoncodingSitesAnalysed);
    const float si = SynonymousSitesPerSequence[i], sj = SynonymousSitesPerSequence[j];
    const float d = PairSynonymousDifferences[place], dn = PairNonsynonymousDifferences[place];
    const float l = (si + sj) / 2.0f + noncoding, la = coding - (si + sj) / 2.0f;
    std::string row = Left(Set1Names[i].str(), 10) + "  " + Left(Set1Names[j].str(), 10);
    for (const auto& [x, y] : {std::pair{d, l}, std::pair{dn, la}}) {
      const double k = PairDistance(x, y);
      row += "  " + cell(x, "0.00", "@@@@@@@") + "  " + cell(y, y >= 9999.0f ? "0.0" : "0.00", "@@@@@@@") + "  " +
             (k < 11.0 ? cell(k, "0.0000", "@@@@@@") : "  n.a.");
    }
    return row + "\r\n";
  }
  bool StatusShown(const std::string& text) const {
    for (const auto& e : host_.events)
      if (e.kind == HostEvent::Status && e.text == text) return true;
    return false;
  }
};

const std::vector<std::string> kWorked = {"ATGCTTGCAGTT", "ATGCTCGCGGTA", "ATACTAGCTATT"};

TEST_F(SynonymousRunTest, TheWorkedExample) {
  OpenCoding(kWorked, Coding(12));
  RunWith(false);
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_NEAR(PiSynonymous, 0.83333f, 1e-5);
  EXPECT_EQ(PiSynonymousJCNotApplicable, 1);
  EXPECT_NEAR(PiNonsynonymous, 0.15385f, 1e-5);
  EXPECT_NEAR(PiNonsynonymousJC, 0.18386f, 1e-5);
  EXPECT_EQ(CodingSitesAnalysed, 12);
  std::vector<int> classes;
  for (long s = 1; s <= 12; ++s) classes.push_back(CodonSiteClassSet1[s]);
  EXPECT_EQ(classes, (std::vector<int>{9, 9, 1, 9, 9, 22, 9, 9, 22, 1, 9, 2}));
  EXPECT_EQ(GridRow(1), (std::vector<std::string>{"s1", "s2", "   3.00", "   3.00", "  n.a.", "   0.00", "   9.00", "0.0000"}));
  EXPECT_EQ(GridRow(2), (std::vector<std::string>{"s1", "s3", "   2.00", "   3.33", "1.2071", "   2.00", "   8.67", "0.2758"}));
  EXPECT_EQ(GridRow(3), (std::vector<std::string>{"s2", "s3", "   3.00", "   3.33", "  n.a.", "   2.00", "   8.67", "0.2758"}));
  EXPECT_EQ(result_output().Grid()->rows, 21);
  EXPECT_EQ(result_output().Grid()->scroll_bars, 0);
  EXPECT_TRUE(StatusShown("Computing Syn. and NonSyn. substitutions... "));
  EXPECT_EQ(OutputHasGrid, 1);
  EXPECT_EQ(OutputKind, 8);
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(PairSynonymousDifferences.size(), 0u) << "the report gives the pair arrays back";
  EXPECT_EQ(AnalysisCode, 0);
}

// The computation's loops as plain as they can be written: one pathway call per pair per codon,
// the pair sums in single precision in codon order, each noncoding difference added one by one.
struct PlainPairs {
  std::vector<float> syn, non;
};

PlainPairs PlainPairDifferences(bool noncoding) {
  const std::int32_t n = Set1SequenceCount;
  PlainPairs out;
  out.syn.assign(static_cast<std::size_t>(n) * (n - 1) / 2, 0.0f);
  out.non = out.syn;
  std::int32_t s = RegionStart;
  while (s <= RegionEnd) {
    CodonSites sites{};
    std::int16_t found = 0;
    const bool gap = CollectCodonSitePositions(s, RegionEnd, found, sites) != 0;
    if (found < 3) break;
    if (gap || (SiteClassSet1[sites[1]] == 0 && SiteClassSet1[sites[2]] == 0 && SiteClassSet1[sites[3]] == 0)) continue;
    std::size_t place = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
        const std::string a = ExtractCodonString(sites, i), b = ExtractCodonString(sites, j);
        if (a == b) continue;
        const std::int16_t d = CountCodonDifferences(a, b);
        const float syn = CodonPairSynonymousDifferences(a, GetCodonIndex(a), b, d);
        out.syn[place] += syn;
        out.non[place] += static_cast<float>(d) - syn;
      }
  }
  if (noncoding)
    for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
      if (SiteCodonPosition[site] != 0 || SiteClassSet1[site] == 0 || SiteClassSet1[site] == 5) continue;
      std::size_t place = 0;
      for (std::int32_t i = 1; i < n; ++i)
        for (std::int32_t j = i + 1; j <= n; ++j, ++place)
          if (Set1Matrix(site, i) != Set1Matrix(site, j)) out.syn[place] += 1.0f;
    }
  return out;
}

std::vector<std::string> RandomRows(std::uint32_t seed, int n, int codons, std::vector<int>& positions) {
  std::mt19937 gen(seed);
  static const char kBases[] = "TCAG";
  std::vector<std::string> rows(static_cast<std::size_t>(n));
  positions.clear();
  for (int k = 0; k < codons; ++k) {
    std::vector<std::string> pool;
    const int variants = 1 + static_cast<int>(gen() % 4);
    for (int v = 0; v < variants; ++v) {
      std::string c;
      for (int p = 0; p < 3; ++p) c += kBases[gen() % 4];
      pool.push_back(c);
    }
    const bool gap = gen() % 15 == 0;
    const bool intron = gen() % 6 == 0;
    for (int r = 0; r < n; ++r) {
      std::string c = pool[gen() % pool.size()];
      if (gap && r == 0) c[1] = gen() % 2 ? '-' : '?';
      rows[static_cast<std::size_t>(r)] += c;
    }
    for (int p = 1; p <= 3; ++p) positions.push_back(p);
    if (intron) {
      const char base = kBases[gen() % 4];
      for (int r = 0; r < n; ++r) rows[static_cast<std::size_t>(r)] += gen() % 3 == 0 ? kBases[gen() % 4] : base;
      positions.push_back(0);
    }
  }
  return rows;
}

TEST_F(SynonymousRunTest, PairDifferencesAndMeansMatchThePlainLoops) {
  for (std::uint32_t seed = 21; seed <= 26; ++seed) {
    ResetProgramState();
    test::DialogsTest::SetUp();
    std::vector<int> positions;
    const std::vector<std::string> rows = RandomRows(seed, 6 + static_cast<int>(seed % 4), 50, positions);
    OpenCoding(rows, positions);
    RegionStart = 2;
    RegionEnd = NumSites - 1;
    ChosenSet1 = 0;
    ExtractSequenceSetForAnalysis(0);
    ClearSynonymousResults();
    ComputeSynonymousSitesPerSequence();
    CountSynonymousPairwiseDifferences();
    const PlainPairs coding = PlainPairDifferences(false);
    ASSERT_EQ(AnalysisFailed, 0);
    ASSERT_EQ(PairSynonymousDifferences.size(), coding.syn.size());
    for (std::size_t k = 0; k < coding.syn.size(); ++k) {
      EXPECT_EQ(PairSynonymousDifferences[k], coding.syn[k]) << "seed " << seed << " pair " << k;
      EXPECT_EQ(PairNonsynonymousDifferences[k], coding.non[k]) << "seed " << seed << " pair " << k;
    }
    // The means of the pairs with sites, uncorrected and corrected alike.
    const std::int32_t n = Set1SequenceCount;
    double sum = 0, jc = 0;
    long count = 0, jc_count = 0;
    std::size_t place = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
        const float ls = (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2;
        if (!(ls > 0)) continue;
        sum += coding.syn[place] / ls;
        ++count;
        const double p = 4.0 / 3.0 * coding.syn[place] / ls;
        if (p < 1) {
          jc += -0.75 * std::log(1 - p);
          ++jc_count;
        }
      }
    EXPECT_NEAR(PiSynonymous, count ? sum / count : 0, 1e-6) << seed;
    EXPECT_NEAR(PiSynonymousJC, jc_count ? jc / jc_count : 0, 1e-6) << seed;
    IncludeNoncodingRegions = 1;
    CountNoncodingPairwiseDifferences();
    const PlainPairs silent = PlainPairDifferences(true);
    for (std::size_t k = 0; k < silent.syn.size(); ++k)
      EXPECT_NEAR(PairSynonymousDifferences[k], silent.syn[k], 1e-6 * std::max(1.0f, silent.syn[k])) << seed << ' ' << k;
  }
}

TEST_F(SynonymousRunTest, PairSumsAgreeWithThePerSiteEngine) {
  // Gap-free, taken whole: the mean pair differences equal the per-site differences summed.
  std::vector<int> positions;
  std::vector<std::string> rows = RandomRows(7, 9, 60, positions);
  for (auto& r : rows)
    for (char& ch : r)
      if (ch == '-' || ch == '?') ch = 'A';
  OpenCoding(rows, positions);
  RunWith(false);
  ASSERT_EQ(AnalysisFailed, 0);
  // The run released its pair arrays; count again for the comparison.
  RegionStart = 1;
  RegionEnd = NumSites;
  ExtractSequenceSetForAnalysis(0);
  ComputeSynonymousSitesPerSequence();
  CountSynonymousPairwiseDifferences();
  double syn = 0, non = 0, column0 = 0, column1 = 0;
  for (std::size_t k = 0; k < PairSynonymousDifferences.size(); ++k) {
    syn += PairSynonymousDifferences[k];
    non += PairNonsynonymousDifferences[k];
  }
  const double pairs = static_cast<double>(PairSynonymousDifferences.size());
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    column0 += SiteSynNonsynDifferences(s, 0);
    column1 += SiteSynNonsynDifferences(s, 1);
  }
  EXPECT_NEAR(syn / pairs, column0, 1e-4);
  EXPECT_NEAR(non / pairs, column1, 1e-4);
  // The mean synonymous sites equal the synonymous sites of the two-set preparation of set 1 alone.
  double mean_s = 0;
  for (std::int32_t j = 1; j <= Set1SequenceCount; ++j) mean_s += SynonymousSitesPerSequence[j];
  mean_s /= Set1SequenceCount;
  AnalysisOptionB = 1;
  PreparePairwiseSynNonsynArraysTwoSets();
  double sites = 0;
  for (std::int32_t s = 1; s <= NumSites; ++s)
    if (SiteSynNonsynCounts(s, 0) > 0) sites += SiteSynNonsynCounts(s, 0);
  EXPECT_NEAR(mean_s, sites, 1e-4);
}

TEST_F(SynonymousRunTest, WithoutCodingRegionsTheSilentPiIsTheNucleotideDiversity) {
  const std::vector<std::string> rows = {"ACGTAC-TAC", "ACGAACGTCC", "TCGAACGTAC", "ACGTTCGTAC"};
  Open(rows, 8);
  RunWith(true);
  EXPECT_EQ(NoncodingSitesAnalysed, 9);
  // Pi over the nine gap-free sites: sum over pairs of the differences / 9, mean over 6 pairs.
  double pi = 0;
  for (int i = 0; i < 4; ++i)
    for (int j = i + 1; j < 4; ++j) {
      int d = 0;
      for (int s = 0; s < 10; ++s)
        if (s != 6 && rows[i][s] != rows[j][s]) ++d;
      pi += d / 9.0;
    }
  EXPECT_NEAR(PiSilent, pi / 6, 1e-6);
  EXPECT_EQ(GridRow(1).size(), 8u);
  EXPECT_EQ(GridRow(1)[5], "");
  EXPECT_EQ(result_output().Grid()->cells[0][2], "SilentDif");
  EXPECT_EQ(OutputHasGrid, 1);
  // Substitutions in coding regions only: the text alone, no table.
  RunWith(false);
  EXPECT_EQ(result_output().Grid(), nullptr);
  EXPECT_EQ(OutputHasGrid, 0);
  const std::string text = result_output().Text();
  EXPECT_NE(text.find(" Number of codons analyzed: 0   ( 0 sites )"), std::string::npos);
  EXPECT_EQ(text.find("Nucleotide Diversity"), std::string::npos);
}

TEST_F(SynonymousRunTest, PairsWithoutSitesAreLeftOutOfBothMeans) {
  // Sequences 1 and 2 carry only codons without synonymous sites (ATG, TGG): their pair has none.
  Set1SequenceCount = 3;
  SynonymousSitesPerSequence.ReDim(3);
  SynonymousSitesPerSequence[3] = 2.0f;
  CodingSitesAnalysed = 6;
  PairSynonymousDifferences = {0.0f, 0.3f, 0.3f};
  PairNonsynonymousDifferences = {0.0f, 0.0f, 0.0f};
  ComputeSynonymousNonsynonymousDiversity();
  EXPECT_FLOAT_EQ(PiSynonymous, 0.3f);
  EXPECT_FLOAT_EQ(PiSynonymousJC, static_cast<float>(-0.75 * std::log(1 - 0.4f)));
  EXPECT_GE(PiSynonymousJC, PiSynonymous) << "the corrected mean is never below the uncorrected one";
  EXPECT_EQ(PiSynonymousJCNotApplicable, 0);
  // No pair with sites: both means 0.
  SynonymousSitesPerSequence[3] = 0.0f;
  CodingSitesAnalysed = 0;
  ComputeSynonymousNonsynonymousDiversity();
  EXPECT_EQ(PiSynonymous, 0.0f);
  EXPECT_EQ(PiSynonymousJC, 0.0f);
  EXPECT_EQ(PiNonsynonymousJC, 0.0f);
}

TEST_F(SynonymousRunTest, StopCodonsWarnAndEndTheText) {
  OpenCoding({"ATGTAA", "ATGTAG", "ATATAA"}, Coding(6));
  host_.QueueAnswer(MsgResult::OK);
  RunWith(false);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0].substr(0, 41), "Stop codons have been found in the coding");
  const std::string text = result_output().Text();
  EXPECT_EQ(text.substr(text.size() - StopCodonNote().size()), StopCodonNote());
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_NE(result_output().Grid(), nullptr);
}

TEST_F(SynonymousRunTest, FailuresOfTheRun) {
  // A one-sequence set: the minimum message and the dialog back.
  OpenCoding(kWorked, Coding(12));
  test::AppendSet("one", {2});
  SingleSetDialogChoice c = Choice("1", "12");
  c.DataSet = 1;
  SingleSetOk(c);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "Invalid Selection !\r\n\r\nAt least 2 sequences are needed for the present analysis");
  EXPECT_EQ(dialog, (std::vector<std::string>{"show again", "relayout"}));
  EXPECT_FALSE(host_.Busy());

  // Memory running out while the table is built: the out-of-memory text without the exit line,
  // the output closed, the program goes on.
  host_.Clear();
  dialog.clear();
  FailSynonymousReportMemoryAtRow(2);
  RunWith(false);
  FailSynonymousReportMemoryAtRow(0);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], OutOfMemoryText());
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(result_output().Grid(), nullptr);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(PairSynonymousDifferences.size(), 0u);

  // A character the codon lookup cannot read (a reader fault): the site count's own message.
  host_.Clear();
  AnalysisCode = 8;
  FileSequenceMatrix(2, 1) = 'N';
  SequenceMatrix = FileSequenceMatrix;
  SiteClass[2] = 1;
  RunWith(false);
  ASSERT_EQ(MessageTexts().size(), 1u);
  EXPECT_EQ(MessageTexts()[0], "Error computing the number of Synonymous sites");
  EXPECT_EQ(AnalysisFailed, 1);
}

// A pair table too large for the grid goes to the chosen file; a run that fails while the rows go
// out (the disk full, the memory out) leaves that file as it was, with no temporary file beside it.
TEST_F(SynonymousRunTest, AFailedPairFileLeavesTheChosenFileAsItWas) {
  const std::filesystem::path dir = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "synonymous_run" / "failed_pair_file";
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  const std::string table = (dir / "pairs.out").string();
  const auto saved_dialog = shell_hooks.SaveFileDialog;
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest&, std::string& path) {
    path = table;
    return true;
  };
  // 182 sequences (16,471 pairs) of alanine codons that differ at their third positions.
  std::vector<std::string> rows(182);
  for (std::size_t q = 0; q < rows.size(); ++q)
    for (std::size_t k = 0; k < 10; ++k) rows[q] += std::string("GC") + "TCAG"[(q * (k + 1)) % 4];
  for (const bool disk_full : {true, false}) {
    OpenCoding(rows, Coding(30));
    WriteWholeFile(table, "kept");
    host_.Clear();
    AnalysisFailed = 0;  // as the dialog's loading sets it
    host_.QueueAnswer(MsgResult::Yes);  // to the question whether to write the table to a file
    if (disk_full) FailOutputWritesAfter(200000);  // past the file's head, inside the rows
    else FailSynonymousReportMemoryAtRow(5000);
    RunWith(false);
    FailOutputWritesAfter(-1);
    FailSynonymousReportMemoryAtRow(0);
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u) << disk_full << ": " << (texts.empty() ? "" : texts.back());
    EXPECT_EQ(texts[1], disk_full ? "Can't save the output on file: " + table : OutOfMemoryText());
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(ReadWholeFile(table), "kept") << disk_full;
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
    EXPECT_EQ(names, std::vector<std::string>{"pairs.out"}) << disk_full;
    EXPECT_FALSE(IsPathHeldOpen(table));
  }
  shell_hooks.SaveFileDialog = saved_dialog;
}

TEST_F(SynonymousRunTest, CellTexts) {
  const struct {
    float value;
    const char* sites;
  } sites[] = {{9998.99f, "9998.99"}, {9999.0f, " 9999.0"}, {123456.7f, "123456.7"}, {0.0f, "   0.00"}, {3.333f, "   3.33"}};
  for (const auto& c : sites) EXPECT_EQ(PairSitesCell(c.value), c.sites) << c.value;
  const struct {
    double value;
    const char* text;
  } distances[] = {{0.0, "0.0000"}, {-0.0, "0.0000"}, {1.20708, "1.2071"}, {10.99994, "10.9999"}, {11.0, "  n.a."}, {999.0, "  n.a."}};
  for (const auto& c : distances) EXPECT_EQ(PairDistanceCell(c.value), c.text) << c.value;
  EXPECT_EQ(PairDistance(0.0f, 0.0f), 0.0) << "no sites: distance 0";
  EXPECT_EQ(PairDistance(3.0f, 3.0f), 999.0) << "p of 1 or more";
  EXPECT_EQ(PairDistanceCell(PairDistance(0.0f, 9.0f)), "0.0000") << "identical sequences, no minus sign";
  EXPECT_EQ(PairDifferenceCell(12345.678f), "12345.68");
}

// The pair rows written to a file: every cell as the report masks give it, from the same
// results, on seeded alignments with coding and noncoding differences.
TEST_F(SynonymousRunTest, FileRowsAreTheMaskedCells) {
  for (std::uint32_t seed = 31; seed <= 33; ++seed) {
    ResetProgramState();
    test::DialogsTest::SetUp();
    std::vector<int> positions;
    const std::vector<std::string> rows = RandomRows(seed, 40, 60, positions);
    OpenCoding(rows, positions);
    ComputeSitesAndPairs();
    IncludeNoncodingRegions = 1;
    CountNoncodingPairwiseDifferences();
    ASSERT_EQ(AnalysisFailed, 0);
    const std::string path = UniqueTempPath("syn-rows", ".out");
    WriteSynonymousPairRows(OpenOutputFile(path, OutputFileKind::Replace));
    std::string expected;
    const std::int32_t n = Set1SequenceCount;
    std::size_t place = 0;
    for (std::int32_t i = 1; i < n; ++i)
      for (std::int32_t j = i + 1; j <= n; ++j, ++place) expected += ExpectedFileRow(i, j, place);
    EXPECT_EQ(ReadWholeFile(path), expected) << "seed " << seed;
    std::remove(path.c_str());
  }
}

// The file rows from chosen pair values rather than computed ones: distances next to the halves
// of their fourth decimal, next to 11 and above it, proportions of 1 and more, no sites, and
// sites of 9999 and more, over first sequences with more pairs than one run of rows takes; the
// last first sequences with only cells of their usual widths.
TEST_F(SynonymousRunTest, FileRowsOfChosenValues) {
  std::vector<int> positions;
  OpenCoding(RandomRows(41, 300, 20, positions), positions);
  ComputeSitesAndPairs();
  ASSERT_EQ(AnalysisFailed, 0);
  const std::int32_t n = Set1SequenceCount;
  ASSERT_EQ(n, 300);
  std::mt19937 gen(41);
  std::uniform_real_distribution<float> uniform(0.0f, 1.0f);
  CodingSitesAnalysed = 6000;
  NoncodingSitesAnalysed = 0;
  for (std::int32_t j = 1; j <= n; ++j) SynonymousSitesPerSequence[j] = j % 50 == 0 ? 0.0f : 20.0f + 1500.0f * uniform(gen);
  SynonymousSitesPerSequence[7] = 12000.0f;  // sites of 9999 and more, and nonsynonymous sites below 0
  // Differences that put the distance next to a half of its fourth decimal: the float just
  // below, at and above the exact difference.
  auto near_half = [&](float l) {
    const double k = (std::floor(uniform(gen) * 20000.0) + 0.5) / 1e4;
    const double d = 0.75 * (1.0 - std::exp(-4.0 * k / 3.0)) * l;  // 4/3 d/l = 1 - exp(-4k/3)
    const float f = static_cast<float>(d);
    const float picks[] = {std::nextafter(f, 0.0f), f, std::nextafter(f, 1e30f)};
    return picks[gen() % 3];
  };
  auto near_eleven = [&](float l) {
    float f = static_cast<float>(0.75 * (1.0 - std::exp(-4.0 * 11.0 / 3.0)) * l);
    for (int step = static_cast<int>(gen() % 7) - 3; step != 0; step += step > 0 ? -1 : 1) f = std::nextafter(f, step > 0 ? 1e30f : 0.0f);
    return f;
  };
  std::size_t place = 0;
  for (std::int32_t i = 1; i < n; ++i)
    for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
      const float half = (SynonymousSitesPerSequence[i] + SynonymousSitesPerSequence[j]) / 2.0f;
      const float l = half, la = 6000.0f - half;
      for (auto [value, sites] : {std::pair{&PairSynonymousDifferences[place], l}, std::pair{&PairNonsynonymousDifferences[place], la}}) {
        // From the 151st first sequence on, only the values of the usual cell widths.
        switch (i > 150 ? std::array{0u, 3u, 4u, 5u}[gen() % 4] : gen() % 8) {
          case 0: *value = near_half(sites); break;
          case 1: *value = near_eleven(sites); break;
          case 2: *value = sites * (0.75f + 0.5f * uniform(gen)); break;  // a proportion of 1 and more
          case 3: *value = 0.0f; break;
          case 4: *value = std::round(sites * 0.3f * uniform(gen) * 6.0f) / 6.0f; break;
          default: *value = sites * 0.7f * uniform(gen); break;
        }
      }
    }
  const std::string path = UniqueTempPath("syn-rows", ".out");
  WriteSynonymousPairRows(OpenOutputFile(path, OutputFileKind::Replace));
  const std::string written = ReadWholeFile(path);
  std::remove(path.c_str());
  std::size_t at = 0;
  place = 0;
  long rows = 0, different = 0;
  for (std::int32_t i = 1; i < n; ++i)
    for (std::int32_t j = i + 1; j <= n; ++j, ++place) {
      const std::string row = ExpectedFileRow(i, j, place);
      ++rows;
      if (written.compare(at, row.size(), row) != 0 && ++different <= 5)
        ADD_FAILURE() << "row " << i << "," << j << ": " << row << " written " << written.substr(at, row.size());
      at += row.size();
    }
  EXPECT_EQ(different, 0);
  EXPECT_EQ(at, written.size());
  EXPECT_EQ(rows, 44850);
}

TEST_F(SynonymousRunTest, CodingRegionListAndRegionMutations) {
  OpenCoding({"ATGAAACTTTT", "ATGAAACTCTA"}, {1, 2, 0, 0, 3, 0, 1, 2, 3, 0, 0});
  RegionStart = 2;
  RegionEnd = 11;
  EXPECT_EQ(FormatCodingRegionList(),
            "   Number of protein coding regions (exons): 3\r\n"
            "   Number of noncoding regions (intronic and flanking regions): 3\r\n"
            "     Protein coding region, from site: 2  to  2\r\n"
            "       Non coding region, from site: 3  to  4\r\n"
            "     Protein coding region, from site: 5  to  5\r\n"
            "       Non coding region, from site: 6  to  6\r\n"
            "     Protein coding region, from site: 7  to  9\r\n"
            "       Non coding region, from site: 10  to  11\r\n");
  RegionStart = 1;
  RegionEnd = 9;
  EXPECT_EQ(FormatCodingRegionList(),
            "   Number of protein coding regions (exons): 3\r\n"
            "   Number of noncoding regions (intronic and flanking regions): 2\r\n"
            "     Protein coding region, from site: 1  to  2\r\n"
            "       Non coding region, from site: 3  to  4\r\n"
            "     Protein coding region, from site: 5  to  5\r\n"
            "       Non coding region, from site: 6  to  6\r\n"
            "     Protein coding region, from site: 7  to  9\r\n");
  CodonSiteClassSet1.ReDim(11);
  SiteClassSet1.ReDim(11);
  const std::int16_t codes[] = {0, 122, -9, 0, 0, 9, 0, -2, -5, 12, 0, 0};
  const std::int16_t classes[] = {0, 0, 0, 4, 2, 0, 0, 0, 0, 0, 5, 3};
  for (long s = 1; s <= 11; ++s) {
    CodonSiteClassSet1[s] = codes[s];
    SiteClassSet1[s] = classes[s];
  }
  RegionStart = 1;
  RegionEnd = 11;
  std::int16_t complex_found = 7;
  float second = 7;
  EXPECT_EQ(CountRegionMutationsByClass(1, complex_found, second), 3.0f);
  EXPECT_EQ(second, 2.0f);
  EXPECT_EQ(complex_found, 1);
  EXPECT_EQ(CountRegionMutationsByClass(2, complex_found, second), 3.0f + 1.0f + 2.0f);
  EXPECT_EQ(complex_found, 0);
  EXPECT_EQ(CountRegionMutationsByClass(3, complex_found, second), 0.0f);
}

}  // namespace
}  // namespace velmo
