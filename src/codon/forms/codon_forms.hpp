#pragma once
// The windows of the codon engine: the coding-region dialog (Form14) and the genetic-code dialog
// (Form15), with their help topics. The program's entry calls InstallCodonForms once, before it
// starts the windows, to put both dialogs in the dialog table of the main window's commands.
namespace velmo {

void InstallCodonForms();

// Where both dialogs go, in twips: top = (main window height - dialog height) / 2 + 200 and
// left = (main window width - dialog width) / 2, a negative value becoming 0.
struct CodonDialogPlace {
  int left = 0;
  int top = 0;
};
[[nodiscard]] CodonDialogPlace PlaceCodonDialog(int main_width, int main_height, int width, int height);

}  // namespace velmo
