// velmo-script SCRIPT [--log FILE]: starts the program and drives its windows with a script.
#include "platform/ui/script.hpp"
#include "shell/forms/shell_forms.hpp"

int main(int argc, char** argv) {
  velmo::InstallShellForms();
  return velmo::ui::ScriptMain(argc, argv);
}
