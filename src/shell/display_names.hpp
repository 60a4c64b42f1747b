#pragma once
// Display names of the sequences in the Define Sequence Sets dialog: equal names are told apart
// by a suffix "_@" + their number.
#include <string>
#include <vector>

namespace velmo {

// names[0] is unused; names[1..n] are the file's names (20 characters with their trailing blanks).
// For each pair i < j, in the order i = 1.., j = i+1.., whose names are equal at that moment,
// name i becomes its trimmed text + "_@" + i and name j its trimmed text + "_@" + j. Three equal
// names A therefore become A_@1, A_@2 and A. Runs in n log n.
void MakeDisplayNamesDistinct(std::vector<std::string>& names);

}  // namespace velmo
