// velmo-script SCRIPT [--log FILE]: starts the program and drives its windows with a script.
#include "platform/ui/script.hpp"

int main(int argc, char** argv) { return velmo::ui::ScriptMain(argc, argv); }
