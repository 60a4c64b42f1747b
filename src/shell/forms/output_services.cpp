#include "shell/forms/output_services.hpp"

#include "platform/host.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/main_window.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/output_hooks.hpp"

namespace velmo {

void InstallOutputServicesOfWindows() {
  InstallOutputWindowsOfForms();
  OutputHooks& h = output_hooks();
  h.ask_save_file = [](const SaveFileRequest& r) {
    ui::FileDialogRequest d;
    d.save = true;
    d.title = r.title;
    d.filter = r.filter;
    d.file_name = r.initial_name;
    d.ask_overwrite = true;
    return ui::ShowFileDialog(d);
  };
  h.bring_main_window_to_front = [] {
    if (ui::MainWindow* w = ui::TheMainWindow()) w->BringToFront();
  };
  if (!h.refresh_open_windows) h.refresh_open_windows = [] { host().Repaint(); };
}

}  // namespace velmo
