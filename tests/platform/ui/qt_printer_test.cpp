// The printer's PDF files under write failures (a file-size limit stands for a full disk) and
// when a document is given up.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/printer.hpp"
#include "platform/ui/qt_printer.hpp"
#include "support/file_size_limit.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

std::vector<std::string> Entries(const std::filesystem::path& dir) {
  std::vector<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename().string());
  return names;
}

class QtPrinterTest : public testing::UiTest {
 protected:
  void TearDown() override {
    TheQtPrinter().SetPdfOutput("");
    UiTest::TearDown();
  }
  // Three pages of numbered lines.
  static void PrintPages(Printer& p) {
    for (int page = 0; page < 3; ++page) {
      if (page > 0) p.NewPage();
      for (int i = 0; i < 40; ++i) p.PrintLine(" Page " + std::to_string(page + 1) + " line " + std::to_string(i));
    }
  }
  // The three pages printed whole to the file; its bytes.
  [[nodiscard]] std::string PrintedFile(const std::string& name) const {
    TheQtPrinter().SetPdfOutput(Path(name));
    PrintPages(TheQtPrinter());
    TheQtPrinter().EndDoc();
    return ReadFile(Path(name));
  }
};

// The end of a document that could not be written whole raises; the old file is as it was, nothing
// is left beside it, and the printer prints the next document.
TEST_F(QtPrinterTest, APdfWhoseWritesFailKeepsTheOldFile) {
  QtPrinter& p = TheQtPrinter();
  const std::string old = PrintedFile("old.pdf");
  constexpr rlim_t kLimit = 4096;
  ASSERT_GT(old.size(), kLimit);
  ASSERT_EQ(old.substr(0, 5), "%PDF-");
  {
    const test::FileSizeLimit limit(kLimit);
    p.SetPdfOutput(Path("old.pdf"));
    bool raised = false;
    try {
      PrintPages(p);
      p.EndDoc();
    } catch (const std::exception&) {
      raised = true;
      p.KillDoc();
    }
    EXPECT_TRUE(raised);
  }
  EXPECT_TRUE(ReadFile(Path("old.pdf")) == old) << "the old file changed";
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"old.pdf"});
  EXPECT_EQ(PrintedFile("next.pdf").substr(0, 5), "%PDF-");
}

// A document given up before its end leaves neither the old file changed nor a file beside it.
TEST_F(QtPrinterTest, AKilledPdfLeavesNothingBesideTheFile) {
  QtPrinter& p = TheQtPrinter();
  const std::string old = PrintedFile("old.pdf");
  p.SetPdfOutput(Path("old.pdf"));
  PrintPages(p);
  // Where the file system has unnamed files the document being written has no name at all, so
  // that even a killed program leaves nothing beside the file.
  const int unnamed = ::open(dir_.c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
  if (unnamed >= 0) {
    ::close(unnamed);
    EXPECT_EQ(Entries(dir_), std::vector<std::string>{"old.pdf"});
  }
  p.KillDoc();
  EXPECT_TRUE(ReadFile(Path("old.pdf")) == old) << "the old file changed";
  EXPECT_EQ(Entries(dir_), std::vector<std::string>{"old.pdf"});
}

}  // namespace
}  // namespace velmo::ui
