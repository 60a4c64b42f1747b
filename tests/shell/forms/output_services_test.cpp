// Saving and printing what the real output windows hold: the save dialog of the windowing layer,
// the stored bytes of the report and the grid, and a printout to a PDF file read back by
// pdftotext and pdfinfo (poppler-utils).
#include "shell/forms/output_services.hpp"

#include <filesystem>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/clock.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/qt_printer.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_print.hpp"
#include "shell/output_save.hpp"
#include "support/pdf_tools.hpp"

namespace velmo {
namespace {

class Answers final : public ui::DialogAnswers {
 public:
  MsgResult Message(const MessageRequest& r) override {
    messages.push_back(r.text);
    return DefaultResult(r);
  }
  std::optional<std::string> File(const ui::FileDialogRequest& r) override {
    requests.push_back(r);
    return path;
  }
  ui::PrintAnswer Print() override { return {}; }
  std::optional<PageOrientation> PageSetup(PageOrientation) override { return std::nullopt; }
  std::optional<std::string> path;
  std::vector<ui::FileDialogRequest> requests;
  std::vector<std::string> messages;
};

class OutputServicesTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    FixClock({2024, 3, 7, 14, 3, 7});
    InitAnalysisNamesAndPrinterFont();
    ui::InstallDialogAnswers(&answers);
    open_dialog_before_ = shell_hooks.OpenFileDialog;
    save_dialog_before_ = shell_hooks.SaveFileDialog;
    InstallOutputServicesOfWindows();
  }
  void TearDown() override {
    ui::InstallDialogAnswers(nullptr);
    // The main window's dialogs, when the program's forms were installed before, serve the tests
    // that follow.
    shell_hooks.OpenFileDialog = open_dialog_before_;
    shell_hooks.SaveFileDialog = save_dialog_before_;
    ui::TheQtPrinter().SetPdfOutput("");  // the printer as the program starts with it
    UiTest::TearDown();
  }
  // A kind-2 output in the real windows, as the analyses write it.
  void Publish(int rows) {
    AnalysisCode = 2;
    Form5& text = ui::The<Form5>();
    text.Text1.Append("\r\n Input Data File: /data/test.fas\r\n");
    text.Text1.Append(" Total number of sites: 480\r\n");
    Form10& grid = ui::The<Form10>();
    grid.Grid1.SetRows(rows + 1);
    grid.Grid1.SetCols(5);
    const char* head[] = {"Window", "Midpoint", "Pi", "Theta", "S"};
    for (int c = 0; c < 5; ++c) grid.Grid1.SetTextMatrix(0, c, head[c]);
    for (int r = 1; r <= rows; ++r) {
      const std::string cells[] = {std::to_string(r * 2 - 1) + "-" + std::to_string(r * 2 + 2), std::to_string(r * 2),
                                   "0.01234", "0.01000", std::to_string(r)};
      for (int c = 0; c < 5; ++c) grid.Grid1.SetTextMatrix(r, c, cells[c]);
    }
    OutputKind = 2;
    OutputHasGrid = 1;
    AnalysisCode = 0;
  }
  Answers answers;

 private:
  decltype(shell_hooks.OpenFileDialog) open_dialog_before_;
  decltype(shell_hooks.SaveFileDialog) save_dialog_before_;
};

TEST_F(OutputServicesTest, SavedOutputOfTheWindowsMatchesTheGolden) {
  Publish(3);
  answers.path = Path("kind2.out");
  SaveCurrentOutput();
  ASSERT_EQ(answers.requests.size(), 1u);
  EXPECT_TRUE(answers.requests[0].save);
  EXPECT_TRUE(answers.requests[0].ask_overwrite);
  EXPECT_EQ(answers.requests[0].title, "Save Output on File");
  EXPECT_EQ(answers.requests[0].file_name, "*.out");
  EXPECT_EQ(ReadFile(Path("kind2.out")), ReadFile(std::string(VELMO_TEST_DATA_DIR "/output/kind2-saved.out")));
  EXPECT_TRUE(answers.messages.empty());
}

TEST_F(OutputServicesTest, PrintsToAPdfFile) {
  Publish(250);
  ui::TheQtPrinter().SetPdfOutput(Path("out.pdf"));
  answers.messages.clear();
  PrintCurrentOutput();  // the 251-row grid asks; the default answer Yes leaves it out
  ASSERT_EQ(answers.messages.size(), 1u);
  EXPECT_EQ(answers.messages[0].substr(0, 40), "Output too big. There are 250 rows of da");
  PrintFinalResultsOnly = 0;
  ui::TheQtPrinter().SetPdfOutput(Path("all.pdf"));
  OutputHasGrid = 1;
  Publish(150);
  PrintCurrentOutput();
  const std::string text = test::PdfText(Path("all.pdf"));
  // pdftotext writes runs of blanks as it lays the words out, so the words are looked for.
  EXPECT_NE(text.find("Ver. 1.00.0"), std::string::npos) << text.substr(0, 300);
  EXPECT_NE(text.find("07 - March - 2024"), std::string::npos);
  EXPECT_NE(text.find("299-302"), std::string::npos);
  EXPECT_GT(test::PdfPageCount(Path("all.pdf")), 1);  // 150 rows do not fit one page
}

// A PDF file takes the chosen file's place only once its document is complete: a cancelled
// document leaves the old file as it was, and no temporary file is left beside it.
TEST_F(OutputServicesTest, APdfReplacesTheChosenFileOnlyWhenComplete) {
  const std::string pdf = Path("kept.pdf");
  WriteWholeFile(pdf, "old");
  ui::QtPrinter& printer = ui::TheQtPrinter();
  printer.SetPdfOutput(pdf);
  printer.PrintLine("cancelled");
  printer.KillDoc();
  EXPECT_EQ(ReadWholeFile(pdf), "old");
  printer.PrintLine("printed");
  printer.EndDoc();
  EXPECT_NE(test::PdfText(pdf).find("printed"), std::string::npos);
  for (const auto& e : std::filesystem::directory_iterator(std::filesystem::path(pdf).parent_path()))
    EXPECT_EQ(e.path().filename().string().rfind(".kept.pdf.", 0), std::string::npos) << e.path();
}

}  // namespace
}  // namespace velmo
