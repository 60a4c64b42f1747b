// Velmo's entry point: every window joins the windowing layer, which starts the program.
#include "app/forms/program_forms.hpp"
#include "platform/ui/startup.hpp"

int main(int argc, char** argv) {
  velmo::InstallProgramForms();
  return velmo::ui::RunProgram(argc, argv);
}
