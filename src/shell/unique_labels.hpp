#pragma once
// The labels of one written file made unique: two taxa with the same label cannot be told apart,
// and other programs refuse or rename them.
#include <cstddef>
#include <string>
#include <vector>

namespace velmo {

enum class LabelForm {
  Plain,   // FASTA, NBRF/PIR, MEGA: no length limit
  Phylip,  // at most 10 characters (the padding is added by the writer)
  Nexus,   // a NEXUS token, maybe quoted; compared with its quotes undone, at most 18 when quoted
};

// The second and later labels of a group that are equal ignoring case (NEXUS labels with their
// quoting undone) get "_2", "_3", ... in place of their last characters, so that they keep the
// form's limit (a UTF-8 character is dropped whole, never cut), taking the next number while the
// result still equals a label of the file. A
// NEXUS label so changed is written quoted. Labels already unique are left as they are.
void MakeLabelsUnique(std::vector<std::string>& labels, LabelForm form);

// The text a NEXUS reader takes from a label: the quotes of a quoted label removed, its doubled
// apostrophes single.
[[nodiscard]] std::string UnquotedNexusLabel(const std::string& label);

}  // namespace velmo
