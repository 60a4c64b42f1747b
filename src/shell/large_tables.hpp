#pragma once
// Pairwise tables too large for a grid (synonymous and nonsynonymous pairs, linkage
// disequilibrium site pairs): the question whether to write them to a file, and the two openers
// that head the file and leave it open (buffered) for the caller's rows.
#include <cstdint>

namespace velmo {

void AskSaveLargePairwiseOutput(std::int32_t rowCount);
void AskSaveLargeLDOutput(float rowCount);
// On success `file` is the open file; on a cancelled dialog or a failure LargeOutputFileFailed
// is 1 (a failure with its message) and no file is open. Either table replaces the chosen file
// only when it is closed complete (AbandonOutputFile leaves the file as it was).
void OpenPairwiseSynonymousFile(std::int16_t& file);
void OpenLDPairwiseFile(std::int16_t& file);

}  // namespace velmo
