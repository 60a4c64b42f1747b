#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <functional>
#include <optional>
#include <string>
#include <vector>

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
    SafeFileWriter::ForceRoad(std::nullopt);
    SafeFileWriter::SetWriteProbe(nullptr);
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
  std::string line;
  r.LineInput(line);
  EXPECT_EQ(line, "x");
  try {
    r.LineInput(line);
    FAIL();
  } catch (const RuntimeError& e) {
    EXPECT_EQ(e.number(), 62);
  }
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

// The replace-write's two temporary files, each forced: what the folder holds while the writer
// is open, after a commit over an existing file and to a new one, after an abandon, after a failed
// commit and after a process killed in the middle (an unnamed file leaves nothing behind). Where
// the file system has no unnamed files the forced unnamed road falls back to the named one.
TEST_F(FilesTest, ReplaceWriteRoads) {
  using Road = SafeFileWriter::Road;
  struct Case {
    Road road;
    const char* name;
  } cases[] = {{Road::Unnamed, "unnamed"}, {Road::Named, "named"}};
  auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  using V = std::vector<std::string>;
  const std::string large(200000, 'x');  // past the buffer's direct-write size
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    SafeFileWriter::ForceRoad(c.road);
    const std::string target = Write("out.txt", "old");
    Road taken{};
    {
      SafeFileWriter w;
      w.Open(target);
      taken = w.road();
      if (c.road == Road::Named) {
        EXPECT_EQ(taken, Road::Named);
      } else if (taken != Road::Unnamed) {
        std::cout << "No unnamed temporary files in " << dir_ << ": the named road is taken\n";
      }
      w.WriteLine("head");
      w.Write(large);
      w.Write("tail");
      const V open_names = names();
      ASSERT_EQ(open_names.size(), taken == Road::Unnamed ? 1u : 2u);
      if (taken == Road::Named) {
        EXPECT_EQ(open_names[0].rfind(".out.txt.", 0), 0u) << open_names[0];
      }
      EXPECT_EQ(ReadWholeFile(target), "old");
      w.Commit();
    }
    EXPECT_EQ(ReadWholeFile(target), "head\r\n" + large + "tail");
    EXPECT_EQ(names(), V{"out.txt"});

    const std::string fresh = (dir_ / "new.txt").string();
    WriteWholeFile(fresh, "made");
    EXPECT_EQ(ReadWholeFile(fresh), "made");
    {
      SafeFileWriter w;
      w.Open(target);
      w.Write("dropped");
      w.Abandon();
    }
    EXPECT_EQ(ReadWholeFile(target), "head\r\n" + large + "tail");
    EXPECT_EQ(names(), (V{"new.txt", "out.txt"}));

    // A commit over a folder fails: the folder stays and no temporary file is left.
    fs::create_directories(dir_ / "folder" / "inner");
    {
      SafeFileWriter w;
      w.Open((dir_ / "folder").string());
      w.Write("new");
      EXPECT_THROW(w.Commit(), RuntimeError);
    }
    EXPECT_TRUE(fs::is_directory(dir_ / "folder" / "inner"));
    EXPECT_EQ(names(), (V{"folder", "new.txt", "out.txt"}));

    // A process killed while it writes: the target as it was; an unnamed file leaves no name.
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      SafeFileWriter w;
      w.Open(target);
      w.Write(large);
      ::raise(SIGKILL);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(ReadWholeFile(target), "head\r\n" + large + "tail");
    EXPECT_EQ(names().size(), taken == Road::Unnamed ? 3u : 4u);
  }
  SafeFileWriter::ForceRoad(std::nullopt);
}

// The test hook that makes a writer fail part way: called after each write with the bytes so far
// in the temporary file; what it raises leaves Write, and the writer dropped leaves the target as
// it was and no temporary file.
TEST_F(FilesTest, WriteProbeSeesEachWriteOnTheDisk) {
  SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
  const std::string target = Write("out.txt", "old");
  std::vector<std::uintmax_t> sizes;
  SafeFileWriter::SetWriteProbe([&] {
    for (const auto& e : fs::directory_iterator(dir_))
      if (e.path().filename() != "out.txt") sizes.push_back(fs::file_size(e.path()));
    if (sizes.size() == 3) RaiseError(kErrPathAccess);
  });
  {
    SafeFileWriter w;
    w.Open(target);
    w.WriteLine("head");  // two writes: the text and its line end
    EXPECT_THROW(w.Write("tail"), RuntimeError);
  }
  SafeFileWriter::SetWriteProbe(nullptr);
  EXPECT_EQ(sizes, (std::vector<std::uintmax_t>{4, 6, 10}));
  EXPECT_EQ(ReadWholeFile(target), "old");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);
}

// Temporary files that killed writers left beside a target: a replace-write of that target, on
// either road or through the whole-file helper, removes those older than a day whose process no
// longer runs (a name without a process, as earlier versions wrote them, counts as such) and keeps
// every other file. A writer killed part way leaves a name that carries
// its process.
TEST_F(FilesTest, ReplaceWritesRemoveStaleTemporariesOfTheirTarget) {
  using Road = SafeFileWriter::Road;
  // A writer killed while it writes: its temporary file, named with its process.
  SafeFileWriter::ForceRoad(Road::Named);
  const std::string target = Write("out.txt", "old");
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    SafeFileWriter w;
    w.Open(target);
    w.Write("part");
    ::raise(SIGKILL);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  std::string left;
  for (const auto& e : fs::directory_iterator(dir_))
    if (e.path().filename() != "out.txt") left = e.path().filename().string();
  const std::string dead = std::to_string(child), self = std::to_string(::getpid());
  ASSERT_EQ(left.rfind(".out.txt." + dead + "-", 0), 0u) << left;
  ASSERT_EQ(left.substr(left.size() - 4), ".tmp") << left;

  struct Case {
    std::string name;
    int hours;  // age
    bool removed;
  };
  const std::vector<Case> cases = {
      {left, 25, true},                               // the killed writer's
      {".out.txt." + dead + "-000001.tmp", 48, true},  // another of a process that ended
      {".out.txt.123456.tmp", 48, true},              // an earlier version's name
      {".out.txt.7.tmp", 30, true},
      {".out.txt." + dead + "-000002.tmp", 23, false},  // younger than a day
      {".out.txt.654321.tmp", 1, false},
      {".out.txt." + self + "-000003.tmp", 48, false},  // its process runs
      {".out.txt.1-000004.tmp", 48, false},
      {".other.txt.123456.tmp", 48, false},           // another target's
      {".out.txt.12.345678.tmp", 48, false},          // the target out.txt.12's
      {".out.txt." + dead + "-000005.tmp.bak", 48, false},  // not such a name
      {".out.txt.abc-000006.tmp", 48, false},
      {".out.txt.1234567.tmp", 48, false},
      {"out.txt.123456.tmp", 48, false},
      {".out.txt.tmp", 48, false},
  };
  const auto lay_out = [&] {
    for (const Case& c : cases) {
      const fs::path p = dir_ / c.name;
      if (!fs::exists(p)) Write(c.name, "x");
      fs::last_write_time(p, fs::file_time_type::clock::now() - std::chrono::hours(c.hours));
    }
    // A folder of such a name is no temporary file.
    fs::create_directories(dir_ / ".out.txt.222222.tmp");
    fs::last_write_time(dir_ / ".out.txt.222222.tmp", fs::file_time_type::clock::now() - std::chrono::hours(48));
  };
  const auto names = [&] {
    std::vector<std::string> out;
    for (const auto& e : fs::directory_iterator(dir_)) out.push_back(e.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
  };
  std::vector<std::string> kept = {"out.txt", ".out.txt.222222.tmp"};
  for (const Case& c : cases)
    if (!c.removed) kept.push_back(c.name);
  std::sort(kept.begin(), kept.end());

  const std::function<void()> writes[] = {
      [&] {
        SafeFileWriter::ForceRoad(Road::Named);
        SafeFileWriter w;
        w.Open(target);
        w.Write("named");
        w.Commit();
      },
      [&] {
        SafeFileWriter::ForceRoad(Road::Unnamed);
        SafeFileWriter w;
        w.Open(target);
        w.Write("unnamed");
        w.Commit();
      },
      [&] {  // the whole-file helper, on the road the file system chooses
        SafeFileWriter::ForceRoad(std::nullopt);
        WriteWholeFile(target, "whole");
      },
  };
  for (std::size_t k = 0; k < std::size(writes); ++k) {
    SCOPED_TRACE(k);
    lay_out();
    writes[k]();
    EXPECT_EQ(names(), kept);
  }
  // A write that fails clears nothing up.
  lay_out();
  SafeFileWriter::SetWriteProbe([] { RaiseError(kErrPathAccess); });
  {
    SafeFileWriter w;
    w.Open(target);
    EXPECT_THROW(w.Write("failed"), RuntimeError);
  }
  SafeFileWriter::SetWriteProbe(nullptr);
  std::vector<std::string> all = kept;
  for (const Case& c : cases)
    if (c.removed) all.push_back(c.name);
  std::sort(all.begin(), all.end());
  EXPECT_EQ(names(), all);
}

TEST_F(FilesTest, PathsUseTheNativeSeparator) {
  EXPECT_EQ(FileNameOf("/home/u/data/x.fas"), "x.fas");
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
