#pragma once
// Every window of the program joins the windowing layer here, once, before the program starts:
// the entry point, the script driver and the end-to-end tests all call this one function, so a
// new form library is added in one place.
namespace velmo {

void InstallProgramForms();

}  // namespace velmo
