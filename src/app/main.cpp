// Velmo's entry point: the program starts through the windowing layer.
#include "dialogs/forms/form9.hpp"
#include "platform/ui/startup.hpp"

int main(int argc, char** argv) {
  velmo::RegisterPolymorphismDialogs();
  return velmo::ui::RunProgram(argc, argv);
}
