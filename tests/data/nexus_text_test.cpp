// The shared NEXUS text pieces: cell symbols, TaxSet and CharSet lines of derived files, the
// rulers, and the CODONUSAGE block with its round trip through the table reader.
#include <gtest/gtest.h>

#include <deque>
#include <random>
#include <set>

#include "data/analysed_sets.hpp"
#include "data/codon_preference_tables.hpp"
#include "data/codon_usage_block.hpp"
#include "data/data_model.hpp"
#include "data/nexus_fixture.hpp"
#include "data/nexus_text.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/startup_tables.hpp"
#include "data/vlm_file.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "support/data_fixture.hpp"

namespace velmo {
namespace {

// The inputs of these tests are program-wide variables such as DomainSets, ChosenSet1 and the File
// arrays, so the reset runs both before and after each test to keep one test's values out of the
// next.
class NexusTextTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    InitGeneticCodeNames();
    InitChromosomeTypeNames();
    FileGapChar[1] = "-";
    FileMissingChar[1] = "?";
    FileMatchChar[1] = ".";
  }
  void TearDown() override { ResetProgramState(); }
  // Commits before reading, so the returned text is that of the finished file, line ends included.
  // Repeated calls in one test write to the same path.
  std::string Written(const std::function<void(SafeFileWriter&)>& write) {
    const std::string path = dir_.Path() + "/f.txt";
    SafeFileWriter out;
    out.Open(path);
    write(out);
    out.Commit();
    return ReadWholeFile(path);
  }
  RecordingHost host_;
  testing::TempFolder dir_;
};

// Array1 counts from 1, so v[0] goes to a[1]; an empty vector gives an array with upper bound 0.
Array1<std::int32_t> List(const std::vector<std::int32_t>& v) {
  Array1<std::int32_t> a(static_cast<long>(v.size()));
  for (std::size_t i = 0; i < v.size(); ++i) a[static_cast<long>(i) + 1] = v[i];
  return a;
}

TEST_F(NexusTextTest, CharSetPlacesOfDerivedFiles) {
  DomainSets.ReDim(3);
  DomainSets[1].Name = "b";
  DomainSets[1].Sites = List({5, 6, 7, 8, 9, 10});
  DomainSets[2].Name = "none";
  DomainSets[2].Sites = List({1, 2});
  DomainSets[3].Name = "empty";  // a CHARSET that named no position
  Array1<std::int32_t> places;
  // Places count along the given positions, not along the sequence: of 3, 5, 6 and 10, set 1 holds
  // 5, 6 and 10, which are entries 2, 3 and 4.
  FindPlacesInCharacterSet(1, List({3, 5, 6, 10}), places);
  EXPECT_EQ(places, List({2, 3, 4}));
  FindPlacesInCharacterSet(3, List({3, 5}), places);
  EXPECT_EQ(places.Upper(), 0);
  // Sites 1 and 2 of "none" are not among the positions and "empty" has no sites, so neither set
  // gets a line.
  EXPECT_EQ(FormatNexusCharSetsForPositions(List({3, 5, 6, 10}), "|"), "   CharSet b = 2-4;");
  DomainSets[2].Sites = List({3, 10});
  EXPECT_EQ(FormatNexusCharSetsForPositions(List({3, 5, 6, 10}), "|"), "   CharSet b = 2-4;|   CharSet none = 1 4;");
}

// Seeded random positions and sets: the places are those of the positions the set holds.
TEST_F(NexusTextTest, CharSetPlacesAgreeWithMembership) {
  std::mt19937 gen(5111);
  DomainSets.ReDim(1);
  for (int trial = 0; trial < 300; ++trial) {
    std::vector<std::int32_t> positions, sites;
    // Going upwards through the sites leaves both lists ascending and free of duplicates.
    for (std::int32_t p = 1; p <= 120; ++p) {
      if (gen() % 3 == 0) positions.push_back(p);
      if (gen() % 4 == 0) sites.push_back(p);
    }
    // Trials 0, 10, 20 and so on have no positions, trials 1, 11, 21 and so on no sites; both
    // kinds must give an empty list of places.
    if (trial % 10 == 0) positions.clear();
    if (trial % 10 == 1) sites.clear();
    DomainSets[1].Sites = List(sites);
    const std::set<std::int32_t> members(sites.begin(), sites.end());
    std::vector<std::int32_t> want;
    for (std::size_t i = 0; i < positions.size(); ++i)
      if (members.count(positions[i])) want.push_back(static_cast<std::int32_t>(i) + 1);
    Array1<std::int32_t> places;
    FindPlacesInCharacterSet(1, List(positions), places);
    EXPECT_EQ(places, List(want)) << trial;
  }
}

TEST_F(NexusTextTest, TaxSetsOfDerivedFiles) {
  test::OpenFileOf(9, {4});
  test::AddSet("p", {7, 2, 9});
  test::AddSet("q", {4});
  test::AddSet("r", {1, 2, 3});
  ChosenSet1 = 0;
  // Numbers above 4 drop by one, so 7, 2, 9 becomes 6 2 8 in the set's own order, while q, which
  // held only 4, gets no line.
  EXPECT_EQ(FormatNexusTaxSets("|"), "   TaxSet p = 6 2 8;|   TaxSet r = 1-3;");
  ChosenSet1 = 1;
  // Only the chosen set is written, and its three members are renumbered from 1. Set 2 holds
  // nothing but 4, so choosing it gives an empty text.
  EXPECT_EQ(FormatNexusTaxSetsForGenerated("|"), "   TaxSet p = 1-3;");
  ChosenSet1 = 2;
  EXPECT_EQ(FormatNexusTaxSetsForGenerated("|"), "");
}

TEST_F(NexusTextTest, Rulers) {
  // Four cells stand for the name column of 3 and a blank. The number is aligned on its last
  // digit: the 0 of "10" fills the tenth site cell, the same cell as the star in the second line.
  EXPECT_EQ(FormatNexusRulerLines(3, 1, 12).first, "[" + std::string(4 + 8, ' ') + "10  ]");
  EXPECT_EQ(FormatNexusRulerLines(3, 1, 12).second, "[" + std::string(4 + 9, ' ') + "*  ]");
  // Block width 1 at site 123450 of a name column of 3: the leading digit finds no room and the
  // opening bracket stays; 12340 just fits.
  EXPECT_EQ(FormatNexusRulerLines(3, 12340, 12340).first, "[12340]");
  // Four cells before the site and one for the site itself make five, so of the six digits of
  // 123450 only the last five are kept.
  const auto [numbers, marks] = FormatNexusRulerLines(3, 123450, 123450);
  EXPECT_EQ(numbers, "[23450]");
  EXPECT_EQ(marks, "[    *]");
}

TEST_F(NexusTextTest, FormatCodesetAndProgramBlock) {
  FileUseMatchChar[1] = 1;
  EXPECT_EQ(FormatNexusFormatCommand(1, true), "FORMAT DATATYPE=DNA  MISSING=? GAP=- MATCHCHAR=. INTERLEAVE ;");
  FileUseMatchChar[1] = 0;
  FileIsRna[1] = 1;
  EXPECT_EQ(FormatNexusFormatCommand(1, false), "FORMAT DATATYPE=RNA  MISSING=? GAP=-;");
  EXPECT_EQ(FormatNexusCodesetLine(0), "   CODESET * UNTITLED = Universal: all;");
  EXPECT_EQ(FormatNexusCodesetLine(2), "   CODESET * UNTITLED = mtDNA.Mam: all;");
  FileHaploid[1] = 1;
  FileChromosomalLocation[1] = 1;
  EXPECT_EQ(FormatNexusProgramBlock(1), (std::vector<std::string>{"BEGIN Velmo;", "   Genome= Haploid;",
                                                                   "   ChromosomalLocation= Xchromosome;",
                                                                   "   Velmoversion= Ver. 1.00.0;", "END;"}));
  // Setting 0 gives the same CR LF as setting 1.
  for (const auto& [setting, end] : {std::pair{1, "\r\n"}, std::pair{2, "\r"}, std::pair{3, "\n"}, std::pair{0, "\r\n"}}) {
    FileLineEnding[1] = static_cast<std::int16_t>(setting);
    EXPECT_EQ(NexusLineEnd(1), end);
  }
  std::string text = "x";
  // PutLine adds the line end to the caller's own string as well as writing it, so a string passed
  // twice would carry two ends.
  EXPECT_EQ(Written([&](SafeFileWriter& f) { PutLine(f, text, "\n"); }), "x\n");
  EXPECT_EQ(text, "x\n");
}

// The block read back by the table reader, as the NEXUS reader hands it over.
GCPrefUnPrefRef ReadBack(const std::string& block) {
  std::deque<std::string> lines;
  std::size_t at = 0;
  while (at < block.size()) {
    // Each line has to end in '\n', the last one too: without it, find returns npos and nl + 1
    // wraps to 0, back to the start of the block.
    const std::size_t nl = block.find('\n', at);
    lines.push_back(block.substr(at, nl - at));
    at = nl + 1;
  }
  EXPECT_EQ(lines.front(), "BEGIN CODONUSAGE;");
  // The parser is fed from the line after BEGIN, so the opening line is checked here and taken
  // off.
  lines.pop_front();
  VLMFile parser;
  // The first callback hands out one line per call and returns false when none is left. It holds
  // `lines` by reference, so the deque is declared before the parser and outlives it.
  parser.changePar({[&](std::string& l) {
                      if (lines.empty()) return false;
                      l = lines.front();
                      lines.pop_front();
                      return true;
                    },
                    [] {}},
                   2, 1);
  std::string text;
  std::int16_t n = 0;
  while (parser.readLine(text)) {
    if (!parser.lexyacc(text, n)) return nullptr;
    ++n;
  }
  // A null result means that either a line was refused by lexyacc or the end of the block by
  // final_fd.
  return parser.final_fd() ? parser.GC() : nullptr;
}

// One entry per codon, 64 in all, placed by CodonToIndex; the order of the marks does not matter
// unless a codon is named twice, when the later one wins.
Array1<std::int16_t> States(std::initializer_list<std::pair<const char*, int>> marks) {
  Array1<std::int16_t> s(64);
  for (const auto& [codon, state] : marks) s[VLMFile::CodonToIndex(codon)] = static_cast<std::int16_t>(state);
  return s;
}

TEST_F(NexusTextTest, CodonUsageBlock) {
  CodonPreferenceTables = std::make_shared<GCPrefUnPref>();
  CurrentCodonPreferenceTable = CodonPreferenceTables->defaultTable();
  // Writes the block anew on each call, so it shows the tables and the current table as they are
  // at that moment.
  const auto block = [&] { return Written([](SafeFileWriter& f) { WriteNexusCodonUsageBlock(f, "\n"); }); };
  EXPECT_EQ(block(), "BEGIN CODONUSAGE;\nEND;\n\n");

  CodonPreferenceTables->creatModifyGC("three", States({{"UUC", 4}, {"UAC", 4}, {"CAC", 4}}), 1, true);
  CodonPreferenceTables->creatModifyGC("mixed", States({{"UUU", 4}, {"UUC", 4}, {"UUA", 4}, {"UUG", 4}, {"GGG", 1}}),
                                       2, false);
  // "mixed" and "top" are created with false as last argument, the other two with true. Of the
  // two, only the one that is current appears in a written block.
  CodonPreferenceTables->creatModifyGC("top", States({{"CUG", 6}}), 1, false);
  CodonPreferenceTables->creatModifyGC("bare", States({}), 1, true);
  std::int16_t id = 0;
  CodPrefUnPrefRef mixed;
  ASSERT_EQ(CodonPreferenceTables->CodPrefUnPref(id, "mixed", mixed), 1);
  CurrentCodonPreferenceTable = mixed;
  const std::string text = block();
  // State 4 is written as PREF* and state 1 as UNKNOWN. A line holds three codons, so the fourth,
  // UUG, goes to a continuation line; a comma closes a group and a semicolon the table. A table
  // without marked codons still gets an empty PREF* group.
  EXPECT_EQ(text,
            "BEGIN CODONUSAGE;\n"
            "    PREFUNPREFCODONS GENETICCODE=Universal three = \n"
            "        PREF*: UUC UAC CAC;\n"
            "    PREFUNPREFCODONS GENETICCODE=Universal bare = \n"
            "        PREF*:;\n"
            "    PREFUNPREFCODONS GENETICCODE=mtDNA.Mam mixed = \n"
            "        PREF*: UUU UUC UUA\n"
            "          UUG,\n"
            "        UNKNOWN: GGG;\n"
            "END;\n\n");
  // Read back: the same tables, states 0, 2 and 3 restored by the reader from the code.
  const GCPrefUnPrefRef back = ReadBack(text);
  // Stops the test here on a failed read, since the loop below dereferences `back`.
  ASSERT_TRUE(back);
  for (const char* name : {"three", "bare", "mixed"}) {
    CodPrefUnPrefRef a, b;
    ASSERT_EQ(CodonPreferenceTables->CodPrefUnPref(id, name, a), 1) << name;
    ASSERT_EQ(back->CodPrefUnPref(id, name, b), 1) << name;
    EXPECT_EQ(a->GetStatesArray(), b->GetStatesArray()) << name;
    EXPECT_EQ(a->GC(), b->GC()) << name;
  }
  CodPrefUnPrefRef top;
  ASSERT_EQ(CodonPreferenceTables->CodPrefUnPref(id, "top", top), 1);
  CurrentCodonPreferenceTable = top;
  // State 6 is written as PREF***. The search text runs on to END, so it also checks that the
  // current table comes last.
  EXPECT_NE(block().find("    PREFUNPREFCODONS GENETICCODE=Universal top = \n        PREF***: CUG;\nEND;"),
            std::string::npos);
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

TEST_F(NexusTextTest, CharSetLinesOfTheExportAndMirroredPlaces) {
  DomainSets.ReDim(2);
  DomainSets[1].Name = "first";
  DomainSets[1].Sites = List({1, 2, 3, 7});
  DomainSets[2].Name = "e";  // declared without a site
  // A set without sites keeps its line here, whereas FormatNexusCharSetsForPositions leaves it
  // out.
  EXPECT_EQ(FormatNexusCharSets("|"), "   CharSet first = 1-3 7;|   CharSet e = ;");
  DomainSets.ReDim(0);
  EXPECT_EQ(FormatNexusCharSets("|"), "");
  // The reverse complement of the region 101 to 200: places 1 to 10 become 91 to 100.
  RegionStart = 101;
  RegionEnd = 200;
  Array1<std::int32_t> mirrored;
  // The region has 100 sites, so place p becomes 101 - p: 1 gives 100 and 10 gives 91. The result
  // comes back in ascending order.
  ReversePositionList(List({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}), mirrored);
  EXPECT_EQ(mirrored, List({91, 92, 93, 94, 95, 96, 97, 98, 99, 100}));
  std::vector<std::int32_t> region(100);
  for (std::int32_t i = 0; i < 100; ++i) region[static_cast<std::size_t>(i)] = 101 + i;
  DomainSets.ReDim(1);
  DomainSets[1].Name = "head";
  // The set is given in site numbers; 101 to 110 are places 1 to 10 of the region, which the
  // reversal turns into 91-100.
  DomainSets[1].Sites = List({101, 102, 103, 104, 105, 106, 107, 108, 109, 110});
  EXPECT_EQ(FormatNexusCharSetsReversed(List(region), "|"), "   CharSet head = 91-100;");
}

// Loads a codon map for file 1, one value per site: 0 outside codons, otherwise 1 to 3. The flag
// must be set too, as FormatCodonPositionSets returns an empty text without it.
void SetPositions(const std::vector<std::int16_t>& p) {
  SiteCodonPosition.ReDim(static_cast<long>(p.size()));
  for (std::size_t i = 0; i < p.size(); ++i) SiteCodonPosition[static_cast<long>(i) + 1] = p[i];
  FileCodingRegionsDefined[1] = 1;
}

TEST_F(NexusTextTest, CodonPositionLists) {
  struct Case {
    std::vector<std::int16_t> positions;
    std::int32_t first, last;
    std::string lists;
  };
  // Sites are renumbered so that `first` becomes 1: in the second case, starting at 3, site 12 is
  // written as 10. "\\3" marks a run in steps of three, so 3-9\3 stands for 3, 6 and 9.
  const std::vector<Case> cases = {
      {{0, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 0}, 1, 12, "      N: 1-2 12,|      1: 3-9\\3,|      2: 4-10\\3,|      3: 5-11\\3"},
      {{0, 0, 1, 2, 3, 1, 2, 3, 1, 2, 3, 0}, 3, 12, "      N: 10,|      1: 1-7\\3,|      2: 2-8\\3,|      3: 3-9\\3"},
      {{0, 0, 0, 1, 2, 3, 0, 0}, 1, 8, "      N: 1-3 7-8,|      1: 4,|      2: 5,|      3: 6"},
      // A run cut by `last`: the sites after the last full step are listed one by one.
      {{1, 2, 3, 1, 2, 1}, 1, 6, "      1: 1-4\\3 6,|      2: 2-5\\3,|      3: 3"},
      // A map that starts in the middle of a codon.
      {{2, 3, 1, 2, 3}, 1, 5, "      1: 3,|      2: 1-4\\3,|      3: 2-5\\3"},
  };
  for (const Case& c : cases) {
    SetPositions(c.positions);
    EXPECT_EQ(FormatCodonPositionSets("|", c.first, c.last), c.lists) << c.lists;
  }
  // The map of the last case is still loaded; clearing the flag alone empties the result.
  FileCodingRegionsDefined[1] = 0;
  EXPECT_EQ(FormatCodonPositionSets("|", 1, 5), "");
}

// The walk of the lists written out plainly, against the routine, on seeded random codon maps.
std::string PlainCodonLists(const std::vector<std::int16_t>& p, std::int64_t first, std::int64_t last) {
  // Sites count from 1 and the vector from 0, hence the - 1.
  const auto at = [&](std::int64_t s) { return p[static_cast<std::size_t>(s - 1)]; };
  const auto r = [&](std::int64_t s) { return std::to_string(s - first + 1); };
  std::vector<std::string> lists;
  std::string n;
  std::int64_t s = first;
  while (s <= last) {
    if (at(s) == 0) {
      std::int64_t b = s;
      while (b + 1 <= last && at(b + 1) == 0) b = b + 1;
      if (b == s) n = n + " " + r(s);
      else n = n + " " + r(s) + "-" + r(b);
      s = b + 1;
    } else {
      s = s + 1;
    }
  }
  if (n != "") lists.push_back("      N:" + n);
  for (int k = 1; k <= 3; k = k + 1) {
    std::string l;
    std::int64_t v = first;
    bool done = false;
    while (!done && v <= last) {
      if (at(v) == k) {
        std::int64_t i = 1;
        // Extends the run while the next k is exactly three sites on. The test v + 2 < last keeps
        // v + 3 within the range.
        while (v + 2 < last && at(v + 1) != k && at(v + 2) != k && at(v + 3) == k) {
          v = v + 3;
          i = i + 1;
        }
        if (i == 1) l = l + " " + r(v);
        else l = l + " " + std::to_string(v - first + 1 - 3 * (i - 1)) + "-" + r(v) + "\\3";
        // With one or two sites left no further step of three fits, so remaining matches are
        // listed singly. For 1 2 3 1 2 1 and k = 1 the run stops at site 4, giving 1-4\3, and then
        // site 6 is added.
        if (last - v == 1 || last - v == 2) {
          for (std::int64_t t = v + 1; t <= last; t = t + 1)
            if (at(t) == k) l = l + " " + r(t);
          done = true;
        } else {
          v = v + 1;
        }
      } else {
        v = v + 1;
      }
    }
    if (l != "") lists.push_back("      " + std::to_string(k) + ":" + l);
  }
  std::string out;
  for (std::size_t i = 0; i < lists.size(); ++i) out = out + (i > 0 ? ",|" : "") + lists[i];
  return out;
}

TEST_F(NexusTextTest, CodonPositionListsFollowTheirWalk) {
  std::mt19937 gen(4242);
  for (int trial = 0; trial < 400; ++trial) {
    std::vector<std::int16_t> p;
    const int n = 1 + static_cast<int>(gen() % 60);
    // Coding runs that start anywhere in a codon, with introns between them.
    std::int16_t next = static_cast<std::int16_t>(1 + gen() % 3);
    while (static_cast<int>(p.size()) < n) {
      // About one draw in five inserts 0 to 3 noncoding sites. `next` is untouched, so a codon cut
      // by an intron resumes where it stopped, as in 1 0 0 2 3.
      if (gen() % 5 == 0) {
        for (unsigned k = gen() % 4; k > 0 && static_cast<int>(p.size()) < n; --k) p.push_back(0);
        continue;
      }
      p.push_back(next);
      next = static_cast<std::int16_t>(next % 3 + 1);
    }
    SetPositions(p);
    // Keeps 1 <= first <= last <= n, so neither routine is asked for a site outside the map.
    const std::int32_t first = 1 + static_cast<std::int32_t>(gen() % static_cast<unsigned>(n));
    const std::int32_t last = first + static_cast<std::int32_t>(gen() % static_cast<unsigned>(n - first + 1));
    EXPECT_EQ(FormatCodonPositionSets("|", first, last), PlainCodonLists(p, first, last)) << trial;
  }
}

}  // namespace
}  // namespace velmo
