/*
 * Checks the header text that opens an output, along with the helpers that format sequence ranges,
 * number lists, export names and file names. The header is built from global run state, so a test
 * first describes a data file and its exclusions, then loads the rows of set 1, then sets region
 * and analysis code, and compares the returned string. The row count given to UseRows is kept in
 * step with the sequences left after exclusion.
 */
#include "shell/output_header.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/data_fixture.hpp"

namespace velmo {
namespace {

// The state is cleared on both sides of a test because it is global: a chosen set or region left
// behind would alter the next header.
class OutputHeaderTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  // Set 1 of n rows named seq1.. over `sites` sites of class `cls`.
  static void UseRows(int n, int sites = 500, std::int16_t cls = 0) {
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
    test::LoadSet1(rows, std::vector<std::int16_t>(static_cast<std::size_t>(sites), cls));
  }
};

TEST_F(OutputHeaderTest, AllIncludedWithTwoExcluded) {
  // 12 sequences less 5 and 10 leave the 10 rows loaded next, and the excluded numbers split the
  // list into 1-4, 6-9 and 11-12.
  test::OpenFileOf(12, {5, 10}, "/home/u/data/test.fas");
  UseRows(10);
  RegionStart = 1;
  RegionEnd = 500;
  EXPECT_EQ(FormatOutputHeader(480),
            "\r\n"
            " Input Data File: /home/u/data/test.fas\r\n"
            " Number of sequences: 12    Number of sequences used: 10\r\n"
            "    Sequences used:  1-4 6-9 11-12\r\n"
            " Selected region: 1-500   Number of sites: 500\r\n"
            " Total number of sites (excluding sites with gaps / missing data): 480\r\n");
}

TEST_F(OutputHeaderTest, LinesByCase) {
  struct Case {
    const char* what;
    int file_sequences;
    std::vector<int> excluded;
    std::vector<int> set;  // members of set 1 when chosen
    int rows;
    int gap_mode;
    int code;
    std::vector<std::string> contains;
    std::vector<std::string> lacks;
  } cases[] = {
      {"all used: no list", 12, {}, {}, 12, 1, 2, {" Number of sequences: 12    Number of sequences used: 12\r\n"},
       {"Sequences used"}},
      {"set of 12 with 11 included", 12, {3}, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}, 11, 1, 2,
       {" Population used: pop\r\n    Number of sequences used: 11\r\n    Sequences used: 1-2 4-12\r\n"}, {}},
      {"gap line", 12, {}, {}, 12, 2, 2,
       {"500\r\n    Sites with gaps in the complete data file were excluded\r\n Total"}, {}},
      {"no fixed-gaps line for another code", 12, {}, {}, 12, 1, 1001, {}, {"fixed gaps"}},
  };
  for (const auto& c : cases) {
    // Without this reset the set chosen by the second case would still be chosen in the third and
    // add its population line.
    ResetProgramState();
    test::OpenFileOf(c.file_sequences, c.excluded);
    if (!c.set.empty()) {
      test::AddSet("pop", c.set);
      ChosenSet1 = 1;
    }
    UseRows(c.rows);
    GapExclusionMode[1] = static_cast<std::int16_t>(c.gap_mode);
    AnalysisCode = static_cast<std::int16_t>(c.code);
    RegionStart = 1;
    RegionEnd = 500;
    const std::string h = FormatOutputHeader(500);
    for (const auto& s : c.contains) EXPECT_NE(h.find(s), std::string::npos) << c.what << "\n" << h;
    for (const auto& s : c.lacks) EXPECT_EQ(h.find(s), std::string::npos) << c.what << "\n" << h;
  }
}

TEST_F(OutputHeaderTest, NineRowsAreListedByName) {
  test::OpenFileOf(12, {1, 2, 3});
  UseRows(9);
  // Exactly 20 characters, the width the names are padded to: seq1 is followed by 16 blanks, this
  // one by none. Nine rows are listed by name, while the ten of the first test appear as ranges.
  Set1Names[9] = "a name of twenty chr";
  RegionStart = 1;
  RegionEnd = 500;
  const std::string h = FormatOutputHeader(500);
  std::string names = "    Sequences used: \r\n";
  for (int i = 1; i <= 8; ++i) names += "       seq" + std::to_string(i) + std::string(16, ' ') + "\r\n";
  names += "       a name of twenty chr\r\n Selected region";
  EXPECT_NE(h.find(names), std::string::npos) << h;
}

TEST_F(OutputHeaderTest, FixedGapsLineOnlyForPolymorphicSites) {
  test::OpenFileOf(4);
  UseRows(4, 100, 0);
  for (long s : {10, 20, 30}) {
    SiteClassSet1[s] = 5;
    // Odd rows get a gap and even rows missing data, so sites 10, 20 and 30 hold no base at all;
    // 100 sites less these 3 give the 97 passed in and printed.
    for (long r = 1; r <= 4; ++r) Set1Matrix(s, r) = r % 2 ? '-' : '?';
  }
  RegionStart = 1;
  RegionEnd = 100;
  AnalysisCode = 1;
  EXPECT_NE(FormatOutputHeader(97).find("100\r\n    Number of sites (excluding fixed gaps / missing data): 97\r\n Total"),
            std::string::npos);
  AnalysisCode = 1001;
  EXPECT_EQ(FormatOutputHeader(97).find("fixed gaps"), std::string::npos);
}

TEST_F(OutputHeaderTest, IncludedSequenceRanges) {
  test::OpenFileOf(9, {4, 6, 9});
  // A run of one is written without a dash, and each item brings its own leading blank, which is
  // why an empty list gives an empty string.
  EXPECT_EQ(FormatIncludedSequenceRanges(), " 1-3 5 7-8");
  test::OpenFileOf(3, {1, 2, 3});
  EXPECT_EQ(FormatIncludedSequenceRanges(), "");
}

Array1<std::int32_t> Numbers(int n) {
  Array1<std::int32_t> a(n);
  for (int i = 1; i <= n; ++i) a[i] = i;
  return a;
}

TEST_F(OutputHeaderTest, NumberListWrapsAfterThirteenThenFourteen) {
  Array1<std::int32_t> two(2);
  two[1] = 3;
  two[2] = 17;
  EXPECT_EQ(FormatNumberList(two), "3 17 \r\n");
  EXPECT_EQ(FormatNumberList(Numbers(0)), "\r\n");
  EXPECT_EQ(FormatNumberList(Numbers(5)), "\r\n             1 2 3 4 5 \r\n");
  const std::string brk = "\r\n" + std::string(13, ' ');
  std::string want = brk;
  for (int i = 1; i <= 30; ++i) {
    // The first line ends after 13 numbers and the second after 14 more (14 to 27), so breaks come
    // before 14 and 28. A list of two, as above, gets no opening break.
    if (i == 14 || i == 28) want += brk;
    want += std::to_string(i) + " ";
  }
  EXPECT_EQ(FormatNumberList(Numbers(30)), want + "\r\n");
}

TEST_F(OutputHeaderTest, ExportSequenceNames) {
  // Mode 0 drops punctuation and turns blanks into underscores; mode 2 keeps punctuation and puts
  // quotes around a name that needs them. There an underscore already in the name forces quotes,
  // which keeps D_mel apart from D mel, written D_mel. A name with nothing left, or mode 1, gives
  // Seq_XXX.
  struct Case {
    int mode;
    std::string name;
    std::string out;
  } cases[] = {
      {0, "D.mel (2)", "Dmel_2"},
      {0, "a\tb`c\x92" "d\xb4" "e", "a_bcde"},
      {0, "!\"#", "Seq_XXX"},
      // brackets go with the other punctuation: MEGA would read them as a comment
      {0, "sp[1] x", "sp1_x"},
      {0, "[]", "Seq_XXX"},
      {2, "D mel", "D_mel"},
      {2, "D_mel", "'D_mel'"},
      {2, "D;mel", "'D;mel'"},
      {2, "'abc'", "'abc'"},
      // a quote at one end only, or a quote inside: cut to 18 characters, every quote of the
      // name doubled and the whole enclosed, so that readers end the name at the closing quote
      {2, "'abcdefghijklmnopq", "'''abcdefghijklmnopq'"},     // 18
      {2, "'abcdefghijklmnopqrs", "'''abcdefghijklmnopq'"},   // 20
      {2, "abcdefghijklmnopqr'", "'abcdefghijklmnopqr'"},     // 19: the quote falls after the cut
      {2, "abcdefghijklmnopq'", "'abcdefghijklmnopq'''"},     // 18
      {2, "5'UTR_x", "'5''UTR_x'"},
      {2, "'a'b'", "'''a''b'''"},
      {2, "'", "''''"},
      {2, "it's 20 characters.", "'it''s_20_characters'"},
      // rule 4: special characters; 19 or more characters give 18 between quotes
      {2, "abcdefghijklmnopq;", "'abcdefghijklmnopq;'"},    // 18
      {2, "abcdefghijklmnopqr;", "'abcdefghijklmnopqr'"},   // 19
      {2, "abcdefghijklmnopqrst;", "'abcdefghijklmnopqr'"}, // 21
      // no special character: never cut
      {2, "abcdefghijklmnopqrstu", "abcdefghijklmnopqrstu"},
      // a byte of 128 and above is special: each byte of a UTF-8 character counts
      {2, "caf\xc3\xa9", "'caf\xc3\xa9'"},
      {2, "", "Seq_XXX"},
      {0, "", "Seq_XXX"},
      {1, "name", "Seq_XXX"},
  };
  for (const auto& c : cases) EXPECT_EQ(MakeExportSequenceName(static_cast<std::int16_t>(c.mode), c.name), c.out) << c.name;
}

TEST_F(OutputHeaderTest, NamesFromPaths) {
  EXPECT_EQ(MakeSafeFileName("/home/u/my file(1).fas"), "my_file_1_.fas");
  // One underscore for each byte replaced: the control byte and the two bytes of the UTF-8 letter
  // give the three before the dot.
  EXPECT_EQ(MakeSafeFileName("a\tb\"c'd[e]{f}~g\x7f\xc3\xa9.x"), "a_b_c_d_e__f_~g___.x");
  EXPECT_EQ(GetFileNameFromPath("/a/b/c.out"), "c.out");
  EXPECT_EQ(GetFileNameFromPath("c.out"), "c.out");
  EXPECT_EQ(ReplaceUnderscoresWithSpaces("D_mel_2"), "D mel 2");
  DataFileShortName = "/home/.../data/test.fas";
  EXPECT_EQ(GetDataFileTitle(0), "test.fas");
  DataFileShortName = "test.fas";
  EXPECT_EQ(GetDataFileTitle(0), "test.fas");
}

}  // namespace
}  // namespace velmo
