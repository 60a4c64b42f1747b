#pragma once
// The windowing layer's side of opening, saving, printing and the log: the Open and Save dialogs
// on the layer's file dialog (a Save dialog asks before replacing a file) and the output windows'
// view. The main window calls this once at start-up and fills the output hooks with its own
// operations.
namespace velmo {
void InstallOutputServicesOfWindows();
}  // namespace velmo
