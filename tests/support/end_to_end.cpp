/*
 * Drives the program through scripts and compares what it writes with golden files. SetUp gives
 * the test an emptied folder, a fixed clock and reset program state. Run then starts and stops the
 * program around one script, whereas Start keeps it running across several Continue calls until
 * TearDown. RunProcess hands its script to a separate process and returns the exit code.
 */
#include "support/end_to_end.hpp"

#include <cstdlib>
#include <sys/wait.h>

#include "app/forms/program_forms.hpp"
#include "platform/clock.hpp"
#include "platform/state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/startup.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "shell/result_output.hpp"
#include "support/goldens.hpp"

namespace velmo::test {

namespace fs = std::filesystem;

namespace {
// One application for every end-to-end test of a test program.
[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new ui::testing::QtEnvironment);
}  // namespace

Mask DataFileLineMask() { return {std::regex(" Input Data File: [^\r\n]*"), " Input Data File: <file>"}; }

// Puts a backslash before each character that has a meaning in a pattern, so "a.b" becomes "a\.b"
// and matches only itself. The replacement is not escaped: a $ in it keeps its special meaning in
// regex_replace.
Mask LiteralMask(const std::string& text, std::string replacement) {
  static const std::regex special(R"([.^$|()\[\]{}*+?\\])");
  return {std::regex(std::regex_replace(text, special, R"(\$&)")), std::move(replacement)};
}

void EndToEndTest::SetUp() {
  dir_ = fs::path(VELMO_BUILD_DIR) / "test-output" / area_ /
         ::testing::UnitTest::GetInstance()->current_test_info()->name();
  fs::remove_all(dir_);
  fs::create_directories(dir_ / "config");
  ::setenv("VELMO_CONFIG_DIR", ConfigFolder().c_str(), 1);
  FixClock({2026, 12, 15, 9, 30, 0});
  ResetProgramState();
  InstallProgramForms();
}

void EndToEndTest::TearDown() {
  // Only Start leaves the program running; Run has already stopped its own.
  if (started_) ui::StopProgram();
  started_ = false;
  InstallResultOutput(nullptr);
  ResetProgramState();
  ::unsetenv("VELMO_CONFIG_DIR");
  ReleaseClock();
}

std::string EndToEndTest::Fixture(const std::string& name) const {
  return std::string(VELMO_TEST_DATA_DIR) + "/" + area_ + "/" + name;
}

std::string EndToEndTest::Open(const std::string& fixture) const {
  return "file " + Fixture(fixture) + "\nmenu leer\nclick Form1.Command1\n";
}

ui::ScriptResult EndToEndTest::Run(const std::string& script, const std::string& log) {
  ui::StartProgram();
  auto r = ui::RunScript(script, Path(log));
  ui::StopProgram();
  // The result is held in r before the reset, so the script's outcome survives while the program
  // state does not.
  ResetProgramState();
  return r;
}

void EndToEndTest::Start() {
  ui::StartProgram();
  started_ = true;
}

ui::ScriptResult EndToEndTest::Continue(const std::string& script, const std::string& log) {
  return ui::RunScript(script, Path(log));
}

int EndToEndTest::RunProcess(const std::string& script, const std::string& name) {
  WriteWholeFile(Path(name + ".vsc"), script);
  const std::string cmd = "QT_QPA_PLATFORM=offscreen VELMO_CONFIG_DIR='" + ConfigFolder() + "' '" +
                          std::string(VELMO_BUILD_DIR) + "/src/app/velmo-script' '" + Path(name + ".vsc") +
                          "' --log '" + Path(name + ".log") + "' >/dev/null 2>&1";
  const int status = std::system(cmd.c_str());
  // std::system returns a wait status, not the exit code itself: on Linux an exit code of 3
  // arrives as 768 and is decoded here.
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void EndToEndTest::ExpectGolden(const std::string& written, const std::string& golden,
                                const std::vector<Mask>& masks) const {
  std::string got = ReadWholeFile(written);
  // Masks apply in order, each to the previous one's result, and before an update too, so goldens
  // are stored already masked.
  for (const auto& m : masks) got = std::regex_replace(got, m.pattern, m.replacement);
  const std::string path = Fixture("golden/" + golden);
  if (UpdatingGoldens()) return UpdateGolden(path, got);
  EXPECT_EQ(got, ReadGolden(path)) << golden;
}

}  // namespace velmo::test
