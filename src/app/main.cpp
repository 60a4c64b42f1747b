// Velmo's entry point: the shell's windows join the windowing layer, which starts the program.
#include "platform/ui/startup.hpp"
#include "codon/forms/codon_forms.hpp"
#include "shell/forms/shell_forms.hpp"

int main(int argc, char** argv) {
  velmo::InstallShellForms();
  velmo::InstallCodonForms();
  return velmo::ui::RunProgram(argc, argv);
}
