/*
 * Gives printing and saving code one shared set of callbacks, created on first use, and wraps some
 * of them so that callers need not test for an empty hook; a cancelled or missing save dialog
 * yields nullopt.
 */
#include "shell/output_hooks.hpp"

#include "platform/state.hpp"

namespace velmo {

OutputHooks& output_hooks() {
  static OutputHooks hooks;
  return hooks;
}

std::optional<std::string> AskSaveFile(const FileDialogRequest& request) {
  std::string path;
  if (!shell_hooks.SaveFileDialog || !shell_hooks.SaveFileDialog(request, path)) return std::nullopt;
  return path;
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
