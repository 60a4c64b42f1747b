#pragma once
// Extraction of the analysed sets: before an analysis computes anything, the sequences it works on
// are copied out of the data model into the working sets 1, 2 and 3 (Set1Matrix ...). A set's rows
// are its included members in the set's own member order; excluded members leave no gap. Members
// outside 1 to FileNumSequences are skipped. A set number that names no set of SequenceSets raises
// error 9 to the caller.
#include <cstdint>

namespace velmo {

// Set 1 for the single-set analyses. set_index below 1: all included sequences (the working
// alignment and its per-site summaries, copied as they are); k >= 1: set k, then its classes and
// diversities. Sets AnalysisSampleSize to Set1SequenceCount.
void ExtractSequenceSetForAnalysis(std::int16_t set_index);
// Sets 1 and 2 from ChosenSet1 and ChosenSet2; no per-site summary (callers classify themselves).
void ExtractTwoSequenceSets();
// Set 1 alone from ChosenSet1, without per-site summaries.
void ExtractFirstSequenceSet();
// Set 3 from ChosenSet3.
void ExtractThirdSequenceSet();

}  // namespace velmo
