// Velmo's entry point: the shell's windows and the analysis dialogs join the windowing layer,
// which starts the program.
#include "dialogs/forms/form9.hpp"
#include "platform/ui/startup.hpp"
#include "seqsets/forms/seqsets_forms.hpp"
#include "codon/forms/codon_forms.hpp"
#include "shell/forms/shell_forms.hpp"

int main(int argc, char** argv) {
  velmo::InstallShellForms();
  velmo::RegisterPolymorphismDialogs();
  velmo::InstallFormsOutput();
  velmo::InstallSeqsetsForms();
  velmo::InstallCodonForms();
  return velmo::ui::RunProgram(argc, argv);
}
