// The run steps of Linkage Disequilibrium and Recombination: what a failed run leaves (one
// message, nothing published, the chosen table file as it was) and what a published one sets.
#include <filesystem>

#include "analyses/ld/linkage.hpp"
#include "dialogs_fixture.hpp"
#include "platform/output_file.hpp"
#include "platform/text_file.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_hooks.hpp"

namespace velmo {
namespace {

// n sequences whose sites all enter (two nucleotides each, the tables differing from site to site).
std::vector<std::string> EnteringSites(int sites, int n = 10) {
  std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(sites), 'A'));
  for (int s = 0; s < sites; ++s)
    for (int q = 1; q < n; ++q)
      if (q == 1 + s % (n - 1) || ((q + 2) * (s + 5)) % 4 == 0) rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = 'G';
  return rows;
}

class LdRunTest : public test::DialogsTest {
 protected:
  void SetUp() override {
    DialogsTest::SetUp();
    dir_ = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "ld_run" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    shell_hooks.SaveFileDialog = [this](const FileDialogRequest&, std::string& path) {
      path = Table();
      return true;
    };
  }
  void TearDown() override {
    shell_hooks.SaveFileDialog = nullptr;
    DialogsTest::TearDown();
  }
  [[nodiscard]] std::string Table() const { return (dir_ / "pairs.out").string(); }
  // A Fisher routine that fails at its third table, as the statistics library does.
  void FailFisherAtTheThirdTable() {
    ld_hooks.fisher = [this](std::int32_t, std::int32_t, std::int32_t, std::int32_t, double&) {
      if (++fisher_calls_ == 3) {
        MsgBox("Error computing Fisher Exact test", MsgButtons::OK, MsgIcon::Exclamation);
        AnalysisFailed = 1;
      }
      return 0.5f;
    };
  }
  void ExpectNothingPublished() const {
    EXPECT_EQ(AnalysisFailed, 1);
    EXPECT_EQ(OutputKind, 0);
    EXPECT_FALSE(MainMenu().Enabled("salvar"));  // state 53 would have logged the run
    EXPECT_EQ(result_output().Text(), "");
    EXPECT_EQ(result_output().Grid(), nullptr);
    EXPECT_FALSE(host_.Busy());
    EXPECT_EQ(OpenOutputWindowCount, 0);
  }
  static SingleSetDialogChoice Fisher() {
    SingleSetDialogChoice c = Choice("1", "");
    c.ToSite = std::to_string(NumSites);
    c.VarianceOfPi = 1;
    c.FirstOption = 0;
    return c;
  }
  std::filesystem::path dir_;
  int fisher_calls_ = 0;
};

TEST_F(LdRunTest, AFisherFailureInTheGridPublishesNothing) {
  Open(EnteringSites(6), 4);
  FailFisherAtTheThirdTable();
  SingleSetOk(Fisher());
  EXPECT_EQ(MessageTexts(), std::vector<std::string>{"Error computing Fisher Exact test"});
  ExpectNothingPublished();
}

TEST_F(LdRunTest, AFailedTableFileLeavesTheChosenFileAsItWas) {
  for (const bool write_failure : {false, true}) {
    WriteWholeFile(Table(), "kept");
    Open(EnteringSites(182), 4);
    host_.Clear();
    AnalysisFailed = 0;  // as the dialog's loading sets it
    host_.QueueAnswer(MsgResult::Yes);
    if (write_failure)
      FailOutputWritesAfter(200000);  // a full disk in the middle of the rows
    else
      FailFisherAtTheThirdTable();
    SingleSetOk(Fisher());
    FailOutputWritesAfter(-1);
    ld_hooks = {};
    const std::vector<std::string> texts = MessageTexts();
    ASSERT_EQ(texts.size(), 2u) << write_failure << ": " << (texts.empty() ? "" : texts.back());  // the question, then the failure
    EXPECT_EQ(texts[1], write_failure ? "Can't save the output on file: " + Table() : "Error computing Fisher Exact test");
    ExpectNothingPublished();
    EXPECT_EQ(ReadWholeFile(Table()), "kept") << write_failure;
    EXPECT_FALSE(IsPathHeldOpen(Table()));
  }
}

TEST_F(LdRunTest, APublishedRunStoresItsOptionsAndCompletesTheFile) {
  Open(EnteringSites(182), 4);
  host_.QueueAnswer(MsgResult::Yes);
  SingleSetDialogChoice c = Fisher();
  c.MissingData = 1;
  SingleSetOk(c);
  EXPECT_EQ(AnalysisOptionA, 3);
  EXPECT_EQ(AnalysisOptionB, 0);
  EXPECT_EQ(OutputKind, 4);
  EXPECT_EQ(OutputHasGrid, 1);  // as after every run that found pairs
  EXPECT_TRUE(MainMenu().Enabled("salvar"));
  EXPECT_FALSE(IsPathHeldOpen(Table()));
  const std::string file = ReadWholeFile(Table());
  const std::string text = result_output().Text();
  // The file ends with an empty line, the significance block and the report of the text window.
  const std::string report = text.substr(text.find(" Value of ZnS"));
  EXPECT_EQ(file.substr(file.size() - report.size() - 2), report + "\r\n");
  EXPECT_NE(file.find("\r\n\r\n\r\n Number of significant pairwise comparisons by Fisher"), std::string::npos);
  EXPECT_EQ(result_output().Grid(), nullptr);
  EXPECT_EQ(dynamic_cast<MemoryResultOutput&>(result_output()).grid_fronts, 0);
}

TEST_F(LdRunTest, RecombinationFailureClosesTheOutput) {
  Open({"AAAA", "AAAA", "AAAA"}, 7);
  SingleSetDialogChoice c = Choice("1", "4");
  SingleSetOk(c);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
  ExpectNothingPublished();
}

}  // namespace
}  // namespace velmo
