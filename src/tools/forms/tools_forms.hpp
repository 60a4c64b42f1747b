#pragma once
// The three statistical tools of the Tools menu join the program here (from InstallProgramForms).
namespace velmo {

void InstallToolsForms();

}  // namespace velmo
