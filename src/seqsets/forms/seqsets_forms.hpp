#pragma once
// Puts the set dialogs and Include / Exclude Sequences at the main window's disposal: the factories
// of the two set-dialog wrappers and the openers of the commands "dlgDefPop", "dlgActivePop" and
// "Include_seqs". The program calls it once at start-up, before the first command runs.
namespace velmo {

void InstallSeqsetsForms();

}  // namespace velmo
