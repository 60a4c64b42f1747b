#include "shell/output_hooks.hpp"

#include "platform/state.hpp"

namespace velmo {

OutputHooks& output_hooks() {
  static OutputHooks hooks;
  return hooks;
}

std::optional<std::string> AskSaveFile(const std::string& title, const std::string& filter,
                                       const std::string& initial_name) {
  const auto& ask = output_hooks().ask_save_file;
  if (!ask) return std::nullopt;
  return ask(SaveFileRequest{title, filter, initial_name});
}

void RefreshOutputWindowsNow() {
  if (output_hooks().refresh_open_windows) output_hooks().refresh_open_windows();
}

void BringMainWindowToFront() {
  if (output_hooks().bring_main_window_to_front) output_hooks().bring_main_window_to_front();
}

void ShowOutputStatus() {
  if (output_hooks().show_analysis_name_in_status) output_hooks().show_analysis_name_in_status();
}

}  // namespace velmo
