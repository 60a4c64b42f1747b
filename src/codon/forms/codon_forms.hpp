#pragma once
// The windows of the codon engine: the coding-region dialog (Form14) and the genetic-code dialog
// (Form15), with their help topics. The program's entry calls InstallCodonForms once, before it
// starts the windows, to put both dialogs in the dialog table of the main window's commands.
namespace velmo {

namespace ui {
class Form;
}

void InstallCodonForms();

// Where both dialogs go, in twips: top = (main window height - dialog height) / 2 + 200 and
// left = (main window width - dialog width) / 2, a negative value becoming 0.
struct CodonDialogPlace {
  int left = 0;
  int top = 0;
};
[[nodiscard]] CodonDialogPlace PlaceCodonDialog(int main_width, int main_height, int width, int height);

// What both dialogs share: a fixed border without a control box (the window's own close then
// runs their Cancel path) and bold "MS Sans Serif" 8.25 on every control; called once the
// controls exist.
void StyleCodonDialog(ui::Form& dialog);
// Moves the dialog to its place over the main window.
void MoveCodonDialog(ui::Form& dialog);

}  // namespace velmo
