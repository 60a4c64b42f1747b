#pragma once
// The menu commands of the main window: each sets its analysis code, runs its guards in order,
// opens its dialog and does its bookkeeping after the dialog. Also the toolbar clicks and the
// hooks through which the windows take part.
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace velmo {

// Runs the Click of a menu item ("MenuDnaPol", "mnuFicheros(2)", "export(3)", ...). An unknown
// name raises error 9.
void RunCommand(const std::string& item);
// Whether the item has a command (separators and plain menus have none).
[[nodiscard]] bool HasCommand(const std::string& item);
// Click of toolbar button i (0 to 11).
void ToolbarClick(int index);

// The display names handed to the Define Sequence Sets dialog (index 0 unused).
extern std::vector<std::string> DefPopDisplayNames;

// A file dialog of the main window's common dialog; a Save dialog asks before replacing a file.
struct FileDialogRequest {
  std::string title;
  std::string filter;       // "Name|*.ext|Name|*.a;*.b"
  std::string initial_name;
};

// Hooks the windows install.
struct ShellHooks {
  // The Open and Save dialogs: false on Cancel, else the chosen path. Every save asks through
  // SaveFileDialog (AskSaveFile).
  std::function<bool(const FileDialogRequest&, std::string& path)> OpenFileDialog;
  std::function<bool(const FileDialogRequest&, std::string& path)> SaveFileDialog;
  // The text output window's title panel.
  std::function<void(const std::string&)> SetTextOutputTitle;
  // The graph window's command label ("T1".."T8", "O0".."O7").
  std::function<void(const std::string&)> SendGraphCommand;
  // The active child window's form name ("" when none).
  std::function<std::string()> ActiveChild;
  // The platform's print dialog (false on Cancel) and printer setup (the orientation chosen, 1
  // portrait or 2 landscape; 0 on Cancel).
  std::function<bool()> PrintDialog;
  // The platform's default printer for the next printout: the toolbar prints there without a
  // dialog, never to the file an earlier print dialog chose.
  std::function<void()> UseDefaultPrinter;
  std::function<int()> PageSetupDialog;
};
extern ShellHooks shell_hooks;

// Where the program's documentation (README.md and docs/) lies for an executable in
// `program_folder`, found at run time: its doc/ subfolder (the build copies the documentation
// there) or, for an installed program, ../share/doc/velmo; the first that holds README.md, else "".
[[nodiscard]] std::string DocumentationFolder(const std::string& program_folder);
// The addresses of the program's home page and problem-report page: until the project has public
// pages, README.md and docs/ARCHITECTURE.md of the running program's documentation; "" when it
// has none (the command then shows "Browser Error").
[[nodiscard]] std::string WebPageAddress();
[[nodiscard]] std::string BugReportAddress();

}  // namespace velmo
