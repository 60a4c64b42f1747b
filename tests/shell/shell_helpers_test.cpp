// Path shortening, the first-line format choice, display names and the start-up helices.
#include <gtest/gtest.h>

#include <random>

#include "platform/random.hpp"
#include "platform/strings.hpp"
#include "platform/text_file.hpp"
#include "platform/paths.hpp"
#include "shell/data_file_format.hpp"
#include "shell/display_names.hpp"
#include "shell/recent_files.hpp"
#include "shell/splash.hpp"

namespace velmo {
namespace {

TEST(PathShortening, KeepsRootEllipsisAndFileName) {
  struct Case {
    const char* path;
    int limit;
    const char* expected;
  } cases[] = {
      {"/home/u/My Documents/projects/data/adh.fas", 40, "/.../data/adh.fas"},
      {"/home/user/alignments/adh_region_2004.nex", 40, "/.../adh_region_2004.nex"},
      // A 45-character name directly under the root stays whole.
      {"/abcdefghijklmnopqrstuvwxyz0123456789abcd.fas", 40, "/abcdefghijklmnopqrstuvwxyz0123456789abcd.fas"},
      {"/short/a.fas", 40, "/short/a.fas"},
      // At the limit 29 a path of 29 characters is kept, one of 30 is cut.
      {"/home/abcdefghij/data/adh.fas", 29, "/home/abcdefghij/data/adh.fas"},
      {"/home/abcdefghijk/data/adh.fas", 29, "/.../data/adh.fas"},
      // The result may be longer than the limit: the whole name is kept.
      {"/a/b/a_very_long_file_name_of_an_alignment.fas", 29, "/.../a_very_long_file_name_of_an_alignment.fas"},
      // A short name whose parent reaches the root keeps that parent.
      {"/averyveryverylongfolderna/x.fas", 29, "/.../averyveryverylongfolderna/x.fas"},
  };
  for (const auto& c : cases) EXPECT_EQ(ftCortarNombre(c.path, c.limit), c.expected) << c.path;
}

TEST(FirstLineFormat, ChoosesReaderInOrder) {
  struct Case {
    std::string line;
    FirstLineFormat format;
  } cases[] = {
      {">DL;seq1", FirstLineFormat::Nbrf},  {">dL;x", FirstLineFormat::Nbrf},
      {">seq1", FirstLineFormat::Fasta},    {">", FirstLineFormat::Fasta},
      {"#Mega", FirstLineFormat::Mega},     {"#mega", FirstLineFormat::Mega},
      {"# MEGA", FirstLineFormat::Refused}, {"#nexus", FirstLineFormat::Nexus},
      {"#NEXUS", FirstLineFormat::Nexus},   {"   4 60", FirstLineFormat::Phylip},
      {"12345 60", FirstLineFormat::Phylip}, {"123456 60", FirstLineFormat::Refused},
      {"4\t60", FirstLineFormat::Refused},  {" >x", FirstLineFormat::Refused},
      {"", FirstLineFormat::Refused},       {"4", FirstLineFormat::Refused},
      {std::string("\0\x01\x02", 3), FirstLineFormat::Refused},
  };
  for (const auto& c : cases) EXPECT_EQ(ChooseFormat(c.line), c.format) << "[" << c.line << "]";
}

TEST(FirstLineFormat, ProbeStopsAtCarriageReturnAndReadsLittleOfAnLfFile) {
  const std::string dir = TempFolder();
  const std::string path = UniqueTempPath("probe", ".fas");
  // The first line with content is probed: empty lines, and lines of blanks and tabs, before it
  // do not decide the format, whatever the line ends.
  const struct {
    std::string bytes;
    std::string probe;
  } cases[] = {
      {">a\r\nACGT\r\n", ">a"},          {"\r\n\r\n>a\r\nACGT\r\n", ">a"},
      {"\n  \t\n>a\nACGT\n", ">a"},       {"\r\r#NEXUS\rBEGIN DATA;\r", "#NEXUS"},
      {"\n   4 60\nACGT\n", "   4 60"},   {"\n \n >a\n", " >a"},
      {"\n\n", ""},
  };
  for (const auto& c : cases) {
    WriteWholeFile(path, c.bytes);
    TextReader in;
    in.Open(path);
    EXPECT_EQ(ReadFormatProbe(in), c.probe);
  }
  std::string lf = "   ";
  for (int i = 0; i < 100000; ++i) lf += "4 60\nACGT\n";
  WriteWholeFile(path, lf);
  {
    TextReader in;
    in.Open(path);
    const std::string probe = ReadFormatProbe(in);
    EXPECT_LT(probe.size(), 20u);
    EXPECT_EQ(ChooseFormat(probe), FirstLineFormat::Phylip);
  }
  DeleteFile(path);
}

// The pairwise rule as stated, to compare with.
std::vector<std::string> PairwiseNames(std::vector<std::string> v) {
  const long n = static_cast<long>(v.size()) - 1;
  for (long i = 1; i <= n - 1; ++i)
    for (long j = i + 1; j <= n; ++j)
      if (v[i] == v[j]) {
        v[i] = Trim(v[i]) + "_@" + std::to_string(i);
        v[j] = Trim(v[j]) + "_@" + std::to_string(j);
      }
  return v;
}

TEST(DisplayNames, EqualNamesGetTheirNumbers) {
  std::vector<std::string> names{"", "A                   ", "A                   ", "A                   "};
  MakeDisplayNamesDistinct(names);
  EXPECT_EQ(names, (std::vector<std::string>{"", "A_@1", "A_@2", "A                   "}));
  // A renamed name that equals a later name (20 characters, no trailing blank) pairs again.
  std::vector<std::string> tricky{"", "ABCDEFGHIJKLMNOPQ   ", "ABCDEFGHIJKLMNOPQ   ", "ABCDEFGHIJKLMNOPQ_@1"};
  const auto expected = PairwiseNames(tricky);
  MakeDisplayNamesDistinct(tricky);
  EXPECT_EQ(tricky, expected);
  EXPECT_EQ(tricky[1], "ABCDEFGHIJKLMNOPQ_@1_@1");
}

TEST(DisplayNames, AgreesWithThePairwiseRuleOnRandomLists) {
  std::mt19937 gen(7);
  const char* pool[] = {"A", "B", "A_@1", "A_@2", "B_@3", "A_@1_@1", "C"};
  for (int round = 0; round < 300; ++round) {
    std::vector<std::string> v{""};
    const int n = 1 + static_cast<int>(gen() % 9);
    for (int k = 0; k < n; ++k) {
      std::string s = pool[gen() % 7];
      if (gen() % 2) s += std::string(20 - s.size(), ' ');
      v.push_back(s);
    }
    auto got = v;
    MakeDisplayNamesDistinct(got);
    EXPECT_EQ(got, PairwiseNames(v));
  }
}

TEST(SplashHelix, RowsFillFromTheTopAndScroll) {
  SplashHelix low;
  low.Init(359);
  EXPECT_EQ(low.RowCount(), 0);
  low.Step(2);
  EXPECT_EQ(low.FilledRows(), 1);

  SplashHelix h;
  h.Init(4000);
  EXPECT_EQ(h.RowCount(), 15);
  EXPECT_EQ(h.X(0), 1500);
  EXPECT_EQ(h.X(1), 2181);
  EXPECT_EQ(h.X(2), 1953);
  EXPECT_EQ(h.X(3), 1854);
  EXPECT_EQ(h.Y(0), 100);
  EXPECT_EQ(h.FilledRows(), 0);
  SeedRandom(1);
  h.StepRandom();
  EXPECT_EQ(h.FilledRows(), 1);
  for (int k = 0; k < h.RowCount(); ++k) h.StepRandom();
  EXPECT_EQ(h.FilledRows(), h.RowCount() + 1);
  h.Step(1);
  EXPECT_EQ(h.Base(0), 1);
}

TEST(SplashHelix, ComplementBaseIndex) {
  const int expected[][2] = {{0, 3}, {1, 2}, {2, 1}, {3, 0}, {4, 0}, {-1, 0}};
  for (const auto& e : expected) EXPECT_EQ(ComplementBaseIndex(e[0]), e[1]);
}

}  // namespace
}  // namespace velmo
