#pragma once
// The one application object of the benchmark program, for the benchmarks that drive windows
// (offscreen). It is made on first use and ended by the program's main once every benchmark has
// run (bench_main.cpp): the windows are torn down first, then the application, before any static
// object goes.
#include <QApplication>

#include <cstdlib>
#include <memory>

#include "platform/ui/startup.hpp"

namespace velmo::bench {

namespace detail {
struct Application {
  int argc = 1;
  char name[12] = "velmo_bench";
  char* argv[2] = {name, nullptr};
  std::unique_ptr<QApplication> app;
  bool started = false;
};
inline Application& TheApplication() {
  static Application a;
  return a;
}
}  // namespace detail

// The application; with `start_program`, the program's main window and host are started in it too.
inline QApplication& App(bool start_program = false) {
  detail::Application& a = detail::TheApplication();
  if (!a.app) {
    ::setenv("QT_QPA_PLATFORM", "offscreen", 1);
    a.app = std::make_unique<QApplication>(a.argc, a.argv);
  }
  if (start_program && !a.started) {
    ui::StartProgram();
    a.started = true;
  }
  return *a.app;
}

// Closes every window, then destroys the application object (nothing when none was made).
inline void EndApp() {
  detail::Application& a = detail::TheApplication();
  if (!a.app) return;
  ui::StopProgram();
  a.started = false;
  a.app.reset();
}

}  // namespace velmo::bench
