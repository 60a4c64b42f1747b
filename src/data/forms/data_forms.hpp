#pragma once
// The windows of the data model: the two per-file format dialogs, the NEXUS output options
// (Form2, File menu) and the sequence format (Form16, Data menu). The program's entry calls
// InstallDataForms once, before it starts the windows, to put both in the dialog table.
namespace velmo {

void InstallDataForms();

}  // namespace velmo
