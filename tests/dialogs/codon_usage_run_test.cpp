// The Codon Usage run without the windows: the G+C box's checks before the region (a pasted text
// the key filter would not let through, two separators, the limits), the written-back text, the
// region's refusals, the options stored and a set without included sequences.
#include "analyses/codonusage/codon_usage_run.hpp"
#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

class CodonUsageRunTest : public test::DialogsTest {
 protected:
  // The hook is a global that can hold references to a test's local variables, so it is cleared
  // here as well, even if a test returns early.
  void TearDown() override {
    codon_usage_after_sequence = nullptr;
    test::DialogsTest::TearDown();
  }
  // Builds a choice whose default region, 1 to 6, covers the six sites of the alignments used
  // here, so a test has to spell out just the value it is about.
  static SingleSetDialogChoice GC(const char* gc, const char* from = "1", const char* to = "6") {
    SingleSetDialogChoice c = Choice(from, to);
    c.GcPercentage = gc;
    return c;
  }
};

TEST_F(CodonUsageRunTest, RefusalsKeepTheDialog) {
  const std::string lead = "Invalid Selection \r\n\r\n";
  // Rows with a bad percentage have a valid region and the others a valid 50, so one message is
  // due per row. Both limits are excluded, and site 7 lies beyond the six sites.
  const struct {
    SingleSetDialogChoice choice;
    std::string message;
  } cases[] = {
      {GC("0"), lead + "The A+T percentage must be higher than 0"},
      {GC("100"), lead + "The A+T percentage must be lower than 100"},
      {GC("1.2.3"), lead + "Wrong Number"},
      {GC("1,2,3"), lead + "Wrong Number"},
      {GC("4 5"), lead + "Wrong Number"},  // pasted: the box's keys are digits, "," and "."
      {GC("-5"), lead + "Wrong Number"},
      {GC("50", "0"), lead + "Wrong Range"},
      {GC("50", "1", "7"), lead + "Wrong Range"},
      {GC("50", "5", "4"), lead + "Wrong Range"},
      {GC("50", "", "6"), lead + "Missing data"},
      {GC("50", "1", ""), lead + "Missing data"},
      {GC("50", "1x", "6"), lead + "Wrong Number"},
  };
  for (const auto& c : cases) {
    Open({"ATGTTT", "ATGTTC"}, 23);
    host_.Clear();
    // Open may record dialog events of its own; clearing them leaves those caused by the OK
    // button.
    dialog.clear();
    SingleSetOk(c.choice);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.choice.GcPercentage << " " << c.choice.FromSite;
    EXPECT_EQ(dialog, std::vector<std::string>{"relayout"});
    // A refusal keeps the analysis code at 23, whereas an accepted run below ends with 0.
    EXPECT_EQ(AnalysisCode, 23);
    EXPECT_FALSE(host_.Busy());
  }
}

TEST_F(CodonUsageRunTest, AcceptedPercentagesAndTheOptions) {
  const struct {
    const char* typed;
    const char* written;
    // The first two columns decide option A together: 0 with mode 1 gives 1, 1 with mode 1 gives
    // 2, and 1 with mode 2 gives 3. The third is passed on as option B.
    std::int16_t all_sequences, gap_file_mode, yates, option_a;
  } cases[] = {{"50", "50", 0, 1, 0, 1}, {"1,5", "1.5", 1, 1, 1, 2}, {"99.9", "99.9", 1, 2, 0, 3}};
  for (const auto& c : cases) {
    Open({"ATGTTT", "ATGTTC"}, 23);
    GapExclusionMode[FileSlot()] = c.gap_file_mode;
    std::string written;
    // No case expects -1, so a hook that is not called fails the checks.
    std::int16_t option_a = -1, option_b = -1;
    single_set_dialog_hooks.write_parameters = [&] { written = Form9Choice.GcPercentage; };
    codon_usage_after_sequence = [&](std::int32_t) {
      option_a = AnalysisOptionA;
      option_b = AnalysisOptionB;
    };
    SingleSetDialogChoice choice = GC(c.typed);
    choice.CodingAndNoncoding = c.all_sequences;
    choice.VarianceOfPi = c.yates;
    SingleSetOk(choice);
    // The hook refers to variables of this loop pass and must go before they do.
    codon_usage_after_sequence = nullptr;
    EXPECT_TRUE(MessageTexts().empty()) << c.typed;
    EXPECT_EQ(written, c.written);
    EXPECT_EQ(option_a, c.option_a) << c.typed;
    EXPECT_EQ(option_b, c.yates) << c.typed;
    EXPECT_EQ(OutputKind, 23);
    EXPECT_EQ(AnalysisCode, 0);
  }
}

TEST_F(CodonUsageRunTest, SetWithoutIncludedSequences) {
  Open({"ATGTTT", "ATGTTC"}, 23);
  ClearSequenceSets();
  test::AppendSet("gone", {2});
  // Sequence 2 is the set's sole member, so excluding it leaves the set with none to analyse.
  SequenceIncluded[2] = false;
  SingleSetDialogChoice c = GC("50");
  c.DataSet = 1;
  SingleSetOk(c);
  EXPECT_EQ(MessageTexts(),
            std::vector<std::string>{"Invalid Selection !\r\n\r\nAt least 1 sequence is needed for the present analysis"});
  // Unlike the refusals above, this one shows the dialog again before the relayout.
  EXPECT_EQ(dialog, (std::vector<std::string>{"show again", "relayout"}));
}

}  // namespace
}  // namespace velmo
