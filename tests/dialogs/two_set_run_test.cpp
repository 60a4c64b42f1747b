// The OK road of the two-set options dialog: the refusals in their order, the HKA regions and
// question, a code without its run procedure, a box that breaks its key filter's rule, a failure after the
// reset, what each code stores and how many output windows it counts.
#include "dialogs/two_set_run.hpp"

#include "data/analysed_sets.hpp"
#include "dialogs_fixture.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

using test::AppendSet;

const std::string kInvalid = std::string("Invalid Selection \r\n\r\n");

class TwoSetRunTest : public test::DialogsTest {
 protected:
  void SetUp() override {
    test::DialogsTest::SetUp();
    for (std::int16_t code : kCodes) {
      const TwoSetRunProcedure* run = TwoSetRunFor(code);
      saved_.push_back(run ? *run : TwoSetRunProcedure{});
    }
  }
  void TearDown() override {
    for (std::size_t i = 0; i < saved_.size(); ++i) RegisterTwoSetRun(kCodes[i], saved_[i]);
    test::DialogsTest::TearDown();
  }
  // `sites` sites, two sets of three sequences, the dialog of `code`.
  void OpenSites(std::int32_t sites, std::int16_t code) {
    Open(std::vector<std::string>(6, std::string(static_cast<std::size_t>(sites), 'A')), code);
    AppendSet("one", {1, 2, 3});
    AppendSet("two", {4, 5, 6});
  }
  static TwoSetDialogChoice Region(const std::string& from, const std::string& to) {
    TwoSetDialogChoice c;
    c.From1 = from;
    c.To1 = to;
    c.WindowLength = "10";
    c.StepSize = '5';
    c.Set2 = 1;
    return c;
  }
  static TwoSetDialogChoice Window(const std::string& from, const std::string& to, const std::string& length,
                                   const std::string& step) {
    TwoSetDialogChoice c = Region(from, to);
    c.SlidingWindow = 1;
    c.WindowLength = length;
    c.StepSize = step;
    return c;
  }
  static constexpr std::int16_t kCodes[] = {1003, 1006, 1009, 1012, 1014, 1016, 1017, 1018};
  std::vector<TwoSetRunProcedure> saved_;
  // A run procedure that records that it ran.
  void RegisterRecordingRun(std::int16_t code, std::function<void()> body = {}) {
    RegisterTwoSetRun(code, [this, body] {
      dialog.push_back("run");
      if (body) body();
    });
  }
};

// The one-region checks in their order: each case gives its refusal, or none.
TEST_F(TwoSetRunTest, OneRegionRefusalsInTheirOrder) {
  OpenSites(100, 1006);
  RegisterRecordingRun(1006);
  struct Case {
    TwoSetDialogChoice choice;
    const char* reason;  // nullptr: accepted
  };
  const Case cases[] = {
      {Region("", "100"), "Missing data"},
      {Region("1", ""), "Missing data"},
      {Region("500", "100"), "Invalid range"},
      {Region("0", "10"), "Invalid range"},
      {Region("1", "101"), "Invalid range"},
      {Region("1", "100"), nullptr},
      {Window("1", "100", "", "5"), "Missing data"},
      {Window("1", "100", "10", ""), "Missing data"},
      {Window("1", "100", "0", "5"), "Invalid sliding window range"},
      {Window("1", "100", "10", "0"), "Invalid sliding window range"},
      {Window("1", "100", "10", "20"), "Invalid sliding window range"},
      {Window("1", "20", "30", "5"), "Invalid sliding window range"},
      {Window("1", "100", "101", "5"), "Invalid sliding window range"},
      {Window("500", "100", "0", "0"), "Invalid range"},  // the region is checked first
      {Window("1", "100", "10", "10"), nullptr},
  };
  for (const Case& c : cases) {
    host_.Clear();
    dialog.clear();
    TwoSetOk(c.choice);
    const auto texts = MessageTexts();
    if (c.reason == nullptr) {
      EXPECT_TRUE(texts.empty()) << c.choice.From1 << "-" << c.choice.To1;
      EXPECT_EQ(dialog, std::vector<std::string>{"run"});
    } else {
      EXPECT_EQ(texts, std::vector<std::string>{kInvalid + c.reason}) << c.choice.From1 << "-" << c.choice.To1;
      EXPECT_EQ(dialog, std::vector<std::string>{"relayout"});
      EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
    }
    EXPECT_EQ(InputRejected, 0);
  }
  // A refused region is stored as typed, so the next layout shows it again.
  TwoSetOk(Region("500", "100"));
  EXPECT_EQ(RegionStart, 500);
  EXPECT_EQ(RegionEnd, 100);
}

TEST_F(TwoSetRunTest, TooManyWindows) {
  OpenSites(16350, 1003);
  const std::string too_many =
      kInvalid + "There are too many windows to analyze. Try to increase the step size (Sliding window).";
  TwoSetOk(Window("1", "16350", "1", "1"));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{too_many});
  host_.Clear();
  dialog.clear();
  RegisterRecordingRun(1003);
  TwoSetOk(Window("1", "16349", "1", "1"));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(dialog, std::vector<std::string>{"run"});
}

TEST_F(TwoSetRunTest, HkaRegionsShowEveryRefusal) {
  OpenSites(100, 1009);
  RegisterRecordingRun(1009);
  struct Case {
    const char *from1, *to1, *from2, *to2;
    std::vector<std::string> reasons;
  };
  const Case cases[] = {
      {"1", "50", "50", "100", {"Invalid selected regions"}},
      {"10", "5", "51", "200", {"Invalid selected regions", "Invalid range"}},
      {"", "50", "51", "", {"Missing data", "Missing data"}},
      {"0", "50", "51", "100", {"Invalid range"}},
      {"1", "0", "1", "1", {"Invalid selected regions"}},
      {"1", "50", "51", "100", {}},
  };
  for (const Case& c : cases) {
    host_.Clear();
    dialog.clear();
    TwoSetDialogChoice choice = Region(c.from1, c.to1);
    choice.From2 = c.from2;
    choice.To2 = c.to2;
    choice.Option = 1;
    TwoSetOk(choice);
    std::vector<std::string> expected;
    for (const auto& r : c.reasons) expected.push_back(kInvalid + r);
    if (c.reasons.empty()) {
      EXPECT_TRUE(MessageTexts().empty());
      EXPECT_EQ(dialog, std::vector<std::string>{"run"});
      EXPECT_EQ(Form11bChoice.HkaTo[1], 100);
    } else {
      EXPECT_EQ(MessageTexts(), expected) << c.from1;
      EXPECT_EQ(dialog, std::vector<std::string>{"relayout"});
    }
  }
  // The regions are not stored as the one region.
  EXPECT_EQ(RegionStart, 0);
}

TEST_F(TwoSetRunTest, HkaQuestionWithoutCodingRegions) {
  OpenSites(100, 1009);
  TwoSetDialogChoice c = Region("1", "50");
  c.From2 = "51";
  c.To2 = "100";
  c.Option = 2;
  RegisterRecordingRun(1009);
  host_.QueueAnswer(MsgResult::Cancel);
  TwoSetOk(c);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "No Protein Coding region defined. All sites will be considered as noncoding positions.");
  EXPECT_EQ(host_.Messages()[0].buttons, MsgButtons::OKCancel);
  EXPECT_TRUE(dialog.empty());  // Cancel: nothing else happens
  host_.Clear();
  host_.QueueAnswer(MsgResult::OK);
  TwoSetOk(c);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(dialog, std::vector<std::string>{"run"});
}

// In a program without a code's analysis, OK closes the dialog before the reset, as Cancel does:
// no message, an earlier run's output stays open, busy untouched.
TEST_F(TwoSetRunTest, ACodeWithoutItsRunClosesTheDialogAndKeepsTheEarlierOutput) {
  OpenSites(100, 1006);
  RegisterTwoSetRun(1006, {});
  result_output().SetText("earlier report");
  OpenOutputWindowCount = 1;
  TwoSetOk(Region("1", "100"));
  EXPECT_TRUE(MessageTexts().empty());
  EXPECT_EQ(result_output().Text(), "earlier report");
  EXPECT_EQ(OpenOutputWindowCount, 1);
  for (const auto& e : host_.events) EXPECT_NE(e.kind, HostEvent::Busy);
  EXPECT_EQ(dialog, std::vector<std::string>{"unload"});
}

// A pasted text that the key filter would not have let through: the message, and the dialog stays
// open as it was (no layout).
TEST_F(TwoSetRunTest, PastedTextIsRefusedBeforeTheReset) {
  OpenSites(100, 1003);
  RegisterRecordingRun(1003);
  result_output().SetText("earlier report");
  for (const TwoSetDialogChoice& c : {Region("1a", "100"), Region("1", "-5"), Region(" 1", "100"),
                                      Window("1", "100", "1e1", "5")}) {
    host_.Clear();
    dialog.clear();
    TwoSetOk(c);
    EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error Computing DNA Divergence Between Populations.  DB = 11b\r"});
    EXPECT_TRUE(dialog.empty());
    EXPECT_EQ(InputRejected, 0);
  }
  EXPECT_EQ(result_output().Text(), "earlier report");
}

// From the reset on, a failure is a failed run: message, AnalysisFailed, windows closed, busy off,
// the dialog unloaded.
TEST_F(TwoSetRunTest, FailureInARunProcedureEndsTheRun) {
  OpenSites(100, 1003);
  RegisterRecordingRun(1003, [] {
    AppendOutputText("half a report");
    RaiseError(kErrSubscript);
  });
  TwoSetOk(Region("1", "100"));
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error Computing DNA Divergence Between Populations.  DB = 11b\r"});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(result_output().Text(), "");
  EXPECT_FALSE(host_.Busy());
  EXPECT_EQ(dialog, (std::vector<std::string>{"run", "unload"}));
}

TEST_F(TwoSetRunTest, ResetThenPendingValuesThenRun) {
  OpenSites(100, 1016);
  AnalysisOptionA = 7;
  std::vector<int> seen;
  RegisterRecordingRun(1016, [&] {
    seen = {AnalysisOptionA, AnalysisOptionB, AnalysisSubMode, host_.Busy() ? 1 : 0};
  });
  TwoSetDialogChoice c = Region("1", "100");
  c.Set2Enabled = false;
  TwoSetOk(c);
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
}

// The data-model table of every code as one function of the record.
TEST_F(TwoSetRunTest, StoredOptionsOfEveryCode) {
  TwoSetDialogChoice c;
  c.Set1 = 2;
  c.Set2 = 0;
  const auto stored = [&](std::int16_t code) {
    const TwoSetStoredOptions s = TwoSetStoredOptionsFor(code, c);
    return std::vector<int>{s.chosen_set1, s.chosen_set2, s.option_a, s.option_b, s.sub_mode,
                            s.use_segregating_sites, s.hka_locus_count, s.output_has_grid};
  };
  using V = std::vector<int>;
  EXPECT_EQ(stored(1003), (V{3, 1, 0, 0, 0, -1, -1, -1}));
  c.Variances = 1;
  c.SlidingWindow = 1;
  EXPECT_EQ(stored(1003), (V{3, 1, 0, 1, 1, -1, -1, -1}));
  EXPECT_EQ(stored(1006), (V{3, 1, 0, 0, 1, -1, -1, -1}));
  EXPECT_EQ(stored(1012), (V{3, 1, 0, 0, 1, 0, -1, -1}));
  c.Option = 2;
  EXPECT_EQ(stored(1012), (V{3, 1, 0, 0, 1, 1, -1, -1}));
  EXPECT_EQ(stored(1009), (V{3, 1, 1, 0, 0, -1, 2, -1}));
  EXPECT_EQ(stored(1018), (V{3, 1, 1, 0, 0, -1, -1, 1}));
  EXPECT_EQ(stored(1014), (V{3, 1, 1411, 0, 0, -1, -1, -1}));
  c.Option = 3;
  EXPECT_EQ(stored(1009), (V{3, 1, 2, 0, 0, -1, 2, -1}));
  c.Option = 1;
  EXPECT_EQ(stored(1009), (V{3, 1, 0, 0, 0, -1, 2, -1}));
  EXPECT_EQ(stored(1014), (V{3, 1, 1421, 0, 0, -1, -1, -1}));
  // 1016: the sites options by button, the grid with the window; set 2 only while its list is on.
  const int sub_modes[] = {2, 0, 1, 3, 4, 5};
  for (int o = 1; o <= 6; ++o) {
    c.Option = static_cast<std::int16_t>(o);
    EXPECT_EQ(stored(1016), (V{3, 1, 0, 0, sub_modes[o - 1], -1, -1, 1})) << o;
  }
  c.Set2Enabled = false;
  c.SlidingWindow = 0;
  EXPECT_EQ(stored(1016), (V{3, -1, 0, 1, 5, -1, -1, -1}));
  EXPECT_EQ(stored(1017), (V{3, -1, 0, 1, 0, -1, -1, 1}));
}

TEST_F(TwoSetRunTest, OutputWindowCountsPerCode) {
  struct Case {
    std::int16_t code, sub_mode, has_grid, aux;
    int windows;
  };
  const Case cases[] = {{1003, 0, 0, 0, 1}, {1003, 1, 0, 0, 2}, {1012, 1, 0, 0, 2}, {1006, 0, 1, 0, 2},
                        {1016, 0, 0, 0, 1}, {1009, 0, 0, 0, 2}, {1009, 0, 0, 1, 1}, {1014, 0, 0, 0, 1},
                        {1017, 0, 0, 0, 3}, {1018, 0, 0, 0, 2}};
  for (const Case& c : cases) {
    AnalysisCode = c.code;
    AnalysisSubMode = c.sub_mode;
    OutputHasGrid = c.has_grid;
    AuxResultCount = c.aux;
    TrackOutputWindows(0);
    EXPECT_EQ(OpenOutputWindowCount, c.windows) << c.code;
  }
}

}  // namespace
}  // namespace velmo
