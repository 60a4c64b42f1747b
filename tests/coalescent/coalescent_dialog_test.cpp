/*
 * Tests the functions behind the coalescent dialog without opening a form. Each test that needs
 * the dialog's contents fills a CoalescentDialogBoxes struct and passes it on.
 * CheckCoalescentInputs both judges the boxes, giving 0 or a refusal code, and rewrites their
 * text, so a test reads the struct again after the call. The statistic tests go from a position in
 * a list to a code and a caption. The last test turns boxes into a run request and a refusal code
 * into a message box, which RecordingHost keeps for reading.
 */
#include <gtest/gtest.h>

#include <string>

#include "coalescent/coalescent_dialog.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class CoalescentDialogTest : public ::testing::Test {
 protected:
  // The state is reset on both sides of a test, so it neither inherits what an earlier test left
  // nor leaves anything to a later one.
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  // The starting point of the tests, which CheckCoalescentInputs accepts with 0. The seed is
  // filled in because a request cannot be built from an empty one.
  static CoalescentDialogBoxes Defaults() {
    CoalescentDialogBoxes b;
    b.seed = "1";
    return b;
  }
};

// The checks of Run in their order: the first that fails gives its code.
TEST_F(CoalescentDialogTest, RunChecks) {
  struct Case {
    const char* what;
    // A plain function pointer is enough because the lambdas in the table capture nothing.
    void (*change)(CoalescentDialogBoxes&);
    std::int32_t code;
  };
  // Code 27 answers malformed text in whichever box it stands; the other codes name a limit or a
  // combination. Some rows only make sense in pairs: theta 1000 passes and 1000.01 gives 16; one
  // site gives 18 with R 5 but passes with R 0; 50000 replicates give 14 at 1 % but pass at the
  // default percent. A sample of 3 gives 11 with statistic code 0, 22 with code 12, and passes
  // with code 14.
  const Case cases[] = {
      {"defaults", [](CoalescentDialogBoxes&) {}, 0},
      {"theta 1.2.3", [](CoalescentDialogBoxes& b) { b.theta = "1.2.3"; }, 27},
      {"theta 1,5,2", [](CoalescentDialogBoxes& b) { b.theta = "1,5,2"; }, 27},
      {"theta empty", [](CoalescentDialogBoxes& b) { b.theta = ""; }, 27},
      {"theta pasted", [](CoalescentDialogBoxes& b) { b.theta = "1e2"; }, 27},
      {"theta 0", [](CoalescentDialogBoxes& b) { b.theta = '0'; }, 6},
      {"theta 1000", [](CoalescentDialogBoxes& b) { b.theta = "1000"; }, 0},
      {"theta 1000.01", [](CoalescentDialogBoxes& b) { b.theta = "1000.01"; }, 16},
      {"S 0", [](CoalescentDialogBoxes& b) { b.theta_given = false; b.theta = '0'; }, 13},
      {"S 3001", [](CoalescentDialogBoxes& b) { b.theta_given = false; b.theta = "3001"; }, 15},
      {"S pasted decimal", [](CoalescentDialogBoxes& b) { b.theta_given = false; b.theta = "2.5"; }, 27},
      {"n 501", [](CoalescentDialogBoxes& b) { b.sample_size = "501"; }, 9},
      {"n 1", [](CoalescentDialogBoxes& b) { b.sample_size = '1'; }, 1},
      {"n pasted", [](CoalescentDialogBoxes& b) { b.sample_size = " 10"; }, 27},
      {"n 3 with D", [](CoalescentDialogBoxes& b) { b.sample_size = '3'; b.selected_code = 0; }, 11},
      {"n 3 with Fu and Li's D", [](CoalescentDialogBoxes& b) { b.sample_size = '3'; b.selected_code = 14; }, 0},
      {"n 2 with Fu and Li's F", [](CoalescentDialogBoxes& b) { b.sample_size = '2'; b.selected_code = 15; }, 23},
      {"n 3 with D*", [](CoalescentDialogBoxes& b) { b.sample_size = '3'; b.selected_code = 12; }, 22},
      {"replicates 0", [](CoalescentDialogBoxes& b) { b.replicates = '0'; }, 10},
      {"replicates 50001", [](CoalescentDialogBoxes& b) { b.replicates = "50001"; }, 12},
      {"observed 1.5.1", [](CoalescentDialogBoxes& b) { b.observed = "1.5.1"; }, 27},
      {"percent 0.5", [](CoalescentDialogBoxes& b) { b.percent = "0.5"; }, 7},
      {"percent 100.5", [](CoalescentDialogBoxes& b) { b.percent = "100.5"; }, 8},
      {"S with Theta-W", [](CoalescentDialogBoxes& b) { b.theta_given = false; b.selected_code = 3; }, 21},
      {"R 501", [](CoalescentDialogBoxes& b) { b.recombination = 2; b.recombination_enabled = true; b.r = "501"; }, 20},
      {"sites 40000", [](CoalescentDialogBoxes& b) { b.recombination = 2; b.recombination_enabled = true; b.sites = "40000"; }, 17},
      {"sites 1 with R 5",
       [](CoalescentDialogBoxes& b) { b.recombination = 2; b.recombination_enabled = true; b.r = '5'; b.sites = '1'; }, 18},
      {"sites 1 with R 0",
       [](CoalescentDialogBoxes& b) { b.recombination = 2; b.recombination_enabled = true; b.r = '0'; b.sites = '1'; }, 0},
      {"50000 at 1 %", [](CoalescentDialogBoxes& b) { b.replicates = "50000"; b.percent = '1'; }, 14},
      {"50000 at 95 %", [](CoalescentDialogBoxes& b) { b.replicates = "50000"; }, 0},
      {"seed pasted", [](CoalescentDialogBoxes& b) { b.seed = "-4"; }, 27},
  };
  for (const Case& c : cases) {
    // New boxes for each row, since both the change and the check write to them.
    CoalescentDialogBoxes b = Defaults();
    c.change(b);
    EXPECT_EQ(CheckCoalescentInputs(b), c.code) << c.what;
  }
}

TEST_F(CoalescentDialogTest, WrittenBackBeforeARefusal) {
  CoalescentDialogBoxes b = Defaults();
  b.theta = "2,5";
  b.observed = "";
  b.percent = "";
  b.replicates = "0";
  // Theta is read before the replicates refuse, so its comma is already a point and last_theta is
  // set although the call returns 10.
  EXPECT_EQ(CheckCoalescentInputs(b), 10);
  EXPECT_EQ(b.theta, "2.5");
  EXPECT_EQ(b.last_theta, 2.5);
  EXPECT_EQ(b.observed, "");  // the replicates refuse before the observed value is read
  // The percent box is still empty from above; with nothing left to refuse, the check fills it
  // with 95.
  b.replicates = "10";
  b.observed = "1,5";
  EXPECT_EQ(CheckCoalescentInputs(b), 0);
  EXPECT_EQ(b.observed, "1.5");
  EXPECT_EQ(b.percent, "95");
  b.observed = "";
  EXPECT_EQ(CheckCoalescentInputs(b), 0);
  EXPECT_EQ(b.observed, "0");
}

TEST_F(CoalescentDialogTest, CaptionsAndSelection) {
  struct Rewrite {
    const char* caption;
    const char* observed;
    const char* expected;
  };
  // The second row starts from the caption the first one produced: a caption that already holds a
  // number must be rewritten as well as one that still holds D(obs). An empty observed value
  // counts as 0.0000.
  for (const Rewrite& r : {Rewrite{"P [D <= D(obs)]:", "-1.5", "P [D <= -1.5000]:"},
                           Rewrite{"P [D <= -1.5000]:", "-1.2", "P [D <= -1.2000]:"},
                           Rewrite{"P [Hd <= Hd(obs)]:", "", "P [Hd <= 0.0000]:"}}) {
    EXPECT_EQ(RewriteProbabilityCaption(r.caption, r.observed), r.expected);
  }
  EXPECT_EQ(ConfidenceCaption("95"), "95 % Confidence Interval");
  struct Normal {
    const char* in;
    bool ok;
    const char* out;
  };
  // One comma becomes a point and empty text is accepted; a second separator, comma or point, is
  // refused.
  for (const Normal& c : {Normal{"1,5", true, "1.5"}, Normal{"", true, ""}, Normal{"1.2.3", false, ""},
                          Normal{"1,5,2", false, ""}}) {
    std::string t = c.in;
    EXPECT_EQ(NormalizeCoalescentDecimalText(t), c.ok) << c.in;
    // After a refusal the text is left unchecked, so the empty out of those rows promises nothing.
    if (c.ok) {
      EXPECT_EQ(t, c.out);
    }
  }
  EXPECT_EQ(CoalescentThetaBox(false, 12).text, "12");
  // With false, the value 0.5 is replaced by 20, while 12 above is kept; with true, 0.5 stays.
  EXPECT_EQ(CoalescentThetaBox(false, 0.5).text, "20");
  EXPECT_EQ(CoalescentThetaBox(true, 0.5).text, "0.5");
  EXPECT_EQ(CoalescentThetaBox(false, 0.5).max_length, 4);
  // Hd resets 1.5; ZZ keeps -0.5; Tajima's D keeps anything; a text with two separators is "0".
  struct Select {
    const char* observed;
    // A position in the statistic list, not a statistic code: position 8 selects code 0.
    int index;
    const char* kept;
  };
  for (const Select& s : {Select{"1.5", 0, "0"}, Select{"-0.5", 6, "-0.5"}, Select{"-1234", 8, "-1234"},
                          Select{"1.2.3", 8, "0"}, Select{"2.5", 15, "0"}, Select{"2", 15, "2"}}) {
    CoalescentDialogBoxes b = Defaults();
    b.observed = s.observed;
    (void)SelectCoalescentStatistic(b, s.index);
    EXPECT_EQ(b.observed, s.kept) << s.observed << " " << s.index;
  }
  // Both calls act on the same boxes, so the code read at the end is the one the second call
  // stored.
  CoalescentDialogBoxes b = Defaults();
  EXPECT_FALSE(SelectCoalescentStatistic(b, 0));
  EXPECT_TRUE(SelectCoalescentStatistic(b, 8));
  EXPECT_EQ(b.selected_code, 0);
}

TEST_F(CoalescentDialogTest, InternalModeLists) {
  struct Case {
    std::int32_t mode;
    int index;
    std::size_t entries;
    const char* first;
    std::int32_t code;
    const char* probability;
  };
  // A position means something only together with its mode: position 8 gives code 0, 7 or 4 in
  // modes 0, 3 and 4. A code does not settle the caption either, as code 4 stands for l, l* or
  // Smax by mode. In mode 13 the list has 20 entries, and position 19 is its last.
  const Case cases[] = {
      {0, 8, 19, "Haplotype Diversity, Hd", 0, "P [D <= D(obs)]:"},
      {3, 8, 19, "Haplotype Diversity, Hd", 7, "P [RnS <= RnS(obs)]:"},
      {4, 8, 19, "Number of Identical lines, l", 4, "P [l <= l(obs)]:"},
      {41, 2, 19, "N. of Identical lines*, l*", 4, "P [l* <= l*(obs)]:"},
      {6, 0, 19, "N. Max. SS in NH haplotypes, Smax", 4, "P [Smax <= Smax(obs)]:"},
      {13, 19, 20, "Haplotype Diversity, Hd", 21, "P [Dm <= Dm(obs)]:"},
  };
  for (const Case& c : cases) {
    const std::vector<CoalescentStatisticEntry> list = CoalescentStatisticList(c.mode);
    EXPECT_EQ(list.size(), c.entries) << c.mode;
    EXPECT_STREQ(list[0].entry, c.first) << c.mode;
    const CoalescentStatisticEntry e = CoalescentStatisticChosen(c.mode, c.index);
    EXPECT_EQ(e.code, c.code) << c.mode;
    EXPECT_STREQ(e.probability, c.probability) << c.mode;
  }
}

TEST_F(CoalescentDialogTest, RequestAndRefusalBox) {
  CoalescentDialogBoxes b = Defaults();
  b.recombination = 2;
  b.r = "0";
  b.sites = "1";
  b.theta_given = false;
  b.theta = "20";
  const CoalescentRunRequest q = BuildCoalescentRequest(b);
  // Recombination 2 was asked for, but with R 0 the request carries mode 0; the single site is
  // passed on unchanged.
  EXPECT_EQ(q.recombination_mode, 0);
  EXPECT_EQ(q.sites, 1);
  EXPECT_EQ(q.statistic_code, 1004);
  b.seed = "";
  EXPECT_ANY_THROW((void)BuildCoalescentRequest(b));
  // The host must exist before the error is shown, or the box would not be among its messages.
  RecordingHost host;
  // Code 14 is what the check returns for 50000 replicates at 1 %, hence the advice in the text to
  // change either figure.
  ShowCoalescentInputError(14);
  // ASSERT stops the test here if no box came, before the first message is read.
  ASSERT_EQ(host.Messages().size(), 1U);
  EXPECT_EQ(host.Messages()[0].text,
            "Invalid Selection \r\rOut of memory !!\rTry to increase the Confidence Intervals or reduce the number of replicates");
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Exclamation);
}

}  // namespace
}  // namespace velmo
