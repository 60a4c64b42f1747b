/*
 * Checks the questions asked before a very long table goes to disk, and the opening of the files
 * that receive such tables. The test sets global run state by hand, queues an answer or a save
 * path, and calls the shell function. It then reads back the recorded message, the
 * LargeOutputDeclined or LargeOutputFileFailed flag, and the file's text, which is compared with a
 * golden copy. Answers and paths must be queued before the call that uses them, and the recorded
 * messages cleared between calls, because OnlyMessage expects exactly one.
 */
#include "shell/large_tables.hpp"

#include <gtest/gtest.h>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/output_file.hpp"
#include "platform/text_file.hpp"
#include "support/analysed_set_fixture.hpp"
#include "support/data_fixture.hpp"
#include "support/output_fixture.hpp"

namespace velmo {
namespace {

class LargeTablesTest : public test::OutputFixture {
 protected:
  // With no message or several, the result is a text such as "<2 messages>", so a failed
  // comparison shows the count.
  std::string OnlyMessage() {
    const auto m = recording_host.Messages();
    return m.size() == 1 ? m[0].text : '<' + std::to_string(m.size()) + " messages>";
  }
};

// The disk space in each text is 0.065 kb per row: 100000 rows give 6500, and 2147483647 rows give
// 139586437 once the fraction is dropped.
TEST_F(LargeTablesTest, QuestionsWithAndWithoutALog) {
  struct Case {
    bool ld;
    double rows;
    bool log;
    const char* text;
  } cases[] = {
      {false, 100000, false,
       "Output too big to be displayed on the screen. There are 100000 rows !!!\r\n\r\n"
       "Do you want to save the output on a file ?\r\nYou will need about 6500 kb. of disk space"},
      {false, 30000000, true,
       "Output too big to be displayed on the screen. There are 30000000 rows !!!\r\n\r\n"
       "The current output will not be saved on file: session.out\r\n"
       "Do you want to save the output on another output file ?\r\nYou will need about 1950000 kb. of disk space"},
      {false, 2147483647, false,
       "Output too big to be displayed on the screen. There are 2147483647 rows !!!\r\n\r\n"
       "Do you want to save the output on a file ?\r\nYou will need about 139586437 kb. of disk space"},
      {true, 100000, false,
       "The number of pairwise comparisons is too big to be displayed on the screen. There are 100000 rows !!!\r\n\r\n"
       "Do you want to save this information on a file ?  You will need about 6500 kb. of disk space"},
      {true, 2.5e9, true,
       "The number of pairwise comparisons is too big to be displayed on the screen. There are 2.5E+09 rows !!!\r\n\r\n"
       "The current output will not be saved on file: session.out\r\n"
       "Do you want to save this information on another output file ?\r\n"
       "You will need about 1.625E+08 kb. of disk space"},
  };
  OutputLogPath = Path("session.out");
  for (const auto& c : cases) {
    for (MsgResult answer : {MsgResult::Yes, MsgResult::No}) {
      recording_host.Clear();
      OutputLogActive = c.log ? 1 : 0;
      // 7 is neither outcome, so finding 0 or 1 afterwards proves that the call wrote the flag for
      // Yes as well as for No.
      LargeOutputDeclined = 7;
      recording_host.QueueAnswer(answer);
      // The linkage question takes a float, so it can be asked about 2.5e9 rows, which is beyond a
      // 32-bit integer and prints in exponent form. The pairwise one takes an int32, whose largest
      // value is among the cases.
      if (c.ld) AskSaveLargeLDOutput(static_cast<float>(c.rows));
      else AskSaveLargePairwiseOutput(static_cast<std::int32_t>(c.rows));
      EXPECT_EQ(OnlyMessage(), c.text);
      const auto m = recording_host.Messages();
      EXPECT_EQ(m[0].buttons, MsgButtons::YesNo);
      EXPECT_EQ(m[0].default_button, 2);
      EXPECT_EQ(LargeOutputDeclined, answer == MsgResult::No ? 1 : 0);
    }
  }
}

TEST_F(LargeTablesTest, SynonymousFileHead) {
  AnalysisCode = 8;
  IncludeNoncodingRegions = 1;
  windows.text = "\r\n report so far\r\n";
  hooks.QueueSavePath(Path("syn.out"));
  std::int16_t file = 0;
  OpenPairwiseSynonymousFile(file);
  ASSERT_NE(file, 0);
  EXPECT_EQ(LargeOutputFileFailed, 0);
  EXPECT_EQ(hooks.asked[0].title, "Save File As");
  EXPECT_EQ(DataFilePath, Path("syn.out"));
  PrintLineToFile(file, "row");
  // The row goes through the returned file number, and closing comes before the read so that the
  // golden comparison sees the complete file.
  CloseOutputFile(file);
  ExpectGolden("syn-head.out", ReadWholeFile(Path("syn.out")));
}

TEST_F(LargeTablesTest, LinkageFileHead) {
  test::OpenFileOf(4, {}, "/data/test.fas");
  test::LoadSet1({"AAGTA", "ACGTA", "ACGCA", "AAG-A"}, {0, 2, 0, 5, 0});
  SiteDiversitySet1[2] = 0.6667;
  RegionStart = 1;
  RegionEnd = 5;
  AnalysisCode = 4;
  AnalysisOptionA = 3;
  AnalysisOptionB = 0;
  LdMultiStateSitesSkipped = 1;
  LdSitesAnalyzed = 6000;
  // Agrees with the line above: 6000 sites make 6000 * 5999 / 2 = 17997000 pairs. Both totals are
  // set by hand and do not come from the four short sequences.
  PairwiseComparisonCount = 17997000;
  hooks.QueueSavePath(Path("ld.out"));
  std::int16_t file = 0;
  OpenLDPairwiseFile(file);
  ASSERT_NE(file, 0);
  // A successful open leaves the host busy with its status text showing, since the rows are still
  // to be written.
  EXPECT_TRUE(recording_host.Busy());
  EXPECT_EQ(recording_host.StatusText(), "Writing...");
  CloseOutputFile(file);
  ExpectGolden("ld-head.out", ReadWholeFile(Path("ld.out")));
}

TEST_F(LargeTablesTest, CancelAndFailure) {
  // No save path is queued, which acts as a cancelled dialog: the failure flag is set, but no
  // message appears. The nonzero start value lets the later check show that a failed open sets the
  // number to 0.
  std::int16_t file = 5;
  OpenLDPairwiseFile(file);
  EXPECT_EQ(LargeOutputFileFailed, 1);
  EXPECT_TRUE(recording_host.Messages().empty());
  EXPECT_FALSE(recording_host.Busy());
  hooks.QueueSavePath(Path("missing/ld.out"));
  OpenLDPairwiseFile(file);
  EXPECT_EQ(LargeOutputFileFailed, 1);
  EXPECT_EQ(OnlyMessage(), "Can't save file: " + Path("missing/ld.out"));
  EXPECT_EQ(file, 0);
  recording_host.Clear();
  AnalysisCode = 8;
  hooks.QueueSavePath(Path("missing/syn.out"));
  OpenPairwiseSynonymousFile(file);
  EXPECT_EQ(OnlyMessage(), "Can't save output on file: " + Path("missing/syn.out"));
  EXPECT_EQ(LargeOutputFileFailed, 1);
}

}  // namespace
}  // namespace velmo
