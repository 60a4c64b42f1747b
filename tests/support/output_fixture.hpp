#pragma once
// Test fixture of the output services: start-up state, the clock fixed at 7 March 2024 14:03:07,
// a recording host, fake output windows, recording main-window hooks and a temporary folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "platform/recording_host.hpp"
#include "support/fake_output_windows.hpp"

namespace velmo::test {

class OutputFixture : public ::testing::Test {
 protected:
  void SetUp() override;
  void TearDown() override;
  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  // A golden of tests/data/output/.
  [[nodiscard]] static std::string Golden(const std::string& name);
  // Writes `actual` next to the build when the golden differs, to help review the change.
  static void ExpectGolden(const std::string& name, const std::string& actual);
  // A kind-2 output: the text window with a short report and the grid with a header row and
  // `windows` rows of five columns.
  void PublishKind2(long windows = 3);

  std::filesystem::path dir_;
  RecordingHost recording_host;
  FakeOutputWindows windows;
  RecordingOutputHooks hooks;
};

}  // namespace velmo::test
