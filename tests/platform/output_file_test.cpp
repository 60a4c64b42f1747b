/*
 * Checks the two ways of writing an output file: a Replace file leaves its target alone until it
 * is closed, while a Stream file writes to the target itself. Open files go by the numbers that
 * OpenOutputFile returns and that the print, flush, close and abandon calls take. The fixture
 * gives each test an empty directory and resets the program state before and after it.
 */
#include "platform/output_file.hpp"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>

#include "platform/error.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

class OutputFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ResetProgramState();
    dir_ = fs::temp_directory_path() / ("velmo-output-file-" + std::to_string(::getpid()));
    fs::remove_all(dir_);
    fs::create_directories(dir_);
  }
  void TearDown() override {
    ResetProgramState();
    // The owner's rights on the directory come back first, since without them its entries could
    // not be removed.
    fs::permissions(dir_, fs::perms::owner_all, fs::perm_options::add);
    fs::remove_all(dir_);
  }
  std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // Returns 0 for a successful open, and then abandons the file at once so that the probe keeps no
  // number in use. An open that raises never reaches the abandon.
  static int OpenError(const std::string& path, OutputFileKind kind) {
    return test::ErrorOf([&] { AbandonOutputFile(OpenOutputFile(path, kind)); });
  }
  fs::path dir_;
};

TEST_F(OutputFileTest, ReplaceWritesOnlyOnCloseAndKeepsTheTargetOnFailure) {
  const std::string target = Path("saved.out");
  WriteWholeFile(target, "old contents");
  const auto n = OpenOutputFile(target, OutputFileKind::Replace);
  PrintLineToFile(n, "new");
  EXPECT_EQ(ReadWholeFile(target), "old contents");
  CloseOutputFile(n);
  EXPECT_EQ(ReadWholeFile(target), "new\r\n");

  // Five characters fit within the limit of 10; the next six would make 11, so the second print
  // raises.
  FailOutputWritesAfter(10);
  const auto m = OpenOutputFile(target, OutputFileKind::Replace);
  PrintToFile(m, "12345");
  EXPECT_THROW(PrintToFile(m, "678901"), RuntimeError);
  AbandonOutputFile(m);
  EXPECT_EQ(ReadWholeFile(target), "new\r\n");
  EXPECT_EQ(std::distance(fs::directory_iterator(dir_), fs::directory_iterator()), 1);  // no temporary left
}

TEST_F(OutputFileTest, StreamWritesInPlaceAndNumbersAreReused) {
  const auto a = OpenOutputFile(Path("a.out"), OutputFileKind::Stream);
  const auto b = OpenOutputFile(Path("b.out"), OutputFileKind::Stream);
  EXPECT_NE(a, 0);
  EXPECT_NE(a, b);
  PrintToFile(a, "x");
  FlushOutputFile(a);
  EXPECT_EQ(ReadWholeFile(Path("a.out")), "x");
  CloseOutputFile(a);
  EXPECT_FALSE(IsOutputFileOpen(a));
  // b is still open, so the number that has come free is a's, and the next open gets it.
  EXPECT_EQ(OpenOutputFile(Path("c.out"), OutputFileKind::Stream), a);
  EXPECT_THROW(PrintToFile(99, "x"), RuntimeError);
}

// Large blocks go to the file past the stream's buffer: what was printed before them and after
// them keeps its place.
TEST_F(OutputFileTest, StreamKeepsTheOrderOfSmallAndLargeBlocks) {
  const auto f = OpenOutputFile(Path("mixed.out"), OutputFileKind::Stream);
  std::string expected;
  for (std::size_t size : {std::size_t{3}, std::size_t{1} << 16, std::size_t{5}, std::size_t{3} << 20, std::size_t{1},
                           std::size_t{70000}, std::size_t{2}}) {
    // The letter follows from the length so far, modulo 26: the blocks get a, d, t, y, m, n and v.
    // All seven differ, so a block out of its place shows in the comparison.
    const std::string block(size, static_cast<char>('a' + expected.size() % 26));
    PrintToFile(f, block);
    expected += block;
  }
  CloseOutputFile(f);
  EXPECT_EQ(ReadWholeFile(Path("mixed.out")), expected);
}

TEST_F(OutputFileTest, RefusedTargets) {
  const auto held = OpenOutputFile(Path("log.out"), OutputFileKind::Stream);
  fs::create_directories(dir_ / "sub");
  fs::create_symlink(dir_ / "log.out", dir_ / "alias.out");
  WriteWholeFile(Path("readonly.out"), "keep");
  fs::permissions(Path("readonly.out"), fs::perms::owner_read);
  struct Case {
    std::string path;
    int error;
  } cases[] = {
      {Path("log.out"), kErrFileAlreadyOpen},
      {Path("alias.out"), kErrFileAlreadyOpen},
      {Path("sub/../log.out"), kErrFileAlreadyOpen},
      {Path("sub"), kErrPathAccess},
      {Path("missing/x.out"), kErrPathAccess},
      {Path("readonly.out"), kErrPermissionDenied},
      {"", kErrBadFileName},
  };
  // held must stay open throughout. The error has to come from the open itself for both kinds, so
  // a Replace file may not put off these checks until it is closed.
  for (const auto& c : cases)
    for (auto kind : {OutputFileKind::Replace, OutputFileKind::Stream})
      EXPECT_EQ(OpenError(c.path, kind), c.error) << c.path;
  EXPECT_EQ(ReadWholeFile(Path("readonly.out")), "keep");
  CloseOutputFile(held);
  EXPECT_EQ(OpenError(Path("log.out"), OutputFileKind::Replace), 0);
}

}  // namespace
}  // namespace velmo
