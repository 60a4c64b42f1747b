// velmo-script SCRIPT [--log FILE]: starts the program and drives its windows with a script.
#include "app/forms/program_forms.hpp"
#include "platform/ui/script.hpp"

int main(int argc, char** argv) {
  velmo::InstallProgramForms();
  return velmo::ui::ScriptMain(argc, argv);
}
