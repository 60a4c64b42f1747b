#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

#include "platform/encoding.hpp"
#include "platform/error.hpp"
#include "platform/paths.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {
namespace fs = std::filesystem;

class FilesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("velmo-files-test-" + std::to_string(::getpid()));
    fs::create_directories(dir_);
  }
  void TearDown() override {
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Write(const std::string& name, const std::string& bytes) {
    const auto p = (dir_ / name).string();
    std::ofstream(p, std::ios::binary) << bytes;
    return p;
  }
  fs::path dir_;
};

std::vector<std::string> Lines(const std::string& path) {
  TextReader r;
  r.Open(path);
  std::vector<std::string> out;
  std::string line;
  while (r.ReadLine(line)) out.push_back(line);
  EXPECT_TRUE(r.Eof());
  EXPECT_EQ(r.Loc(), r.Lof());
  return out;
}

TEST_F(FilesTest, LinesEndAtCrLfOrCrButNotAtLfAlone) {
  using V = std::vector<std::string>;
  EXPECT_EQ(Lines(Write("crlf", "ab\r\ncd\r\n\r\nef")), (V{"ab", "cd", "", "ef"}));
  EXPECT_EQ(Lines(Write("cr", "ab\rcd\r\r")), (V{"ab", "cd", ""}));
  EXPECT_EQ(Lines(Write("lf", "ab\ncd\n")), (V{"ab\ncd\n"}));
  EXPECT_EQ(Lines(Write("mixed", "a\nb\r\nc\rd")), (V{"a\nb", "c", "d"}));
  EXPECT_EQ(Lines(Write("empty", "")), V{});
  TextReader r;
  r.Open(Write("one", "x"));
  EXPECT_EQ(r.Lof(), 1);
  EXPECT_EQ(r.LineInput(), "x");
  try {
    (void)r.LineInput();
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 62);
  }
}

TEST_F(FilesTest, SkipLinePassesOneLineBreak) {
  TextReader r;
  r.Open(Write("skip", "#mega\r\n\nx\rlast"));
  EXPECT_TRUE(r.SkipLine());
  EXPECT_EQ(r.LineInput(), "\nx");
  EXPECT_TRUE(r.SkipLine());
  EXPECT_FALSE(r.SkipLine());
}

TEST_F(FilesTest, OpeningMissingFileRaisesFileNotFound) {
  TextReader r;
  try {
    r.Open((dir_ / "absent").string());
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), kErrFileNotFound);
  }
}

TEST_F(FilesTest, SafeWriteReplacesWholeOrNotAtAll) {
  const auto target = Write("out.txt", "original\r\n");
  {
    SafeFileWriter w;
    w.Open(target);
    w.WriteLine("half");
    // Dropped without Commit: the original stays.
  }
  EXPECT_EQ(ReadWholeFile(target), "original\r\n");
  {
    SafeFileWriter w;
    w.Open(target);
    w.WriteLine("a");
    w.WriteLine("b", LineEnding::Cr);
    w.WriteLine("c", LineEnding::Lf);
    w.Commit();
  }
  EXPECT_EQ(ReadWholeFile(target), "a\r\nb\rc\n");
  // No temporary file is left behind.
  int files = 0;
  for (auto& e : fs::directory_iterator(dir_)) files += e.is_regular_file() ? 1 : 0;
  EXPECT_EQ(files, 1);
}

TEST_F(FilesTest, FailedWriteLeavesOriginalIntact) {
  const auto target = Write("keep.txt", "original");
  if (::geteuid() == 0) {
    // Root ignores folder permissions: make the rename fail by putting a folder at the target's
    // temporary name's destination instead.
    const auto folder_target = (dir_ / "folder").string();
    fs::create_directories(dir_ / "folder" / "inner");
    SafeFileWriter w;
    w.Open(folder_target);
    w.Write("new");
    EXPECT_THROW(w.Commit(), RuntimeError);
    EXPECT_TRUE(fs::is_directory(folder_target));
  } else {
    fs::permissions(dir_, fs::perms::owner_write, fs::perm_options::remove);
    SafeFileWriter w;
    EXPECT_THROW(w.Open(target), RuntimeError);
  }
  EXPECT_EQ(ReadWholeFile(target), "original");
}

TEST_F(FilesTest, PathsUseTheNativeSeparator) {
  EXPECT_EQ(FileNameOf("/home/u/data/x.fas"), "x.fas");
  EXPECT_EQ(FolderOf("/home/u/data/x.fas"), "/home/u/data");
  EXPECT_EQ(FileNameOf("x.fas"), "x.fas");
  EXPECT_EQ(JoinPath("/a/", "b"), "/a/b");
  EXPECT_EQ(JoinPath("/a", "b"), "/a/b");
  // This test program lies in the build's tests/ folder.
  EXPECT_EQ(std::filesystem::path(ExecutableFolder()), std::filesystem::weakly_canonical(std::string(VELMO_BUILD_DIR) + "/tests"));
  const auto t1 = UniqueTempPath("copy", ".ric");
  const auto t2 = UniqueTempPath("copy", ".ric");
  EXPECT_NE(t1, t2);
  EXPECT_TRUE(FileExists(t1));
  DeleteFile(t1);
  DeleteFile(t2);
  EXPECT_FALSE(FileExists(t1));
  ::setenv("VELMO_CONFIG_DIR", (dir_ / "cfg").c_str(), 1);
  EXPECT_EQ(ConfigFolder(), (dir_ / "cfg").string());
  EXPECT_TRUE(fs::is_directory(dir_ / "cfg"));
  ::unsetenv("VELMO_CONFIG_DIR");
}

TEST(EncodingTest, Utf8WhenValidElseLatin1) {
  EXPECT_EQ(DisplayText("abc"), "abc");
  EXPECT_EQ(DisplayText("\xc3\xa9t\xc3\xa9"), "\xc3\xa9t\xc3\xa9");  // UTF-8 kept
  EXPECT_EQ(DisplayText("\xe9t\xe9"), "\xc3\xa9t\xc3\xa9");          // Latin-1 decoded
  EXPECT_FALSE(IsValidUtf8("\xc3"));
  EXPECT_FALSE(IsValidUtf8("\xc0\x80"));  // overlong
}

}  // namespace
}  // namespace velmo
