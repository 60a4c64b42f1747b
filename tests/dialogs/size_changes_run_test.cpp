// The Population Size Changes run without the windows: the parameter boxes' checks before the
// region (a pasted text the key filter would not let through, two separators, the limits of each
// analysis), the written-back texts, and the minimum sample.
#include "analyses/polymorphism/size_changes.hpp"
#include "dialogs_fixture.hpp"

namespace velmo {
namespace {

class SizeChangesRunTest : public test::DialogsTest {
 protected:
  // Takes the three parameters as box texts, so that malformed numbers can be passed too. The
  // region 1 to 6 covers the whole of the six-site rows used below; pairwise selects which set of
  // limits applies.
  SingleSetDialogChoice Growth(const char* initial, const char* final_theta, const char* tau, bool pairwise = true) {
    SingleSetDialogChoice c = Choice("1", "6");
    c.CodingAndNoncoding = 1;
    c.PairwiseDifferences = pairwise ? 1 : 0;
    c.ThetaInitial = initial;
    c.ThetaFinal = final_theta;
    c.Tau = tau;
    return c;
  }
};

TEST_F(SizeChangesRunTest, ParameterRefusalsKeepTheDialog) {
  // 1e400 is beyond the range of a double, "2 00" has a space inside and "1,2,3" has two
  // separators. With pairwise differences the smaller of theta final and tau is limited: min(201,
  // 201) = 201 is refused, while min(200, 300) = 200 runs in the next test. Without them each
  // theta is limited to 100000, so 100001 is the first whole number refused.
  struct Case {
    SingleSetDialogChoice choice;
    const char* message;
  } cases[] = {
      {Growth("1e400", "200", "5"), " Invalid Selection "},
      {Growth("2", "2 00", "5"), " Invalid Selection "},
      {Growth("2", "1,2,3", "5"), " Invalid Selection "},
      {Growth("2", "201", "201"), "Invalid Selection \r\n\r\nThe minimum value of (theta final, tau) must be lower than 200"},
      {Growth("2", "0", "5"), "Invalid Selection \r\n\r\nThe value of Theta final must be higher than 0"},
      {Growth("100001", "1", "0.6", false), "Invalid Selection \r\n\r\nThe maximum value of Theta initial must be 100000"},
      {Growth("0", "100001", "0.6", false), "Invalid Selection \r\n\r\nThe maximum value of Theta final must be 100000"},
  };
  for (const Case& c : cases) {
    Open({"AACGTA", "AGCGTA", "ATCGTC"}, 15);
    host_.Clear();
    dialog.clear();
    SingleSetOk(c.choice);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{c.message}) << c.choice.ThetaInitial << " " << c.choice.ThetaFinal;
    EXPECT_EQ(dialog, std::vector<std::string>{"relayout"});
    EXPECT_EQ(AnalysisCode, 15);
    EXPECT_FALSE(host_.Busy());
  }
}

TEST_F(SizeChangesRunTest, CommasAreWrittenBackAndOneSequenceIsRefused) {
  Open({"AACGTA", "AGCGTA", "ATCGTC"}, 15);
  std::vector<std::string> written;
  // The hook copies the texts at the moment they are written back, before the rest of the run can
  // change Form9Choice.
  single_set_dialog_hooks.write_parameters = [&] { written = {Form9Choice.ThetaInitial, Form9Choice.ThetaFinal, Form9Choice.Tau}; };
  SingleSetOk(Growth("1,5", "200", "300"));
  EXPECT_EQ(written, (std::vector<std::string>{"1.5", "200", "300"}));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(OutputKind, 15);
  EXPECT_EQ(SizeChangeThetaInitial, 1.5);

  Open({"AACGTA", "AGCGTA"}, 15);
  // The file's two sequences would meet the minimum, so the refusal has to come from the chosen
  // set, which holds one. Clearing the list makes that set number 1.
  ClearSequenceSets();
  test::AppendSet("one", {1});
  host_.Clear();
  // These parameters pass their own checks, which come first, so the sample check is reached.
  SingleSetDialogChoice c = Growth("2", "200", "5");
  c.DataSet = 1;
  SingleSetOk(c);
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Invalid Selection !\r\n\r\nAt least 2 sequences are needed for the present analysis"});
}

}  // namespace
}  // namespace velmo
