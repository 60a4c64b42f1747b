#pragma once
// What every end-to-end test of the windows shares: a folder of its own under the build tree
// (test-output/<area>/<test>) with a private configuration folder, the clock fixed at
// 15/12/2026 09:30:00, every form of the program installed as the program's entry installs them,
// and scripts run either in this process (the program started for the script and stopped after
// it) or in a velmo-script process of their own, for scripts that end the program.
//
// Golden files live in tests/data/<area>/golden/ (support/goldens.hpp: VELMO_UPDATE_GOLDEN=1
// rewrites them from the program's output and fails). Each test names what it masks (paths that
// depend on the checkout, dates).
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <utility>
#include <vector>

#include "platform/ui/script.hpp"
#include "support/goldens.hpp"

namespace velmo::test {

// A text replacement applied to program output before it is compared with a golden file.
struct Mask {
  std::regex pattern;
  std::string replacement;
};
// A mask for a literal text (a path, which may hold characters that mean something in a pattern).
[[nodiscard]] Mask LiteralMask(const std::string& text, std::string replacement);
// The report header's " Input Data File: " line, which names the checkout's path.
[[nodiscard]] Mask DataFileLineMask();

class EndToEndTest : public ::testing::Test {
 protected:
  // `area` names the fixture folder tests/data/<area>/ and the output folder.
  explicit EndToEndTest(std::string area) : area_(std::move(area)) {}
  void SetUp() override;
  void TearDown() override;

  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  [[nodiscard]] std::string Fixture(const std::string& name) const;
  [[nodiscard]] std::string ConfigFolder() const { return (dir_ / "config").string(); }
  // The script lines that open a fixture through File > Open and close Data Information.
  [[nodiscard]] std::string Open(const std::string& fixture) const;

  // Runs a script in this process with the program started for it; the program state is reset
  // after it.
  ui::ScriptResult Run(const std::string& script, const std::string& log = "run.log");
  // For tests that look at the program state between parts of one session: Start starts the
  // program (stopped at TearDown), Continue runs a part of the script in it.
  void Start();
  ui::ScriptResult Continue(const std::string& script, const std::string& log);
  // Runs a script in a velmo-script process (written to NAME.vsc, logged to NAME.log); its exit
  // code, or -1 when it did not exit normally.
  int RunProcess(const std::string& script, const std::string& name);

  // Compares a file the program wrote with tests/data/<area>/golden/<golden>, after the masks.
  void ExpectGolden(const std::string& written, const std::string& golden,
                    const std::vector<Mask>& masks = {}) const;
  // The same for a report, with its header's data-file line masked.
  void ExpectReportGolden(const std::string& written, const std::string& golden) const {
    ExpectGolden(written, golden, {DataFileLineMask()});
  }

  std::filesystem::path dir_;

 private:
  std::string area_;
  bool started_ = false;
};

}  // namespace velmo::test

#define EXPECT_SCRIPT_OK(r) EXPECT_TRUE((r).ok) << "line " << (r).line << ": " << (r).reason
#define ASSERT_SCRIPT_OK(r) ASSERT_TRUE((r).ok) << "line " << (r).line << ": " << (r).reason
