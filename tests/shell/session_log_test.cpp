/*
 * Drives the session log from opening to closing and checks its bytes on disk, the messages, the
 * two menu items and the pair OutputLogActive and OutputLogFileNumber, which are set and cleared
 * together. Queued dialog answers stand in for the user. An open log then receives outputs through
 * AppendOutputToSessionLog and tool reports through LogDialogResult, both given the current file
 * number. It ends either by CloseSessionLog, which adds a closing line, or by a failed write,
 * which closes it without one.
 */
#include "shell/session_log.hpp"

#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/output_file.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"
#include "shell/output_save.hpp"
#include "shell/tool_reports.hpp"
#include "support/output_fixture.hpp"

namespace velmo {
namespace {

class SessionLogTest : public test::OutputFixture {
 protected:
  // The path and the OK must be queued before the call, because OpenSessionLog asks for the file
  // and shows its message while it runs.
  void Open(const std::string& name = "session.out") {
    hooks.QueueSavePath(Path(name));
    recording_host.QueueAnswer(MsgResult::OK);
    OpenSessionLog();
  }
  // A closed log shows in both menu items: the captions lose the file name, sending can be chosen
  // again and closing cannot.
  void ExpectClosedMenus() {
    EXPECT_EQ(hooks.menu["MenuSendAllOutput"].caption, "Send &All Output to File...");
    EXPECT_TRUE(hooks.menu["MenuSendAllOutput"].enabled);
    EXPECT_EQ(hooks.menu["MenuCloseOutput"].caption, "Close &Output File");
    EXPECT_FALSE(hooks.menu["MenuCloseOutput"].enabled);
  }
};

TEST_F(SessionLogTest, ALogOfOutputsAndToolReportsMatchesGolden) {
  Open();
  ASSERT_EQ(OutputLogActive, 1);
  // 0 stands for no log file, so an open log needs another number.
  ASSERT_NE(OutputLogFileNumber, 0);
  const auto messages = recording_host.Messages();
  ASSERT_EQ(messages.size(), 1u);
  EXPECT_EQ(messages[0].text, "All Output (except graphs) will be saved on file: \r\n" + Path("session.out"));
  EXPECT_EQ(hooks.asked[0].title, "Save All Output on File");
  EXPECT_EQ(hooks.menu["MenuSendAllOutput"].caption, "Send All Output to File: session.out");
  EXPECT_FALSE(hooks.menu["MenuSendAllOutput"].enabled);
  EXPECT_EQ(hooks.menu["MenuCloseOutput"].caption, "Close &Output File: session.out");
  EXPECT_TRUE(hooks.menu["MenuCloseOutput"].enabled);
  // The banner is on disk at once.
  EXPECT_EQ(ReadWholeFile(Path("session.out")).substr(0, 7), " Velmo ");

  PublishKind2(2);
  // The log takes whatever output is current at the call, so each output has to be set up before
  // its append.
  AppendOutputToSessionLog(OutputLogFileNumber);
  // A VOV Aveziz output carries its block after the title block, with CR LF.
  OutputKind = 18;
  // Text and result grid are set by hand here instead of being published, so the append must take
  // both from the window state.
  windows.text = "\r\n report\r\n";
  windows.result.emplace(3, 3);
  windows.result->SetRow(1, {"1", "12", "Polymorphic"});
  windows.result->SetRow(2, {"2", "40", "Fixed Difference"});
  windows.result->tag = "2";
  DataFileShortName = "/data/test.fas";
  AppendOutputToSessionLog(OutputLogFileNumber);
  // A tool report.
  AnalysisCode = 40;
  ReportText = " Chi-square: 1.234\r\n P = 0.27";
  LogDialogResult(OutputLogFileNumber);
  // Logging a report must not leave the busy state on.
  EXPECT_FALSE(recording_host.Busy());
  CloseSessionLog();
  EXPECT_EQ(OutputLogActive, 0);
  EXPECT_EQ(OutputLogFileNumber, 0);
  ExpectClosedMenus();
  // The comparison comes after the close, so it covers the closing line too, and the order of the
  // two outputs and the report counts.
  ExpectGolden("session.out", ReadWholeFile(Path("session.out")));
}

TEST_F(SessionLogTest, ClosingAnEmptyLogWritesTheClosingLine) {
  Open();
  CloseSessionLog();
  const std::string log = ReadWholeFile(Path("session.out"));
  // The closing line is 59 characters long, with its leading blank and CR LF, so the cut takes
  // exactly the end of the log. The expected time is a constant and relies on a fixed clock.
  EXPECT_EQ(log.substr(log.size() - 59), " Velmo Session Terminated on  07 - March - 2024  14:03:07\r\n");
  // Closing must also release the path, not just clear the state.
  EXPECT_FALSE(IsPathHeldOpen(Path("session.out")));
}

// A refused open gives one message naming the path and leaves both state variables at 0, as if no
// log had been asked for.
TEST_F(SessionLogTest, FailedOpensStayClosed) {
  std::filesystem::create_directories(dir_ / "folder");
  WriteWholeFile(Path("readonly.out"), "x");
  std::filesystem::permissions(Path("readonly.out"), std::filesystem::perms::owner_read);
  struct Case {
    std::string path;
    const char* reason;
  } cases[] = {{Path("readonly.out"), "File already used ?"}, {Path("folder"), "Is it a Read-Only File ?"}};
  for (const auto& c : cases) {
    // Dropping the previous round's record keeps the count of one message valid for each case.
    recording_host.Clear();
    hooks.QueueSavePath(c.path);
    OpenSessionLog();
    const auto m = recording_host.Messages();
    ASSERT_EQ(m.size(), 1u);
    EXPECT_EQ(m[0].text, "Can't save the output on the file: " + c.path + "\r\n" + c.reason +
                             "\r\n\r\nVelmo will not send the output to any file.");
    EXPECT_EQ(OutputLogActive, 0);
    EXPECT_EQ(OutputLogFileNumber, 0);
  }
  // Cancel is silent.
  recording_host.Clear();
  // No path is queued this time, which acts as a cancelled dialog.
  OpenSessionLog();
  EXPECT_TRUE(recording_host.events.empty());
  EXPECT_EQ(OutputLogActive, 0);
}

// A write failure after the banner is the log's own: one warning, the log closed without a
// closing line, the menus restored, and the output still savable.
TEST_F(SessionLogTest, AWriteFailureClosesTheLogAndKeepsTheOutput) {
  Open();
  const std::string banner = ReadWholeFile(Path("session.out"));
  PublishKind2(40);
  // The message from opening is dropped, so the single one counted below is the failure warning.
  recording_host.Clear();
  // The limit is set after Open, so the banner gets through and the failure falls on the append.
  FailOutputWritesAfter(300);
  AppendOutputToSessionLog(OutputLogFileNumber);
  // -1 lifts the limit. Left in place, it could also break the save to after.out further down.
  FailOutputWritesAfter(-1);
  const auto m = recording_host.Messages();
  ASSERT_EQ(m.size(), 1u);
  EXPECT_EQ(m[0].text, "Can't save the output on the file: " + Path("session.out") +
                           "\r\n\r\nVelmo will not send the output to any file.");
  EXPECT_EQ(m[0].title, "Velmo");
  EXPECT_EQ(m[0].icon, MsgIcon::Exclamation);
  EXPECT_EQ(OutputLogActive, 0);
  EXPECT_EQ(OutputLogFileNumber, 0);
  ExpectClosedMenus();
  EXPECT_FALSE(recording_host.Busy());
  // The log ends where the write failed; no closing line is attempted afterwards.
  EXPECT_EQ(ReadWholeFile(Path("session.out")).find("Terminated"), std::string::npos);
  // The output is still shown and savable.
  EXPECT_EQ(TextOutputOpen, 1);
  hooks.QueueSavePath(Path("after.out"));
  SaveCurrentOutput();
  // The save goes to a path of its own, so it shows that the failure hurt only the log and not the
  // output.
  EXPECT_TRUE(FileExists(Path("after.out")));
  // A tool report after the failure is not logged: the log is closed.
  EXPECT_EQ(OutputLogActive, 0);
}

TEST_F(SessionLogTest, AToolReportWriteFailureAlsoClosesTheLog) {
  Open();
  AnalysisCode = 41;
  // 2000 characters are far more than the limit of 100 set below, so the report cannot be written
  // whole.
  ReportText = std::string(2000, 'x');
  recording_host.Clear();
  FailOutputWritesAfter(100);
  LogDialogResult(OutputLogFileNumber);
  FailOutputWritesAfter(-1);
  EXPECT_EQ(recording_host.Messages().size(), 1u);
  EXPECT_EQ(OutputLogActive, 0);
}

}  // namespace
}  // namespace velmo
