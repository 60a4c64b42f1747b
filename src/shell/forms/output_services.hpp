#pragma once
// The windowing layer's side of printing, saving and the log: the save dialog on the layer's
// file dialog, the main window to the front, and the output windows' view. The main window calls
// this once at start-up and fills the remaining hooks (menu items, window count, toolbar state,
// status) with its own operations.
namespace velmo {
void InstallOutputServicesOfWindows();
}  // namespace velmo
