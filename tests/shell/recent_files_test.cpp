// The recent-files list: reading at start-up, recording an open, and the list file's bytes.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

#include "platform/paths.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "shell/menu_model.hpp"
#include "shell/recent_files.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

// Every test works on a list file in a folder of its own, with the configuration path pointing
// there and the program state reset, so neither the menu nor the list carries over from one test
// to the next.
class RecentFilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps parallel runs apart and the test name keeps tests within one run apart.
    dir_ = fs::temp_directory_path() / ("velmo-recent-" + std::to_string(::getpid()) + "-" +
                                        ::testing::UnitTest::GetInstance()->current_test_info()->name());
    // A folder left behind by an aborted run with the same name would otherwise hand its old list
    // to this test.
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    ::setenv("VELMO_CONFIG_DIR", dir_.c_str(), 1);
    ResetProgramState();
  }
  void TearDown() override {
    ::unsetenv("VELMO_CONFIG_DIR");
    // One test takes write permission off the folder. It has to come back first, since entries of
    // a folder without write permission cannot be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
    ResetProgramState();
  }
  std::string ListFile() const { return (dir_ / "RADIVARA.INI").string(); }
  void WriteList(const std::string& bytes) const { WriteWholeFile(ListFile(), bytes); }
  // "caption|visible" of the four items.
  std::vector<std::string> Items() const {
    // A hidden item yields "-" whatever its caption, so a comparison fails on a wrong visibility
    // but not on an old caption left in a hidden item.
    std::vector<std::string> out;
    for (int i = 1; i <= 4; ++i) {
      const auto& item = MainMenu().Item("mnuFicheros(" + std::to_string(i) + ")");
      out.push_back(item.visible ? item.caption : "-");
    }
    return out;
  }
  fs::path dir_;
};

// Each case is a fresh start: state reset, list file put in place, list read, menu compared. Lines
// past the fourth are ignored, so six lines give the same menu as four.
TEST_F(RecentFilesTest, StartUpReadsAtMostFourLines) {
  struct Case {
    std::string file;
    std::vector<std::string> items;
    bool separator;
  } cases[] = {
      {"", {"-", "-", "-", "-"}, false},
      {"/d/a.fas\r\n", {"&1 /d/a.fas", "-", "-", "-"}, true},
      {"/d/a.fas\r\n/d/b.fas\r\n/d/c.fas\r\n/d/d.fas\r\n",
       {"&1 /d/a.fas", "&2 /d/b.fas", "&3 /d/c.fas", "&4 /d/d.fas"}, true},
      {"/d/a.fas\r\n/d/b.fas\r\n/d/c.fas\r\n/d/d.fas\r\n/d/e.fas\r\n/d/f.fas\r\n",
       {"&1 /d/a.fas", "&2 /d/b.fas", "&3 /d/c.fas", "&4 /d/d.fas"}, true},
      // An empty line still fills its item; a long path is shortened.
      {"\r\n/home/user/projects/2026/alignments/data/adh.fas\r\n", {"&1 ", "&2 /.../data/adh.fas", "-", "-"}, true},
  };
  for (const auto& c : cases) {
    ResetProgramState();
    // An empty string stands for a missing list file, not for one of zero bytes.
    if (c.file.empty())
      DeleteFile(ListFile());
    else
      WriteList(c.file);
    fConsultaCFA();
    EXPECT_EQ(Items(), c.items) << c.file;
    // The separator follows the number of lines, not their content: the case whose first line is
    // empty still shows it.
    EXPECT_EQ(MainMenu().Visible("fmnuFicheros"), c.separator) << c.file;
  }
}

// The steps build on each other: each one starts from the list and menu that the step before it
// left, so they cannot be reordered or removed singly.
TEST_F(RecentFilesTest, RecordingMovesAndRewritesTheList) {
  RecordingHost host;
  // From no list: the first file.
  fConsultaCFA();
  // With 0 as second argument the path comes from the first. A number from the menu, as in the
  // later call with 3, picks the entry at that place and the first argument stays empty.
  fActualizaCFA("/d/a.fas", 0);
  EXPECT_EQ(ReadWholeFile(ListFile()), "/d/a.fas\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 /d/a.fas", "-", "-", "-"}));
  EXPECT_TRUE(MainMenu().Visible("fmnuFicheros"));

  // The file already first: nothing is rewritten.
  DeleteFile(ListFile());
  // The file was deleted just before, so any write at all would show up as a file that exists
  // again.
  fActualizaCFA("/d/a.fas", 0);
  EXPECT_FALSE(FileExists(ListFile()));  // not rewritten
  WriteList("/d/a.fas\r\n");

  // Four more distinct files: the oldest drops out.
  for (const char* p : {"/d/b.fas", "/d/c.fas", "/d/d.fas", "/d/e.fas"}) fActualizaCFA(p, 0);
  // Newest comes first. After b, c and d the list is d, c, b, a; e then takes the top and a, now
  // fifth, is dropped.
  EXPECT_EQ(ReadWholeFile(ListFile()), "/d/e.fas\r\n/d/d.fas\r\n/d/c.fas\r\n/d/b.fas\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 /d/e.fas", "&2 /d/d.fas", "&3 /d/c.fas", "&4 /d/b.fas"}));

  // Opening the third entry from its item moves it to the top and renumbers 1 to 3.
  fActualizaCFA("", 3);
  // From e, d, c, b the third entry goes to the top, e and d each slide down one place, and b
  // keeps the fourth.
  EXPECT_EQ(ReadWholeFile(ListFile()), "/d/c.fas\r\n/d/e.fas\r\n/d/d.fas\r\n/d/b.fas\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 /d/c.fas", "&2 /d/e.fas", "&3 /d/d.fas", "&4 /d/b.fas"}));

  // A path listed in other letter case is another file; a path with a blank at its end too.
  fActualizaCFA("/d/C.fas", 0);
  fActualizaCFA("/d/C.fas ", 0);
  // The list was c, e, d, b. "C.fas" pushes b out, then the name with the blank pushes d out,
  // which leaves both new names above c and e.
  EXPECT_EQ(ReadWholeFile(ListFile()), "/d/C.fas \r\n/d/C.fas\r\n/d/c.fas\r\n/d/e.fas\r\n");
  EXPECT_TRUE(host.Messages().empty());
}

// Only /1 to /4 are taken in at the read. Recording /new drops /4, and the rewrite also removes /5
// and /6 from the file.
TEST_F(RecentFilesTest, SixLineListIsRewrittenWithFour) {
  WriteList("/1\r\n/2\r\n/3\r\n/4\r\n/5\r\n/6\r\n");
  fConsultaCFA();
  fActualizaCFA("/new", 0);
  EXPECT_EQ(ReadWholeFile(ListFile()), "/new\r\n/1\r\n/2\r\n/3\r\n");
}

TEST_F(RecentFilesTest, PathWithALineBreakIsNotRecorded) {
  fConsultaCFA();
  // The list file holds one path per line, so a path containing a line break has no faithful form
  // in it. Neither the file nor the menu may take it.
  fActualizaCFA("/d/odd\nname.fas", 0);
  EXPECT_FALSE(FileExists(ListFile()));
  EXPECT_FALSE(MainMenu().Visible("mnuFicheros(1)"));
}

// The menu and the file part ways here: the menu shows the new entry for this session while the
// file keeps its old bytes.
TEST_F(RecentFilesTest, ReadOnlyFolderKeepsTheOldListAndTheMenu) {
  if (::geteuid() == 0) GTEST_SKIP() << "root ignores folder permissions";
  RecordingHost host;
  WriteList("/d/a.fas\r\n");
  fConsultaCFA();
  // Write permission goes from the folder, not from the list file. Creating or renaming an entry
  // in the folder now fails, while the old list can still be read.
  fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
  fActualizaCFA("/d/b.fas", 0);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_NE(host.Messages()[0].text.find("you do not have permissions"), std::string::npos);
  EXPECT_EQ(host.Messages()[0].icon, MsgIcon::Information);
  EXPECT_EQ(ReadWholeFile(ListFile()), "/d/a.fas\r\n");
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 /d/b.fas", "&2 /d/a.fas", "-", "-"}));
  // No temporary file is left behind.
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  // The one entry left is the list file itself.
  EXPECT_EQ(files, 1);
}

TEST_F(RecentFilesTest, FailedWriteKeepsTheMenuAndLeavesNoTemporaryFile) {
  RecordingHost host;
  fConsultaCFA();
  // The list file's place is taken by a folder, so the new list cannot be put there.
  fs::create_directories(ListFile());
  // The inner folder keeps the blocking folder from being empty, so a plain delete of it fails as
  // well.
  fs::create_directories(fs::path(ListFile()) / "x");
  fActualizaCFA("/d/b.fas", 0);
  ASSERT_EQ(host.Messages().size(), 1u);
  EXPECT_EQ(host.Messages()[0].text.substr(0, 2), "\r\n");
  EXPECT_NE(host.Messages()[0].text.find("You can use Velmo as usual."), std::string::npos);
  EXPECT_EQ(Items(), (std::vector<std::string>{"&1 /d/b.fas", "-", "-", "-"}));
  EXPECT_TRUE(MainMenu().Visible("fmnuFicheros"));
  int files = 0;
  for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir_)) ++files;
  // The iterator does not descend, so the blocking folder counts as one and its inner folder is
  // not counted.
  EXPECT_EQ(files, 1);
}

TEST_F(RecentFilesTest, UnreadableListStartsEmpty) {
  if (::geteuid() == 0) GTEST_SKIP() << "root reads every file";
  WriteList("/d/a.fas\r\n");
  // The file exists but cannot be opened, which must give the same empty menu as having no list.
  fs::permissions(ListFile(), fs::perms::none);
  fConsultaCFA();
  EXPECT_EQ(Items(), (std::vector<std::string>{"-", "-", "-", "-"}));
  fs::permissions(ListFile(), fs::perms::owner_all);
}

}  // namespace
}  // namespace velmo
