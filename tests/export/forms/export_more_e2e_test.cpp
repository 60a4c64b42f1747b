// File > Save / Export Data As... and File > Update NEXUS Data File running out of memory part way
// through the write, end to end through the main window (offscreen, clock fixed): the program's
// out-of-memory text (not "Error in saving file"), the old file byte for byte as it was, no
// temporary file beside it, busy off and the status back to the analysis name.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <new>

#include "platform/host.hpp"
#include "platform/text_file.hpp"
#include "support/end_to_end.hpp"
#include "support/out_of_memory_text.hpp"

namespace velmo {
namespace {

namespace fs = std::filesystem;

constexpr const char* kClock = "clock 2027-01-05 10:00\n";
constexpr const char* kSuffix[5] = {"fas", "meg", "pir", "nex", "phy"};

std::vector<std::string> EntriesOf(const fs::path& folder) {
  std::vector<std::string> names;
  for (const auto& e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
  std::sort(names.begin(), names.end());
  return names;
}

class ExportOutOfMemoryEndToEndTest : public test::EndToEndTest {
 protected:
  ExportOutOfMemoryEndToEndTest() : EndToEndTest("export") {}
  void TearDown() override {
    SafeFileWriter::SetWriteProbe(nullptr);
    SafeFileWriter::ForceRoad(std::nullopt);
    EndToEndTest::TearDown();
  }
  // From now on every write fails for want of memory once its first lines are in the temporary
  // file, which the named road keeps in the folder where a leftover would show.
  static void FailAfterFirstLines() {
    SafeFileWriter::ForceRoad(SafeFileWriter::Road::Named);
    SafeFileWriter::SetWriteProbe([calls = 0]() mutable {
      if (++calls >= 2) throw std::bad_alloc();
    });
  }
  static void WriteNormally() {
    SafeFileWriter::SetWriteProbe(nullptr);
    SafeFileWriter::ForceRoad(std::nullopt);
  }
};

TEST_F(ExportOutOfMemoryEndToEndTest, ExportAndUpdateKeepTheOldFile) {
  const std::string open = Path("upd/dialect.nex");
  fs::create_directories(Path("upd"));
  fs::copy_file(Fixture("../nexus/dialect.nex"), open);
  const std::string before = ReadWholeFile(open);
  Start();
  auto r = Continue(std::string(kClock) + "file " + open + "\nmenu leer\nclick Form1.Command1\n", "open.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("open.log"));
  for (int f = 0; f < 5; ++f) {
    const std::string folder = std::string("oom_") + kSuffix[f];
    fs::create_directories(Path(folder));
    const std::string target = Path(folder + "/old." + kSuffix[f]);
    WriteWholeFile(target, "old bytes\r\n");
    FailAfterFirstLines();
    r = Continue("answer Yes\nanswer OK\nfile " + target + "\nmenu export(" + std::to_string(f) + ")\nexpect-message \"" +
                     test::kOutOfMemoryScriptText + "\"\nexpect-caption zuvodadu.Panel3D2 \"\"\n",
                 folder + ".log");
    WriteNormally();
    const std::string log = ReadWholeFile(Path(folder + ".log"));
    ASSERT_SCRIPT_OK(r) << kSuffix[f] << "\n" << log;
    EXPECT_NE(log.find("message [Velmo] critical OK: " + std::string(18, ' ') + "Out of memory"), std::string::npos)
        << kSuffix[f] << "\n"
        << log;
    EXPECT_EQ(log.find("Error in saving file"), std::string::npos) << kSuffix[f] << "\n" << log;
    EXPECT_EQ(ReadWholeFile(target), "old bytes\r\n") << kSuffix[f];
    EXPECT_EQ(EntriesOf(Path(folder)), std::vector<std::string>{std::string("old.") + kSuffix[f]}) << kSuffix[f];
    EXPECT_FALSE(host().Busy()) << kSuffix[f];
  }
  FailAfterFirstLines();
  r = Continue("answer Yes\nanswer OK\nmenu MenuUpdateNEXUS\nexpect-message \"" + test::kOutOfMemoryScriptText +
                   "\"\nexpect-caption zuvodadu.Panel3D2 \"\"\n",
               "update.log");
  WriteNormally();
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("update.log"));
  EXPECT_EQ(ReadWholeFile(open), before);
  EXPECT_EQ(EntriesOf(Path("upd")), std::vector<std::string>{"dialect.nex"});
  EXPECT_FALSE(host().Busy());
  // The same commands write whole files again once memory is there.
  r = Continue("answer Yes\nmenu MenuUpdateNEXUS\n", "again.log");
  ASSERT_SCRIPT_OK(r) << ReadWholeFile(Path("again.log"));
  EXPECT_NE(ReadWholeFile(open), before);
  EXPECT_NE(ReadWholeFile(open).find("END;"), std::string::npos);
}

}  // namespace
}  // namespace velmo
