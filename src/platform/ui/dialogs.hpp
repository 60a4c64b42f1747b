#pragma once
// The common dialogs: message boxes, open and save file dialogs, printer setup and print.
// The script driver installs DialogAnswers to answer them from its queues instead of showing
// them; without it the real Qt dialogs are shown.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/host.hpp"
#include "platform/printer.hpp"

namespace velmo::ui {

// A filter "description |pattern |description |pattern" (patterns separated by ";").
struct FileFilter {
  std::string description;
  std::vector<std::string> patterns;
};
[[nodiscard]] std::vector<FileFilter> ParseFileFilter(std::string_view filter);
// The same filter in Qt's form ("FASTA Files (*.fas);;All Files (*)").
[[nodiscard]] std::string QtFileFilter(std::string_view filter);

struct FileDialogRequest {
  bool save = false;
  std::string title;
  std::string filter;      // "description |pattern |..."; empty: all files
  int filter_index = 1;    // which filter is chosen first, from 1
  std::string file_name;   // the initial name (may hold a folder)
  std::string folder;      // the initial folder
  bool ask_overwrite = true;  // save: confirm before replacing an existing file
  bool must_exist = true;     // open: only existing files
};
// The chosen path, or nothing when the user cancelled.
[[nodiscard]] std::optional<std::string> ShowFileDialog(const FileDialogRequest& request);

// The print dialog for the installed Qt printer. False when the user cancelled; otherwise the
// printer is set up (a printer, or a PDF file) for the next document.
[[nodiscard]] bool ShowPrintDialog();
// Printer setup: the orientation; nothing when the user cancelled.
[[nodiscard]] std::optional<PageOrientation> ShowPageSetup(PageOrientation current);

// Answers given in place of the dialogs.
struct PrintAnswer {
  bool cancelled = false;
  std::string pdf_path;
};
class DialogAnswers {
 public:
  virtual ~DialogAnswers() = default;
  virtual MsgResult Message(const MessageRequest& request) = 0;
  virtual std::optional<std::string> File(const FileDialogRequest& request) = 0;
  virtual PrintAnswer Print() = 0;
  virtual std::optional<PageOrientation> PageSetup(PageOrientation current) = 0;
  // A pop-up menu at (x, y) twips of its window: the full name of the item chosen, nothing when
  // it is dismissed; PopupRefused hears why the chosen item could not be chosen.
  virtual std::optional<std::string> Popup(const std::string& menu, int x, int y) {
    (void)menu, (void)x, (void)y;
    return std::nullopt;
  }
  virtual void PopupRefused(const std::string& reason) { (void)reason; }
};
void InstallDialogAnswers(DialogAnswers* answers);  // nullptr: show the real dialogs
[[nodiscard]] DialogAnswers* InstalledDialogAnswers();

// A message box on screen (no answers consulted).
[[nodiscard]] MsgResult ShowMessageBox(const MessageRequest& request);
// How a message box is written in a log: "[title] icon buttons: text" (line breaks as "\n").
[[nodiscard]] std::string DescribeMessage(const MessageRequest& request);

}  // namespace velmo::ui
