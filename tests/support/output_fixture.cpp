/*
 * Gives each output test the same starting point and removes its traces afterwards. SetUp resets
 * the program's globals, fixes the clock and makes an empty folder for the test, and TearDown
 * undoes this. The golden helpers compare whole texts, and PublishKind2 fills the globals and the
 * fake windows as a finished analysis would, so it has to run after SetUp's reset.
 */
#include "support/output_fixture.hpp"

#include <unistd.h>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/clock.hpp"
#include "platform/format.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "support/goldens.hpp"

namespace velmo::test {

void OutputFixture::SetUp() {
  ResetProgramState();
  InitAnalysisNamesAndPrinterFont();
  FixClock({2024, 3, 7, 14, 3, 7});
  const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
  // Test name and process id together keep test processes running at the same time out of each
  // other's folders.
  dir_ = std::filesystem::temp_directory_path() /
         ("velmo-" + std::string(info->name()) + "-" + std::to_string(::getpid()));
  // An earlier process may have had the same id and left files here.
  std::filesystem::remove_all(dir_);
  std::filesystem::create_directories(dir_);
}

void OutputFixture::TearDown() {
  ResetProgramState();
  ReleaseClock();
  // The error_code overloads don't throw, so a folder the test already removed can't fail the
  // teardown. Owner permissions come back first, because a write-protected folder can't be
  // emptied.
  std::error_code ec;
  std::filesystem::permissions(dir_, std::filesystem::perms::owner_all, std::filesystem::perm_options::add, ec);
  std::filesystem::remove_all(dir_, ec);
}

std::string OutputFixture::Golden(const std::string& name) {
  return ReadGolden(std::string(VELMO_TEST_DATA_DIR "/output/") + name);
}

void OutputFixture::ExpectGolden(const std::string& name, const std::string& actual) {
  const std::string want = Golden(name);
  if (want != actual) WriteWholeFile(std::string(VELMO_BUILD_DIR "/") + name + ".actual", actual);
  EXPECT_EQ(want, actual) << "golden " << name << " differs (actual written to the build folder)";
}

void OutputFixture::PublishKind2(long rows) {
  AnalysisCode = 0;
  OutputKind = 2;
  TextOutputOpen = 1;
  GridOutputOpen = 1;
  OutputHasGrid = 1;
  windows.text = "\r\n Input Data File: /data/test.fas\r\n Total number of sites: 480\r\n";
  // One row more than the data, since row 0 holds the column names.
  windows.result.emplace(rows + 1, 5);
  windows.result->SetRow(0, {"Window", "Midpoint", "Pi", "Theta", "S"});
  // Windows of four sites moving by two: row 1 is "1-4" with midpoint 2, row 3 is "5-8" with
  // midpoint 6.
  for (long r = 1; r <= rows; ++r)
    windows.result->SetRow(r, {CStr(r * 2 - 1) + "-" + CStr(r * 2 + 2), CStr(r * 2), "0.01234", "0.01000", CStr(r)});
}

}  // namespace velmo::test
