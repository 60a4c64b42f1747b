#pragma once
// The dialogs and windows that the menu commands open, by form name. A form registers its opener
// here when the program starts (every program with the forms libraries registers all of them); a
// program without them opens nothing, and its commands go on as after a Cancel.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

using DialogOpener = std::function<void()>;

void RegisterDialog(const std::string& dialog, DialogOpener opener);
void UnregisterDialog(const std::string& dialog);
[[nodiscard]] bool DialogRegistered(const std::string& dialog);

// Runs the dialog's opener and returns true; without one, returns false.
bool OpenDialog(const std::string& dialog);

// One line of the command table: the menu item, the analysis code it sets (0 none) and the
// dialog or window it opens ("" when it opens none).
struct CommandEntry {
  const char* item;
  int code;
  const char* dialog;
};
[[nodiscard]] const std::vector<CommandEntry>& CommandTable();

}  // namespace velmo
