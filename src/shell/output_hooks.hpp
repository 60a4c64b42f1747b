#pragma once
// What the Qt-free printing, saving and logging ask of the main window: repaints, bringing the
// main window to the front, the status of the current output and the two log items of the File
// menu; the save dialog is the main window's (shell_hooks.SaveFileDialog). The main window fills
// these in; tests record them. Every hook may be left empty: a missing save dialog counts as
// cancelled, the others do nothing.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "shell/commands.hpp"

namespace velmo {

struct OutputHooks {
  std::function<void()> refresh_open_windows;
  std::function<void()> bring_main_window_to_front;
  std::function<void()> repaint_data_information;
  // The status text of the current output (the analysis title while output is shown).
  std::function<void()> show_analysis_name_in_status;
  // A File-menu item by name: its caption and enabled state.
  std::function<void(const std::string& item, const std::string& caption, bool enabled)> set_menu_item;
  // The output windows' calls into the main window and into later subsystems: the count of open
  // output windows (TrackOutputWindows), the toolbar state (SetToolbarState), the graph window of
  // the current output (Form8), and the codon table of one sequence (ShowCodonUsageTable, with
  // its row in the analysed set and the scaled chi-square text of its grid row).
  std::function<void(std::int16_t closing)> track_output_windows;
  std::function<void(std::int16_t state)> set_toolbar_state;
  std::function<void()> open_graph_window;
  std::function<void(std::int16_t sequence, const std::string& chi)> show_codon_usage_table;
};

[[nodiscard]] OutputHooks& output_hooks();

// The filters of the save dialogs.
inline constexpr const char* kOutputFilesFilter = "Output Files (*.out) |*.out |All Files (*.*) |*.*";
inline constexpr const char* kVovAvezizFilter =
    "VOV Aveziz Data Files (*.dsf) |*.dsf|Output Files (*.out) |*.out|All Files (*.*) |*.*";

// Shorthands that respect empty hooks. AskSaveFile: the chosen path of the Save dialog, or
// nothing when it was cancelled.
[[nodiscard]] std::optional<std::string> AskSaveFile(const FileDialogRequest& request);
void RefreshOutputWindowsNow();
void BringMainWindowToFront();
void ShowOutputStatus();

}  // namespace velmo
