#pragma once
// The dialogs and windows that the menu commands open, by form name. A form registers its opener
// here when the program starts; a command whose dialog has no opener yet shows a notice naming
// the command instead, and then goes on as after a Cancel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

using DialogOpener = std::function<void()>;

void RegisterDialog(const std::string& dialog, DialogOpener opener);
void UnregisterDialog(const std::string& dialog);
[[nodiscard]] bool DialogRegistered(const std::string& dialog);

// Runs the dialog's opener and returns true; without one, shows the notice for the command
// caption and returns false.
bool OpenDialog(const std::string& dialog, std::string_view command_caption);
// The notice: an information box titled "Velmo" with the caption without "&" and "...", two line
// breaks and "This command is not available in this version yet."
void ShowNotBuiltNotice(std::string_view command_caption);

// One line of the command table: the menu item, the analysis code it sets (0 none) and the
// dialog or window it opens ("" when it opens none).
struct CommandEntry {
  const char* item;
  int code;
  const char* dialog;
};
[[nodiscard]] const std::vector<CommandEntry>& CommandTable();
// The dialogs of the table that are not built in this version: their commands show the notice.
[[nodiscard]] const std::vector<std::string>& PendingDialogs();
// True when the command still shows the notice: its dialog is pending and does not run its code.
[[nodiscard]] bool CommandPending(const CommandEntry& e);

}  // namespace velmo
