#pragma once
// The windows under test run in one QApplication per test program (offscreen); each test
// starts the program's main window and stops it again.
#include <gtest/gtest.h>

#include <QApplication>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/clock.hpp"
#include "platform/state.hpp"
#include "platform/ui/startup.hpp"

namespace velmo::ui::testing {

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override {
    static int argc = 1;
    static char name[] = "test_platform_ui";
    static char* argv[] = {name, nullptr};
    // Several test files of one program may each register this environment: one application.
    if (!qApp) app_ = new QApplication(argc, argv);
  }
  void TearDown() override {
    delete app_;
    app_ = nullptr;
  }

 private:
  QApplication* app_ = nullptr;
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    dir_ = std::filesystem::path(VELMO_BUILD_DIR) / "test-output" / "ui" /
           ::testing::UnitTest::GetInstance()->current_test_info()->name();
    std::filesystem::remove_all(dir_);
    std::filesystem::create_directories(dir_);
    StartProgram();
  }
  void TearDown() override {
    StopProgram();
    ReleaseClock();
    ResetProgramState();
  }
  [[nodiscard]] std::string Path(const std::string& name) const { return (dir_ / name).string(); }
  [[nodiscard]] static std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path dir_;
};

}  // namespace velmo::ui::testing
