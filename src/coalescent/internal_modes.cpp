/*
 * Carries out the alternative coalescent steps and statistics that the internal switches select,
 * on the global state of the current replicate: its tree, its sample matrix and its random stream.
 * The tree routines redraw or reshape the genealogy, while the haplotype and missing-data routines
 * turn the result into one value. The output vectors follow a separate path: sized before the
 * first replicate, filled by replicate number, then written to the report after the last.
 */
#include "coalescent/internal_modes.hpp"

#include <algorithm>
#include <exception>
#include <string>
#include <unordered_map>

#include "coalescent/genealogy.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "coalescent/uniform_random.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "stats/distributions.hpp"
#include "stats/numeric.hpp"

namespace velmo {

CoalMatrix CoalMissingDataMatrix;
std::vector<double> CoalReplicateValues;
std::vector<double> CoalReplicateSegSites;
std::vector<double> CoalReplicateExtra;

void BuildTopologyWithPartitionInternalMode() {
  // Without this guard the loop below would never end, since a clade of 7 has to leave at least
  // one sequence outside it.
  if (CoalSampleSize < 8) {
    MsgBox("Error in the Coalescent Module, PartIseqs Is > sample_size - 1 : ", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
    // The thrown type does not derive from std::exception, so handlers for that type let it pass
    // instead of reporting a second error.
    throw CoalescentRunEnded{};
  }
  do {
    BuildRandomCoalescentTopology();
  } while (!HasCladeOfSize(7));
}

// Indices n to 2n - 2 are the internal nodes. A time of 0.6 becomes 0.15 and 0.1 stays put, so the
// mapping keeps the order of the nodes and no branch turns negative.
void RescaleTimesInternalMode() {
  for (std::int32_t j = CoalSampleSize; j <= 2 * CoalSampleSize - 2; ++j) {
    if (CoalNodeTime[j] > 0.1) CoalNodeTime[j] = 0.1 + (CoalNodeTime[j] - 0.1) * 0.1;
  }
}

bool TestThetaAcceptanceInternalMode(double tree_length) {
  const std::int32_t s = CoalFixedS;
  // A Poisson probability of s is highest when the mean is s, so the divisor scales the ratio to
  // at most 1. With theta 11 and s = 5, a tree length near 0.91 gives mean 5 and a ratio near 1.
  const double ratio = ComputePoissonProbability(CoalTheta * tree_length / 2, s) / ComputePoissonProbability(s, s);
  return ratio > DrawUniformRandom(CoalSeed);
}

void ResampleCoalescentInternalModes() {
  CoalTheta = 11;
  // The first test judges the tree already in place; if it passes, that tree and its mutations
  // stay as they are. Each test also uses one draw from CoalSeed.
  if (TestThetaAcceptanceInternalMode(ComputeTotalTreeLength())) return;
  do {
    BuildRandomCoalescentTopology();
    DrawCoalescenceTimes();
  } while (!TestThetaAcceptanceInternalMode(ComputeTotalTreeLength()));
  // Mutations placed earlier belonged to a discarded tree, so they are placed anew on the accepted
  // one.
  PlaceFixedMutationsOnTree();
}

std::int32_t CountDistinctHaplotypesInRange(std::int32_t first, std::int32_t last) {
  const std::int32_t n = CoalSampleMatrix.Sequences();
  std::unordered_map<std::string, int> seen;
  for (std::int32_t i = 0; i < n; ++i) {
    std::string row;
    // Cell values become raw bytes of the key, so two sequences share a key exactly when they
    // agree at every site of the window.
    for (std::int32_t s = first; s <= last; ++s) row += static_cast<char>(CoalSampleMatrix.At(s, i));
    seen.emplace(std::move(row), 0);
  }
  return static_cast<std::int32_t>(seen.size());
}

std::int32_t ComputeCoalescentSmax(std::int32_t s) {
  if (CoalRecombinationMode == kCoalNoRecombination) {
    // Windows depend on which sites are neighbours, so the matrix is built from the tree and its
    // sites put in position order first. In the other modes the matrix is read as it stands.
    BuildSimulatedSampleMatrix();
    if (s > 1) ShuffleSimulatedSitePositions(s);
  }
  std::int32_t best = 0;
  for (std::int32_t first = 1; first <= s; ++first) {
    std::int32_t last = first;
    while (last <= s && CountDistinctHaplotypesInRange(first, last) <= CoalHaplotypeLimit) ++last;
    // The loop stops one site past the window: first = 2 and last = 5 mean sites 2 to 4, width 3.
    // Widening a window never lowers the haplotype count, so the first excess settles this start.
    best = std::max(best, last - first);
  }
  return best;
}

double InternalHaplotypeValue(const std::vector<std::int32_t>& labels, double hd) {
  switch (InternalMode) {
    case 4: return CountIdenticalLines(labels, false);
    case 41: return CountIdenticalLines(labels, true);
    case 6: return ComputeCoalescentSmax(CoalFixedSGiven() ? CoalFixedS : CoalReplicateS);
    default: return hd;
  }
}

void InsertRandomMissingData(std::int32_t s) {
  const std::int32_t n = CoalSampleMatrix.Sequences();
  CoalMissingDataMatrix = CoalSampleMatrix;
  const std::int32_t cells = n * s;
  // For 10 sequences and 20 sites, 200 cells give 73.576, cut to 73 missing cells.
  const auto target = static_cast<std::int32_t>(Int(cells * 0.36788));
  std::int32_t missing = 0;
  while (missing < target) {
    const auto c = static_cast<std::int32_t>(Int(DrawUniformRandom(CoalSeed) * cells));
    // Cells are numbered site by site from 0, with sites counted from 1 and sequences from 0: for
    // n = 10, c = 37 is site 4, sequence 7.
    const std::int32_t site = c / n + 1;
    const std::int32_t seq = c % n;
    // A cell already marked holds 5 and is drawn again, so the target counts distinct cells and
    // the number of draws varies.
    if (CoalMissingDataMatrix.At(site, seq) < 3) {
      CoalMissingDataMatrix.At(site, seq) = kCoalMissingCell;
      ++missing;
    }
  }
}

double ComputeSimulatedTajimaDm(std::int32_t s) {
  const std::int32_t n = CoalMissingDataMatrix.Sequences();
  std::int32_t kept = 0;
  double sum_n = 0, sum_pi = 0, sum_theta = 0;
  for (std::int32_t site = 1; site <= s; ++site) {
    std::int32_t c0 = 0, c1 = 0, c5 = 0;
    for (std::int32_t i = 0; i < n; ++i) {
      const std::uint8_t v = CoalMissingDataMatrix.At(site, i);
      c0 += v == 0 ? 1 : 0;
      c1 += v == 1 ? 1 : 0;
      c5 += v == kCoalMissingCell ? 1 : 0;
    }
    const std::int32_t nj = n - c5;
    // Sites with three or fewer known cells are left out of the sums and of the mean sample size.
    if (nj <= 3) continue;
    ++kept;
    sum_n += nj;
    if (c0 == nj || c1 == nj) continue;
    const double dn = nj;
    // Heterozygosity with the small-sample correction: 7 zeros and 3 ones give 10/9 x (1 - 0.49 -
    // 0.09), about 0.467.
    sum_pi += dn / (dn - 1) * (1 - (c0 / dn) * (c0 / dn) - (c1 / dn) * (c1 / dn));
    sum_theta += 1 / ComputeHarmonicA1Double(nj);
  }
  if (kept <= 0) return kCoalUndefined;
  const double nbar = sum_n / kept;
  double a2 = 0;
  // The mean of the known cells per site need not be whole (8 and 9 give 8.5), hence the
  // fractional version, which also sets a2.
  const double a1 = ComputeHarmonicSumsFractional(nbar, a2);
  const double b1 = (nbar + 1) / (3 * (nbar - 1));
  const double b2 = 2 * (nbar * nbar + nbar + 3) / (9 * nbar * (nbar - 1));
  const double c1 = b1 - 1 / a1;
  const double c2 = b2 - (nbar + 2) / (a1 * nbar) + a2 / (a1 * a1);
  const double e1 = c1 / a1;
  const double e2 = c2 / (a1 * a1 + a2);
  const double ds = kept;
  return Divide(sum_pi - sum_theta, Sqr(ds * e1 + ds * (ds - 1) * e2));
}

double ComputeReplicateTajimaDm(std::int32_t s) {
  try {
    InsertRandomMissingData(s);
    return ComputeSimulatedTajimaDm(s);
  } catch (const std::exception&) {
    // A returned 0 could also be a real value of D, so the flag is what marks the failure.
    AnalysisFailed = 1;
    MsgBox("Error computing Tajima's D w/missing data : ", MsgButtons::OK, MsgIcon::Exclamation);
    return 0;
  }
}

void BeginInternalOutput(std::int32_t replicates) {
  if (InternalOutputMode == 0) {
    CoalReplicateValues.clear();
    CoalReplicateSegSites.clear();
    CoalReplicateExtra.clear();
    return;
  }
  // Replicates are numbered from 1, so element 0 is spare.
  const auto size = static_cast<std::size_t>(replicates) + 1;
  CoalReplicateValues.assign(size, 0.0);
  CoalReplicateSegSites.assign(size, 0.0);
  CoalReplicateExtra.assign(size, 0.0);
}

void RecordInternalOutputValue(std::int32_t replicate, double x) {
  if (InternalOutputMode != 0) CoalReplicateValues[replicate] = x;
}

void RecordInternalOutputSites(std::int32_t replicate, std::int32_t s) {
  if (InternalOutputMode == 0) return;
  CoalReplicateSegSites[replicate] = s;
  CoalReplicateExtra[replicate] = 0;
}

// Needs at least one recorded replicate. Element 0 is skipped, as its 0 could otherwise become the
// minimum.
std::vector<std::int32_t> BuildReplicateHistogram(double& min, double& width) {
  const auto begin = CoalReplicateValues.begin() + 1;
  min = *std::min_element(begin, CoalReplicateValues.end());
  const double max = *std::max_element(begin, CoalReplicateValues.end());
  width = (max - min) / 99;
  std::vector<std::int32_t> counts(100, 0);
  for (auto it = begin; it != CoalReplicateValues.end(); ++it) {
    for (int c = 0; c < 100; ++c) {
      // Bins are centred on min + c x width: from 0 to 99 the width is 1, and 0.5 falls in bin 1.
      // The break keeps a value from being counted again in later bins.
      if (min + c * width + width / 2 > *it) {
        ++counts[c];
        break;
      }
    }
  }
  return counts;
}

void AppendInternalOutputText(std::string& report) {
  if (InternalOutputMode == 1) {
    double min = 0, width = 0;
    const std::vector<std::int32_t> counts = BuildReplicateHistogram(min, width);
    report += NewLine + NewLine;
    for (int c = 0; c < 100; ++c) {
      report += CStrSingle(static_cast<float>(min + c * width)) + "   " + CStr(counts[c]) + NewLine;
    }
  } else if (InternalOutputMode == 2) {
    report += NewLine + NewLine;
    std::string buffer;
    const auto replicates = static_cast<std::int32_t>(CoalReplicateValues.size()) - 1;
    for (std::int32_t i = 1; i <= replicates; ++i) {
      buffer += CStr(i) + "  " + CStr(CoalReplicateValues[i]) + "  " + CStr(CoalReplicateSegSites[i]) + "  " +
                CStr(CoalReplicateExtra[i]) + NewLine;
      if (i % 1000 == 0) {
        report += buffer;
        buffer.clear();
      }
    }
    // Adds the lines since the last full thousand: with 2500 replicates, the final 500.
    report += buffer;
  }
}

}  // namespace velmo

static velmo::StateReset reset_coalescent_internal([] {
  velmo::CoalMissingDataMatrix = velmo::CoalMatrix();
  velmo::CoalReplicateValues.clear();
  velmo::CoalReplicateSegSites.clear();
  velmo::CoalReplicateExtra.clear();
});
