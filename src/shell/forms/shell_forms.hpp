#pragma once
// The main window's part of the program: its menus, toolbar, start-up picture and clock, the
// Qt side of the shell's window services, and the shell's own windows (Data Information, the MEGA
// reading dialog, the citation and the about box). The program's entry calls this once before it
// starts the windows.
class QIcon;

namespace velmo {
void InstallShellForms();
// The shell's dialogs in the dialog table (Data Information, the MEGA reading dialog, the
// citation and the about box).
void RegisterShellDialogs();
// The program's own icon: a double helix, one strand blue and one red, with grey rungs.
[[nodiscard]] QIcon ProgramIcon();
}  // namespace velmo
