// The open road end to end on fixture files (without windows), the failure paths, Close, Exit,
// and the safe writing of Export and Update NEXUS.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <new>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/paths.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/data_file_commands.hpp"
#include "shell/data_information.hpp"
#include "shell/dialog_table.hpp"
#include "shell/menu_model.hpp"
#include "shell/open_road.hpp"
#include "shell/recent_files.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;
std::string Fixture(const std::string& name) { return std::string(VELMO_TEST_DATA_DIR) + "/shell/" + name; }

// Runs menu commands against recorded windows and messages. Everything global that a test may
// replace (steps, writers, dialog hooks, configuration folder) is saved or redirected in SetUp and
// put back in TearDown, so that the tests do not depend on their order.
class OpenRoadTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id and test name keep parallel runs apart. The folder also becomes the
    // configuration folder, so the recent list written here never touches the user's own.
    dir_ = fs::temp_directory_path() / ("velmo-open-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("VELMO_CONFIG_DIR", dir_.c_str(), 1);
    ResetProgramState();
    // A copy is kept because some tests overwrite single steps with failing ones; TearDown assigns
    // the whole set back.
    saved_steps_ = open_road_steps();
    // The program's writers are set aside: these tests register their own.
    for (std::int16_t f = 0; f < 5; ++f) saved_writers_[f] = RegisteredDataFileWriter(f);
    UnregisterDataFileWriters();
    fConsultaCFA();
    // Each showing of the dialog appends its rows, so the size of info_shown tells how many times
    // Data Information came up and back() holds the latest rows.
    RegisterDialog("Form1", [this] { info_shown.push_back(DataInformationShown); });
    // An empty next_path plays the user pressing Cancel: the hook returns false and leaves path
    // untouched.
    shell_hooks.OpenFileDialog = [this](const FileDialogRequest& r, std::string& path) {
      dialog_titles.push_back(r.title);
      if (next_path.empty()) return false;
      path = next_path;
      return true;
    };
  }
  void TearDown() override {
    open_road_steps() = saved_steps_;
    UnregisterDialog("Form1");
    // Writers registered by the test go first, then the five saved ones return to their own format
    // numbers.
    UnregisterDataFileWriters();
    for (std::int16_t f = 0; f < 5; ++f) RegisterDataFileWriter(f, saved_writers_[f]);
    // The hooks capture this or locals of the test, so they must be dropped before the fixture is
    // destroyed.
    shell_hooks = {};
    ::unsetenv("VELMO_CONFIG_DIR");
    fs::remove_all(dir_);
    ResetProgramState();
  }
  // File > Open with the given path chosen in the dialog.
  void Open(const std::string& path) {
    next_path = path;
    RunCommand("leer");
  }
  // From a fresh program state, File > Open of a fixture.
  void OpenAfresh(const std::string& fixture) {
    // Resetting the program state does not touch the fixture's own records, so the shown rows and
    // messages are cleared separately. dialog_titles is left to grow, which is why a test can
    // still look at its first entry.
    ResetProgramState();
    fConsultaCFA();
    info_shown.clear();
    host.Clear();
    Open(Fixture(fixture));
  }
  // Takes the value column of the latest rows, in display order; the result is empty if the dialog
  // was never shown.
  std::vector<std::string> Values() const {
    std::vector<std::string> v;
    if (!info_shown.empty())
      for (const auto& row : info_shown.back()) v.push_back(row.second);
    return v;
  }
  // The state shared by start-up, Close and every failed open: Open is enabled, Close and the
  // analysis menu are disabled, the host is idle and the caption carries no file name. A new
  // failure path should end here too.
  void ExpectNoFileOpen() const {
    EXPECT_EQ(OpenDataFileCount, 0);
    EXPECT_TRUE(MainMenu().Enabled("leer"));
    EXPECT_FALSE(MainMenu().Enabled("del"));
    EXPECT_FALSE(MainMenu().Enabled("MenuDnaPol"));
    EXPECT_FALSE(host.Busy());
    EXPECT_EQ(host.StatusText(), "");
    EXPECT_EQ(MainMenu().Panel("Caption"), "Velmoscope");
  }
  fs::path dir_;
  OpenRoadSteps saved_steps_;
  DataFileWriterFn saved_writers_[5];
  RecordingHost host;
  RecordingWindows windows;
  std::string next_path;
  std::vector<std::string> dialog_titles;
  std::vector<std::vector<DataInformationRow>> info_shown;
};

TEST_F(OpenRoadTest, EachFormatOpensAndEndsWithDataInformation) {
  // Values follow the order of the Data Information rows, starting with sites and sequences. Rows
  // that do not apply show "---".
  struct Case {
    const char* file;
    std::vector<std::string> values;
  } cases[] = {
      {"four.fas", {"10", "4", "4", "FASTA", "Sequential", "DNA", "Diploid", "Autosome", "No", "Nuclear Universal",
                    "None", "No", "---", "No", "---"}},
      {"lf.fas", {"10", "4", "4", "FASTA", "Sequential", "DNA", "Diploid", "Autosome", "No", "Nuclear Universal",
                  "None", "No", "---", "No", "---"}},
      {"empty_first.fas", {"10", "4", "4", "FASTA", "Sequential", "DNA", "Diploid", "Autosome", "No",
                           "Nuclear Universal", "None", "No", "---", "No", "---"}},
      {"four.pir", {"10", "4", "4", "NBRF/PIR", "Sequential", "DNA", "Diploid", "Autosome", "No",
                    "Nuclear Universal", "None", "No", "---", "No", "---"}},
      {"four_seq.phy", {"10", "4", "4", "PHYLIP", "Sequential", "DNA", "Diploid", "Autosome", "No",
                        "Nuclear Universal", "None", "No", "---", "No", "---"}},
      {"four_int.phy", {"60", "4", "4", "PHYLIP", "Interleaved (Block = 50)", "DNA", "Diploid", "Autosome", "No",
                        "Nuclear Universal", "None", "No", "---", "No", "---"}},
  };
  for (const auto& c : cases) {
    OpenAfresh(c.file);
    ASSERT_EQ(info_shown.size(), 1u) << c.file << (host.Messages().empty() ? "" : host.Messages()[0].text);
    EXPECT_EQ(Values(), c.values) << c.file;
    EXPECT_EQ(MainMenu().Panel("Caption"), std::string("Velmoscope - ") + c.file);
    EXPECT_EQ(MainMenu().Panel("Panel3D7"), "1");
    EXPECT_TRUE(MainMenu().Visible("cambio(0)"));
    EXPECT_TRUE(MainMenu().Item("cambio(0)").checked);
    EXPECT_FALSE(MainMenu().Enabled("leer"));
    EXPECT_TRUE(MainMenu().Enabled("del"));
    EXPECT_TRUE(MainMenu().Enabled("MenuDnaPol"));
    EXPECT_TRUE(MainMenu().Enabled("exportar"));
    EXPECT_FALSE(MainMenu().Visible("MenuHBKtest"));
    EXPECT_FALSE(MainMenu().Enabled("MenuUpdateNEXUS"));
    // Recent entries stay visible but disabled while a file is open, and are enabled again once it
    // is closed.
    EXPECT_FALSE(MainMenu().Enabled("mnuFicheros(1)"));
    EXPECT_TRUE(MainMenu().Visible("mnuFicheros(1)"));
    EXPECT_FALSE(host.Busy());
    EXPECT_EQ(host.StatusText(), "");
    // The 2 added to the length covers the line's CR LF, so the comparison takes in exactly the
    // first entry of the list, where the newest file belongs.
    EXPECT_EQ(ReadWholeFile(RecentListPath()).substr(0, Fixture(c.file).size() + 2), Fixture(c.file) + "\r\n");
    EXPECT_TRUE(host.Messages().empty()) << c.file;
    // Close: No keeps the file; Yes returns to the start-up states.
    host.QueueAnswer(MsgResult::No);
    RunCommand("del");
    EXPECT_EQ(host.Messages().back().text,
              "Input data file: \r\n" + ftCortarNombre(Fixture(c.file), 29) + "\r\n\rClose file ? ");
    EXPECT_EQ(host.Messages().back().default_button, 2);
    // Answering No must leave the file open, so that the second Close below has something to
    // close.
    EXPECT_EQ(OpenDataFileCount, 1);
    host.QueueAnswer(MsgResult::Yes);
    RunCommand("del");
    ExpectNoFileOpen();
    EXPECT_FALSE(MainMenu().Visible("cambio(0)"));
    EXPECT_TRUE(MainMenu().Enabled("mnuFicheros(1)"));
    EXPECT_EQ(SequenceSets.Upper(), 0);
  }
  EXPECT_EQ(dialog_titles.front(), "Open Data File");
}

// A refused file must give one message that starts with the common heading and ends with its own
// reason, and must not enter the recent list.
TEST_F(OpenRoadTest, RefusedFilesLeaveNoFileOpen) {
  const std::string bad_format = "Bad or unknown file format";
  struct Case {
    std::string path;
    std::string reason;
  } cases[] = {
      {Fixture("bad.txt"), bad_format},
      {Fixture("binary.bin"), bad_format},
      {Fixture(""), " File not found or already open"},  // the fixture folder itself
  };
  for (const auto& c : cases) {
    host.Clear();
    Open(c.path);
    ASSERT_EQ(host.Messages().size(), 1u) << c.path;
    const std::string text = host.Messages()[0].text;
    EXPECT_EQ(text.substr(0, 25), "        Data File Error !");
    // Compares just the tail of the message, because the path in the text differs between
    // machines.
    EXPECT_EQ(text.substr(text.size() - c.reason.size()), c.reason) << c.path;
    ExpectNoFileOpen();
    EXPECT_FALSE(FileExists(RecentListPath()));
  }
  // Cancelling the Open dialog shows nothing.
  host.Clear();
  next_path.clear();
  RunCommand("leer");
  EXPECT_TRUE(host.Messages().empty());
  ExpectNoFileOpen();
}

// A reader may return false without having reported anything. The open must still clean up by
// itself and not go on to show Data Information.
TEST_F(OpenRoadTest, ReaderThatRefusesWithoutAMessageLeavesTheProgramIdle) {
  open_road_steps().ReadPhylipFile = [](const std::string&, std::int16_t) { return false; };
  Open(Fixture("four_seq.phy"));
  EXPECT_TRUE(info_shown.empty());
  ExpectNoFileOpen();
}

TEST_F(OpenRoadTest, OutOfMemoryAbandonsTheOpenOnly) {
  // Throws from inside the open, to show that bad_alloc is caught there: the user gets one
  // critical message, the sequence count is 0 and the program keeps running.
  open_road_steps().ClassifySites = [] { throw std::bad_alloc(); };
  Open(Fixture("four.fas"));
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text.substr(0, 25), "        Out of memory !!!");
  EXPECT_EQ(host.Messages()[0].text.find("Velmo will end"), std::string::npos);
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(NumSequences, 0);
  // No EndProcess call may have been recorded, since running out of memory abandons the file and
  // not the session.
  EXPECT_TRUE(windows.calls.end() == std::find(windows.calls.begin(), windows.calls.end(), "EndProcess 0"));
  ExpectNoFileOpen();
}

TEST_F(OpenRoadTest, RecentEntriesOpenAndAMissingOneChangesNothing) {
  Open(Fixture("four.fas"));
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  const std::string gone = (dir_ / "gone.fas").string();
  // Written to the test's own folder, because the entry has to be deleted later and a shared
  // fixture must stay in place.
  WriteWholeFile(gone, ">a\r\nACGT\r\n>b\r\nACGA\r\n");
  Open(gone);
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  // The list runs newest first and item numbers start at 1, so item 2 is four.fas here. Once that
  // is opened again the two swap, and item 2 becomes the file that is deleted below.
  EXPECT_EQ(ReadWholeFile(RecentListPath()), gone + "\r\n" + Fixture("four.fas") + "\r\n");
  // Item 2 moves to the top.
  info_shown.clear();
  RunCommand("mnuFicheros(2)");
  EXPECT_EQ(info_shown.size(), 1u);
  EXPECT_EQ(ReadWholeFile(RecentListPath()), Fixture("four.fas") + "\r\n" + gone + "\r\n");
  // While a file is open the items do nothing.
  host.Clear();
  RunCommand("mnuFicheros(2)");
  EXPECT_TRUE(host.Messages().empty());
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  // A deleted entry: "File not found", the list unchanged.
  DeleteFile(gone);
  host.Clear();
  RunCommand("mnuFicheros(2)");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, "File not found: \r\r" + gone);
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Critical);
  EXPECT_EQ(ReadWholeFile(RecentListPath()), Fixture("four.fas") + "\r\n" + gone + "\r\n");
  ExpectNoFileOpen();
}

// With the recorded windows, ending the process throws ProcessEnded, so the test can go on after
// an exit.
TEST_F(OpenRoadTest, ExitAsksOnlyWithAFileOpen) {
  try {
    RunCommand("salir");
    FAIL();
  } catch (const ProcessEnded& e) {
    EXPECT_EQ(e.status, 0);
  }
  EXPECT_TRUE(host.Messages().empty());
  // The test outlives the first exit, so the flag is put back by hand before the second exit is
  // tried with a file open.
  ExitConfirmed = 0;
  Open(Fixture("four.fas"));
  host.QueueAnswer(MsgResult::No);
  RunCommand("salir");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, "       Exit Velmo ? ");
  EXPECT_EQ(host.Messages()[0].default_button, 2);
  EXPECT_EQ(OpenDataFileCount, 1);
  host.QueueAnswer(MsgResult::Yes);
  EXPECT_THROW(RunCommand("salir"), ProcessEnded);
  EXPECT_EQ(windows.calls.back(), "EndProcess 0");
}

TEST_F(OpenRoadTest, ExportAndUpdateReplaceFilesOnlyWhenComplete) {
  // Without writers (a program without their library) the items do nothing.
  Open(Fixture("four.fas"));
  host.Clear();
  RunCommand("export(0)");
  EXPECT_TRUE(host.Messages().empty());

  // A writer that fails midway leaves the chosen file byte for byte and no temporary file.
  const std::string target = (dir_ / "out.fas").string();
  WriteWholeFile(target, "original bytes");
  // Writes part of the output before throwing, so the check on the target below shows that
  // unfinished output never reaches the chosen file.
  RegisterDataFileWriter(0, [](SafeFileWriter& out) {
    out.Write(">seq1\r\nACGT");
    throw std::runtime_error("disk full");
  });
  std::string title;
  shell_hooks.SaveFileDialog = [&](const FileDialogRequest& r, std::string& path) {
    title = r.title;
    path = target;
    return true;
  };
  host.Clear();
  RunCommand("export(0)");
  EXPECT_EQ(title, "Save/Export File:  four.fas  As FASTA Format");
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text, "Error in saving file");
  EXPECT_EQ(ReadWholeFile(target), "original bytes");
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  EXPECT_EQ(files, 2);  // out.fas and the recent list
  EXPECT_FALSE(host.Busy());

  // Update writes the file that was read, even when the first recent entry names another one.
  const std::string nexus = (dir_ / "data.nex").string();
  // A FASTA file is still open, so the path, recent entry and caption of a NEXUS file are set by
  // hand. The two paths differ on purpose, to show which one Update uses.
  OpenDataFilePath = nexus;
  RecentFilePaths[0] = (dir_ / "other.nex").string();
  MainMenu().SetCaption("MenuUpdateNEXUS", "Update NEXUS Data File:  data.nex");
  RegisterDataFileWriter(3, [](SafeFileWriter& out) { out.Write("#NEXUS\r\n"); });
  host.Clear();
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("MenuUpdateNEXUS");
  // The question is the menu item's caption followed by " ?", which is why the caption had to be
  // set first.
  EXPECT_EQ(host.Messages()[0].text, "Update NEXUS Data File:  data.nex ?");
  EXPECT_EQ(ReadWholeFile(nexus), "#NEXUS\r\n");
  EXPECT_FALSE(FileExists(RecentFilePaths[0]));
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// The last four values are two Yes/No rows, each followed by its detail; the FASTA cases show No
// and "---" there. Closing must also take the file name out of the Update caption and disable the
// item.
TEST_F(OpenRoadTest, NexusFilesOpenWithTheirSetsAndCodingPositions) {
  Open(Fixture("sets.nex"));
  ASSERT_EQ(info_shown.size(), 1u) << (host.Messages().empty() ? "" : host.Messages()[0].text);
  EXPECT_EQ(Values(), (std::vector<std::string>{"12", "4", "4", "NEXUS", "Sequential", "DNA", "Diploid", "Autosome",
                                                "Yes", "Nuclear Universal", "None", "Yes", "2", "Yes", "3"}));
  EXPECT_TRUE(MainMenu().Enabled("MenuUpdateNEXUS"));
  EXPECT_EQ(MainMenu().Caption("MenuUpdateNEXUS"), "Update NEXUS Data File:  sets.nex");
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  EXPECT_EQ(MainMenu().Caption("MenuUpdateNEXUS"), "Update NEXUS Data File");
  EXPECT_FALSE(MainMenu().Enabled("MenuUpdateNEXUS"));
}

TEST_F(OpenRoadTest, NothingOfAnEarlierFileLeaksIntoANexusFile) {
  // A FASTA file set to haploid and mitochondrial (as the sequence-format dialog does), closed.
  Open(Fixture("four.fas"));
  // None of these three values is what a plain file shows. If any survived Close, the rows checked
  // below would differ from DNA, Diploid and Autosome.
  FileHaploid(1) = 1;
  FileChromosomalLocation(1) = 6;
  FileIsRna(1) = 1;
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  info_shown.clear();
  Open(Fixture("plain.nex"));
  ASSERT_EQ(info_shown.size(), 1u);
  const auto v = Values();
  EXPECT_EQ(v[5], "DNA");
  EXPECT_EQ(v[6], "Diploid");
  EXPECT_EQ(v[7], "Autosome");
  // A NEXUS file with a TAXA block only never opens, and not on the earlier file's data.
  host.QueueAnswer(MsgResult::Yes);
  RunCommand("del");
  info_shown.clear();
  host.Clear();
  Open(Fixture("taxa_only.nex"));
  EXPECT_TRUE(info_shown.empty());
  EXPECT_FALSE(host.Messages().empty());
  ExpectNoFileOpen();
}

TEST_F(OpenRoadTest, UnterminatedForeignBlockLeavesTheProgramIdle) {
  // An answer is queued in case the reader's message waits for one; what is checked is that
  // nothing opens and the program ends idle.
  host.QueueAnswer(MsgResult::OK);
  Open(Fixture("unterminated.nex"));
  EXPECT_TRUE(info_shown.empty());
  ExpectNoFileOpen();
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Rows 1 and 2 of Data Information (sites, sequences) against the counts that Biopython's AlignIO
// gives for the same fixtures. Recorded by hand once (Biopython 1.80, Debian python3-biopython),
// with the command in tests/data/shell/README.md; the test needs no Biopython.
TEST_F(OpenRoadTest, SiteAndSequenceCountsAgreeWithBiopython) {
  // alignio_format serves the failure text alone. The interleaved file has 60 sites in blocks of
  // 50, so its count is right only if the pieces from both blocks are joined.
  struct Case {
    const char* file;
    const char* alignio_format;  // the format Biopython was asked to read
    const char* sites;           // AlignIO: get_alignment_length()
    const char* sequences;       // AlignIO: len(alignment)
  } cases[] = {
      {"four.fas", "fasta", "10", "4"},      {"lf.fas", "fasta", "10", "4"},
      {"one.fas", "fasta", "10", "1"},       {"three.fas", "fasta", "10", "3"},
      {"four.pir", "pir", "10", "4"},        {"plain.nex", "nexus", "8", "4"},
      {"sets.nex", "nexus", "12", "4"},      {"two_sets.nex", "nexus", "9", "4"},
      {"four_seq.phy", "phylip", "10", "4"}, {"four_int.phy", "phylip", "60", "4"},
  };
  for (const auto& c : cases) {
    // Starts each file from a reset state, so no Close is needed between cases and one file's
    // counts cannot carry over to the next.
    OpenAfresh(c.file);
    ASSERT_EQ(info_shown.size(), 1u) << c.file << (host.Messages().empty() ? "" : ": " + host.Messages()[0].text);
    const auto v = Values();
    EXPECT_EQ(v[0], c.sites) << c.file << " (" << c.alignio_format << ")";
    EXPECT_EQ(v[1], c.sequences) << c.file << " (" << c.alignio_format << ")";
  }
}

}  // namespace
}  // namespace velmo
