#pragma once
// Synonymous and nonsynonymous substitutions of set 1 over the selected region: the synonymous
// sites of every sequence (after Nei and Gojobori), the synonymous and nonsynonymous differences
// of every pair along the codon pathways, optionally the differences at noncoding positions, and
// from them Pi(s), Pi(a) and the Pi of silent sites with their Jukes and Cantor values. The report
// reads the results; a run starts from ClearSynonymousResults.
#include <cstdint>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

// Synonymous sites of sequence j (1..n) over the analysed codons.
extern Array1<float> SynonymousSitesPerSequence;
// Codon positions analysed: 3 per complete, gap-free codon of the region.
extern std::int32_t CodingSitesAnalysed;
// Noncoding positions of the region taken into the noncoding count.
extern std::int32_t NoncodingSitesAnalysed;
// Per pair i < j in pair order (1,2), (1,3) .. (n-1,n): the synonymous differences (plus the
// noncoding ones after the noncoding count; the noncoding ones alone without coding regions) and
// the nonsynonymous differences.
extern std::vector<float> PairSynonymousDifferences;
extern std::vector<float> PairNonsynonymousDifferences;
extern float PiSynonymous, PiSynonymousJC, PiNonsynonymous, PiNonsynonymousJC, PiSilent, PiSilentJC;
extern std::int16_t PiSynonymousJCNotApplicable, PiNonsynonymousJCNotApplicable, PiSilentJCNotApplicable;
extern std::int16_t SynStopCodonFound;

// The place of pair i < j of n sequences in the pair arrays.
[[nodiscard]] inline std::size_t PairPlace(std::int32_t i, std::int32_t j, std::int32_t n) {
  const auto a = static_cast<std::size_t>(i - 1), nn = static_cast<std::size_t>(n);
  return a * nn - a * (a + 1) / 2 + static_cast<std::size_t>(j - i - 1);
}

// Every result above to its start value, CodonsWithGaps too.
void ClearSynonymousResults();
// Each procedure shows its own message and sets AnalysisFailed when it fails.
void ComputeSynonymousSitesPerSequence();
void CountSynonymousPairwiseDifferences();
void ComputeSynonymousNonsynonymousDiversity();
void CountNoncodingPairwiseDifferences();
void ComputeNoncodingDiversity();
// Gives back the pair arrays and the per-sequence sites (the report's last step).
void ReleaseSynonymousArrays();

}  // namespace velmo
