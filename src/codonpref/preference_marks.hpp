#pragma once
// The preference-mark dialog's choice without its window: four options Pref* ("*"), Pref** ("**"),
// Pref*** ("***") and UnPref (the empty mark), preset from a mark and read back after the dialog.
#include <string>

namespace velmo {

// The option (0 to 3) a preset selects: "*", "**", "***" and "np"; -1 for any other text.
[[nodiscard]] int PreferenceOptionOfMark(const std::string& mark);
// The mark option 0 to 3 stands for ("" for UnPref and for any other number).
[[nodiscard]] std::string PreferenceMarkOfOption(int option);
// What the dialog gives back: the chosen mark after OK, "" after Cancel.
[[nodiscard]] std::string PreferenceDialogValue(bool accepted, const std::string& mark);

}  // namespace velmo
