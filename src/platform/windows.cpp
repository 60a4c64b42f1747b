#include "platform/windows.hpp"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace velmo {
namespace {

// Until the windows exist nothing is loaded; the process still ends when asked.
class NoWindows final : public WindowServices {
 public:
  void Unload(const std::string&) override {}
  void Hide(const std::string&) override {}
  void Reload(const std::string&) override {}
  void Repaint(const std::string&) override {}
  void BringMainToFront() override {}
  void RestoreNormal(const std::string&) override {}
  bool HelpContents() override { return false; }
  bool HelpSearch() override { return false; }
  void HelpQuit() override {}
  bool OpenAddress(const std::string&) override { return false; }
  [[noreturn]] void EndProcess(int status) override {
    std::fflush(nullptr);
    std::_Exit(status);
  }
};

NoWindows no_windows;
WindowServices* installed = &no_windows;

}  // namespace

WindowServices& windows() { return *installed; }
void InstallWindows(WindowServices* w) { installed = w ? w : &no_windows; }

RecordingWindows::RecordingWindows() : previous_(&windows()) { InstallWindows(this); }
RecordingWindows::~RecordingWindows() { InstallWindows(previous_ == this ? nullptr : previous_); }

void RecordingWindows::Unload(const std::string& form) {
  auto it = std::find(loaded.begin(), loaded.end(), form);
  if (it == loaded.end()) return;
  loaded.erase(it);
  calls.push_back("Unload " + form);
  if (on_unload) on_unload(form);
}
void RecordingWindows::Hide(const std::string& form) { calls.push_back("Hide " + form); }
// Out of line, and the text made in its place in the list: GCC 12 optimising misreads the copy of
// this literal into a temporary text as out of bounds, inlined into the callers (-O2) and here,
// where the temporary is moved into the list (-O3).
void RecordingWindows::BringMainToFront() { calls.emplace_back("BringMainToFront"); }
bool RecordingWindows::HelpContents() {
  calls.push_back("HelpContents");
  return help_works;
}
bool RecordingWindows::HelpSearch() {
  calls.push_back("HelpSearch");
  return help_works;
}
bool RecordingWindows::OpenAddress(const std::string& address) {
  calls.push_back("OpenAddress " + address);
  return browser_works;
}
void RecordingWindows::EndProcess(int status) {
  calls.push_back("EndProcess " + std::to_string(status));
  throw ProcessEnded{status};
}

}  // namespace velmo
