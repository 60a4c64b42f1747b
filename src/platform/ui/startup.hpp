#pragma once
// The program's start-up on the windowing layer, shared by velmo and velmo-script: installs
// the Qt host and printer, loads the main window (its Load event is the program's start-up) and
// shows it at the size of the screen.
namespace velmo::ui {

void StartProgram();
// Unloads every window and restores the silent host and printer.
void StopProgram();
// velmo: the application, the start-up and the event loop; returns the exit code.
int RunProgram(int argc, char** argv);

}  // namespace velmo::ui
