#include "shell/forms/output_services.hpp"

#include "platform/ui/dialogs.hpp"
#include "shell/commands.hpp"
#include "shell/forms/output_forms.hpp"

namespace velmo {

namespace {

// The layer's file dialog as the Open or Save dialog: false on Cancel, else the chosen path.
bool FileDialog(const FileDialogRequest& r, bool save, std::string& path) {
  ui::FileDialogRequest q;
  q.save = save;
  q.title = r.title;
  q.filter = r.filter;
  q.file_name = r.initial_name;
  auto chosen = ui::ShowFileDialog(q);
  if (!chosen) return false;
  path = *chosen;
  return true;
}

}  // namespace

void InstallOutputServicesOfWindows() {
  InstallOutputWindowsOfForms();
  shell_hooks.OpenFileDialog = [](const FileDialogRequest& r, std::string& path) { return FileDialog(r, false, path); };
  shell_hooks.SaveFileDialog = [](const FileDialogRequest& r, std::string& path) { return FileDialog(r, true, path); };
}

}  // namespace velmo
