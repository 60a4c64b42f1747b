// Velmo's entry point: the program starts through the windowing layer.
#include "platform/ui/startup.hpp"

int main(int argc, char** argv) { return velmo::ui::RunProgram(argc, argv); }
