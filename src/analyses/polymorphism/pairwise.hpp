#pragma once
// Pairwise differences of the analysed set 1 over the selected region, for the sampling variance
// of Pi and for Pi with the Jukes and Cantor correction. Both count, for every pair of sequences,
// d(i, j): the sites of classes 1 to 4 at which the two differ (invariable sites cannot differ and
// sites with a gap or missing data are left out). One pass over the pairs serves both steps: the
// region's variable sites are copied once into a sequence-major block, and the pass keeps only
// sums, so the cost follows the variable sites and no pairwise matrix is held.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace velmo {

struct PairwiseDifferenceSums {
  std::int32_t sequences = 0;
  unsigned __int128 total = 0;        // T: the sum of d(i, j) over the pairs i < j
  unsigned __int128 squares = 0;      // Q: the sum of d(i, j)^2 over the pairs i < j
  unsigned __int128 row_squares = 0;  // R: the sum over i of (the sum over j of d(i, j))^2
  double jukes_cantor_sum = 0;        // the sum of -3/4 ln(1 - q) over the pairs with q < 1
  std::int64_t jukes_cantor_pairs = 0;
};

// The pass of one run, made when a step first asks for it. With the Jukes and Cantor sums, q =
// 4 d / (3 L) for the net sites L given (3 L in single precision). A failed pass raises its error
// to the step that asked; the next step asks again.
class PairwisePass {
 public:
  PairwisePass(bool jukes_cantor, std::int32_t net_sites) : jukes_cantor_(jukes_cantor), net_sites_(net_sites) {}
  [[nodiscard]] const PairwiseDifferenceSums& Sums();

 private:
  bool jukes_cantor_;
  std::int32_t net_sites_;
  std::optional<PairwiseDifferenceSums> sums_;
};

// The one pass over the pairs i < j of set 1 (rows from 1): `visit`(i, j, d) in pair order with d
// the sites of classes 1 to 4 of the region at which the two differ, and `after_row`(i, pairs
// done) after each i.
void ForEachPairDifference(const std::function<void(std::int32_t, std::int32_t, std::uint32_t)>& visit,
                           const std::function<void(std::int32_t, std::int64_t)>& after_row);

// Reads RegionStart, RegionEnd, SiteClassSet1, Set1Matrix and Set1SequenceCount. The gauge grows
// to 100 over the pairs.
[[nodiscard]] PairwiseDifferenceSums SumPairwiseDifferences(bool jukes_cantor, std::int32_t net_sites);

// Appends the sampling variance of Pi and its standard deviation (NetSites as L). Out of memory:
// its own message, RunOutcome 1, the run goes on without the two lines. Any other failure:
// "Error computing the sampling variance of Pi", AnalysisFailed 1.
void ComputePiSamplingVariance(PairwisePass& pass);

// The mean Jukes and Cantor distance over the pairs that can be corrected (q < 1); nothing when
// no pair can. On a failure: its message, AnalysisFailed 1, and 0.
[[nodiscard]] std::optional<double> ComputePiJukesCantor(PairwisePass& pass);
// The report line of that value ("n.a." when no pair could be corrected), with its leading line
// break.
[[nodiscard]] std::string FormatPiJukesCantorLine(const std::optional<double>& value);

}  // namespace velmo
