/*
 * Converts between the dialog's option numbers and its mark texts; the two directions differ for
 * option 3, which "np" selects but which reads back as the empty mark.
 */
#include "codonpref/preference_marks.hpp"

namespace velmo {

int PreferenceOptionOfMark(const std::string& mark) {
  if (mark == "*") return 0;
  if (mark == "**") return 1;
  if (mark == "***") return 2;
  if (mark == "np") return 3;
  return -1;
}

std::string PreferenceMarkOfOption(int option) {
  switch (option) {
    case 0: return "*";
    case 1: return "**";
    case 2: return "***";
    default: return "";
  }
}

std::string PreferenceDialogValue(bool accepted, const std::string& mark) { return accepted ? mark : std::string(); }

}  // namespace velmo
