#pragma once
// After the coding regions or the genetic code of the open file changed in a dialog: the per-site
// codon labels and the codon classes are rebuilt under the file's code, with the busy indicator on
// and "Processing Information..." in the status panel, whose previous text comes back afterwards,
// and an open data view is rebuilt from the new classes.
namespace velmo {

inline constexpr const char* kProcessingInformationStatus = "Processing Information...";

// The busy indicator and the status text are restored also when the rebuild fails; the error
// then reaches the caller.
void RebuildCodonLabelsAndClasses();

}  // namespace velmo
