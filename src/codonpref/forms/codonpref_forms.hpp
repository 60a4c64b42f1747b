#pragma once
// The windows of the codon-preference tables: the table editor (TBPrefUnPref), its name dialog
// (Dialog) and the preference-mark dialog (Dialog1, which nothing opens). The program's entry calls
// InstallCodonPrefForms once to put the editor in the dialog table.
//
// Another dialog opens the editor as the main window's command does, with
// RunCommand("MenuGCPreferentTable") (shell/commands.hpp): it shows the editor modally and returns
// once it closed; CurrentCodonPreferenceTable and CodonPreferenceTables are then read afresh.
namespace velmo {

void InstallCodonPrefForms();

}  // namespace velmo
