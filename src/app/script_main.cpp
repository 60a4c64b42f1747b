// velmo-script SCRIPT [--log FILE]: starts the program and drives its windows with a script.
#include "dialogs/forms/form9.hpp"
#include "platform/ui/script.hpp"
#include "seqsets/forms/seqsets_forms.hpp"
#include "codon/forms/codon_forms.hpp"
#include "shell/forms/shell_forms.hpp"

int main(int argc, char** argv) {
  velmo::InstallShellForms();
  velmo::RegisterPolymorphismDialogs();
  velmo::InstallFormsOutput();
  velmo::InstallSeqsetsForms();
  velmo::InstallCodonForms();
  return velmo::ui::ScriptMain(argc, argv);
}
