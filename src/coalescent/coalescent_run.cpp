/*
 * Runs coalescent simulations and summarises one statistic over them. The request is first copied
 * into the shared Coal state; then each replicate simulates a sample, which leaves its site count,
 * its average difference and, where needed, its matrix in that state, and the statistic is
 * computed from there. Valid values go to the tail lists, which yield the confidence limits
 * without storing all replicates, and to running sums for the average and probability. The order
 * is fixed: prepare, then simulate before computing, and read the limits only after the last
 * value. The result carries formatted texts for the dialog, and the report goes to ReportText.
 */
#include "coalescent/coalescent_run.hpp"

#include <algorithm>
#include <cmath>
#include <exception>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/ewens_fu.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/internal_modes.hpp"
#include "coalescent/recombination.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/random.hpp"
#include "stats/numeric.hpp"

namespace velmo {
namespace {

// Stands in for a requested seed of 0; the report shows the seed really used.
constexpr std::int32_t kDefaultSeed = 111295;
const char* const kResultMask = "0.00000";

// Asked only when there is no recombination. The codes left out (0 to 5 and 10) work from the
// tree's differences, labels or site count, so building the matrix for them would be wasted time
// in every replicate.
bool NeedsMatrix(std::int32_t code) { return (code >= 6 && code <= 9) || (code >= 11 && code <= 21); }

}  // namespace

// Without recombination the haplotype statistics build no sample matrix, so the labels must come
// from the tree. The other modes have a matrix, read over the sites of the current replicate.
std::vector<std::int32_t> CoalescentReplicateHaplotypeLabels() {
  if (CoalRecombinationMode == kCoalNoRecombination) return TreeHaplotypeLabels();
  return MatrixHaplotypeLabels(CoalReplicateS);
}

// The share of values in one tail: 95 gives (100 - 95) / 200 = 0.025. The dialog's memory check
// and the tail lists both call this, so they agree on the rounding to float.
float CoalescentTailFraction(double confidence_percent) {
  const float percent = static_cast<float>(confidence_percent);
  return static_cast<float>((100.0 - percent) / 200.0);
}

// Slot 0 is unused, so a value's rank is its index. 1000 replicates at 95 % keep 25 values in each
// tail; 10 replicates would give 0, which is raised to 1 so that a limit can be read.
void CoalescentTails::Allocate(double confidence_percent, std::int32_t replicates) {
  q_ = CoalescentTailFraction(confidence_percent);
  k_ = static_cast<std::int32_t>(Int(static_cast<double>(q_) * replicates));
  if (k_ == 0) k_ = 1;
  lower_.assign(static_cast<std::size_t>(k_) + 1, 0.0);
  upper_.assign(static_cast<std::size_t>(k_) + 1, 0.0);
}

// Positions must run 1, 2, 3 without gaps over the valid values. Once k values are in, lower_
// holds the k smallest in ascending order and upper_ the k largest in descending order, so slot k
// is the one to beat in both. With k = 3, the values 5, 1, 4 give lower 1, 4, 5 and upper 5, 4, 1;
// a following 2 makes them 1, 2, 4 and 5, 4, 2.
void CoalescentTails::Record(double x, std::int32_t position) {
  const std::int32_t k = k_;
  if (position < k) {
    lower_[position] = x;
  } else if (position == k) {
    lower_[k] = x;
    // The first k values are both the smallest and the largest so far, so one sort serves both
    // lists, the upper one being filled in reverse.
    std::stable_sort(lower_.begin() + 1, lower_.begin() + k + 1);
    for (std::int32_t a = 1; a <= k; ++a) upper_[k - a + 1] = lower_[a];
  } else {
    if (x < lower_[k]) {
      // Behind the values equal to it.
      const auto at = std::upper_bound(lower_.begin() + 1, lower_.begin() + k + 1, x);
      // Shifts the values from the insertion point one slot up and drops the old value in slot k.
      // The test above guarantees that the insertion point is within the list.
      std::move_backward(at, lower_.begin() + k, lower_.begin() + k + 1);
      *at = x;
    }
    if (x > upper_[k]) {
      const auto at = std::upper_bound(upper_.begin() + 1, upper_.begin() + k + 1, x, std::greater<double>());
      std::move_backward(at, upper_.begin() + k, upper_.begin() + k + 1);
      *at = x;
    }
  }
}

// The rank is taken from the valid count, not the planned one: with 800 valid replicates out of
// 1000 at 95 %, e is 20, so the limits are the 20th smallest and the 20th largest values.
void CoalescentTails::Limits(std::int32_t valid, double& lower, double& upper) {
  std::int32_t e = static_cast<std::int32_t>(Int(static_cast<double>(valid) * q_));
  if (e == 0) e = 1;
  if (valid >= k_) {
    lower = lower_[e];
    upper = upper_[e];
    return;
  }
  // No value was recorded, so both limits are the 0 set by Allocate.
  if (valid <= 0) {
    lower = lower_[k_];
    upper = upper_[k_];
    return;
  }
  // Fewer than k values came in, so the sort in Record never happened and upper_ is unfilled. All
  // values are in lower_, and the upper limit is counted from its far end: with 3 values and e = 1
  // the limits are slots 1 and 3.
  std::sort(lower_.begin() + 1, lower_.begin() + valid + 1);
  lower = lower_[e];
  upper = lower_[valid - e + 1];
}

// Resets the shared state for a run. The request fields are stored first because CoalFixedSGiven,
// CoalBaseCode and the allocation take no arguments and depend on that state.
void PrepareCoalescentRun(const CoalescentRunRequest& request, CoalescentConstants& c) {
  CoalFixedS = 0;
  CoalStatisticCode = request.statistic_code;
  CoalSampleSize = request.n;
  CoalTheta = request.theta;
  CoalSiteCount = request.sites;
  CoalRecombinationR = request.r;
  CoalRecombinationMode = request.recombination_mode;
  CoalHaplotypeLimit = request.haplotype_limit;
  // A request without recombination may carry no site count; one given by an intermediate request
  // with R 0 is kept.
  if (CoalRecombinationMode == kCoalNoRecombination && CoalSiteCount == 0) CoalSiteCount = 1000;
  const std::int32_t seed = request.seed == 0 ? kDefaultSeed : request.seed;
  // Kept negated; RunCoalescentSimulation negates it again to report the seed.
  CoalSeed = -seed;
  // For a fixed number of sites the theta field carries that number.
  if (CoalFixedSGiven()) CoalFixedS = CLng(CoalTheta);
  AllocateCoalescentGenealogy();
  if (CoalRecombinationMode == kCoalIntermediate) PrepareRecombinationWorkspace(CoalSiteCount, CoalRecombinationR, CoalSampleSize);
  // The number of sequence pairs, 45 for 10 sequences.
  CoalPairCount = static_cast<double>(CoalSampleSize) * (CoalSampleSize - 1) / 2;
  CoalPiSum = 0;
  CoalReplicateS = 0;
  c = CoalescentConstants{};
  // These constants depend only on the sample size, so they are computed once here rather than in
  // each replicate. Statistics without a case leave them at their initial values.
  switch (CoalBaseCode()) {
    case kCoalTajimaD: c.a1 = ComputeTajimaDConstants(CoalSampleSize, c.e1, c.e2); break;
    case kCoalThetaW: c.a1_single = ComputeHarmonicA1(CoalSampleSize); break;
    case kCoalFuLiDStar:
    case kCoalFuLiFStar: c.a1 = ComputeFuLiStarConstants(CoalSampleSize, c.ud, c.vd, c.uf, c.vf); break;
    case kCoalFuLiD:
    case kCoalFuLiF: c.a1 = ComputeFuLiOutgroupConstants(CoalSampleSize, c.ud, c.vd, c.uf, c.vf); break;
    default: break;
  }
}

std::int32_t CoalescentReplicateSegregatingSites() { return CoalFixedSGiven() ? CoalFixedS : CoalReplicateS; }

// Each step without recombination builds on the one before: topology, then times, then mutations,
// then differences and matrix. The internal modes step in at fixed points, so mode 2 rescales the
// times before mutations are placed on them.
void SimulateCoalescentReplicate() {
  const std::int32_t code = CoalBaseCode();
  switch (CoalRecombinationMode) {
    case kCoalNoRecombination:
      if (InternalMode == 1) {
        BuildTopologyWithPartitionInternalMode();
      } else {
        BuildRandomCoalescentTopology();
      }
      DrawCoalescenceTimes();
      if (InternalMode == 2) RescaleTimesInternalMode();
      if (CoalFixedSGiven()) {
        PlaceFixedMutationsOnTree();
      } else {
        PlacePoissonMutationsOnTree();
      }
      if (InternalMode == 9 && CoalFixedSGiven()) ResampleCoalescentInternalModes();
      // The full pair table is built only on request; otherwise the average difference is enough.
      if (CoalescentPairTableNeeded()) {
        ComputeTreePairwiseDifferences();
      } else {
        ComputeTreeAverageDifferences();
      }
      if (NeedsMatrix(code)) BuildSimulatedSampleMatrix();
      break;
    case kCoalFreeRecombination:
      SimulateFreeRecombinationSample();
      break;
    default:
      CoalReplicateS = RunRecombinationCoalescent(CoalSiteCount, CoalRecombinationR, CoalStatisticCode, CoalSampleSize,
                                                  CoalTheta, CoalSeed, CoalSampleMatrix);
      // The negated seed goes to the simulator in the first replicate only; later calls receive 1.
      CoalSeed = 1;
      ComputeReplicateMatrixDifferences(CoalReplicateS);
      break;
  }
}

// Reads what the last SimulateCoalescentReplicate left in the shared state. False means that the
// statistic is undefined for this sample; the caller then ignores x and leaves the replicate out
// of the average, probability and limits.
bool ComputeCoalescentReplicateStatistic(const CoalescentConstants& c, double& x) {
  const std::int32_t n = CoalSampleSize;
  const std::int32_t s = CoalescentReplicateSegregatingSites();
  const double k = CoalReplicatePi;
  // Mode 1 records a sum of branch mutations whatever statistic was selected.
  if (InternalMode == 1) {
    x = SumChildNodeValues(CoalBranchMutations);
    return true;
  }
  switch (CoalBaseCode()) {
    case kCoalTajimaD: x = ComputeSimulatedTajimaD(k, s, c.a1, c.e1, c.e2); return true;
    case kCoalRaggedness:
      if (k <= 0) return false;
      BuildMismatchDistribution();
      x = ComputeRaggedness();
      return true;
    case kCoalPi: x = k; return true;
    case kCoalThetaW: x = s / static_cast<double>(c.a1_single); return true;
    case kCoalHd:
    case kCoalHaplotypes:
    case kCoalFuFs: {
      const std::vector<std::int32_t> labels = CoalescentReplicateHaplotypeLabels();
      std::int32_t h = 0;
      const double hd = HaplotypeDiversityFromLabels(labels, h);
      if (CoalBaseCode() == kCoalHd) {
        x = InternalHaplotypeValue(labels, hd);
        return true;
      }
      if (CoalBaseCode() == kCoalHaplotypes) {
        x = h;
        return true;
      }
      // Hd and h are defined for identical sequences and have already returned; Fs needs a
      // positive average difference.
      if (k <= 0) return false;
      double le = 0, eq = 0;
      x = ComputeFuFs(static_cast<std::int16_t>(n), static_cast<std::int16_t>(h), k, le, eq);
      return x != kFuFsFailed && x != kFuFsUndefined;
    }
    case kCoalFuLiDStar: x = ComputeSimulatedFuLiDStar(n, s, c.a1, c.ud, c.vd); return true;
    case kCoalFuLiFStar: x = ComputeSimulatedFuLiFStar(n, k, s, c.uf, c.vf); return true;
    case kCoalFuLiD: x = ComputeSimulatedFuLiD(n, s, c.a1, c.ud, c.vd); return true;
    case kCoalFuLiF: x = ComputeSimulatedFuLiF(n, k, s, c.uf, c.vf); return true;
    case kCoalR2:
      x = ComputeSimulatedR2(n, k, s);
      // x is set even when all sequences are identical, but the replicate is then not counted.
      return k > 0;
    case kCoalFayWuH: x = ComputeSimulatedFayWuH(n, k, s); return true;
    case kCoalTajimaDm:
      x = ComputeReplicateTajimaDm(s);
      return x != kCoalUndefined;
    default:  // the linkage statistics
      x = ComputeReplicateLinkageStatistic();
      return x != kCoalUndefined;
  }
}

// Uses only the request and the result, not the shared state. The seed comes from the result
// because a requested 0 was replaced, and the effective count is added only when some replicates
// were left out.
std::string BuildCoalescentReport(const CoalescentRunRequest& q, const CoalescentRunResult& r) {
  std::string t;
  auto line = [&t](const std::string& text) { t += text + NewLine; };
  line("");
  line(" ====== Input Data ======");
  if (q.statistic_code >= kCoalFixedSOffset) {
    line("   Simulations given the number of segregating sites");
    line("   Number of Segregating Sites: " + CStr(CLng(q.theta)));
  } else {
    line("   Simulations given theta");
    line("   Value of Theta: " + Format(q.theta, "0.0000"));
  }
  line("   Sample size: " + CStr(q.n));
  if (q.recombination_mode == kCoalNoRecombination) {
    line("   No recombination");
  } else if (q.recombination_mode == kCoalFreeRecombination) {
    line("   Free recombination");
  } else {
    line("   Recombination parameter: " + CStr(q.r));
    line("   Number of sites: " + CStr(q.sites));
  }
  line("   Observed value of " + q.statistic_name + " : " + Format(q.observed, "0.0000"));
  line("   Confidence Interval: " + Format(static_cast<float>(q.confidence_percent), "0.000"));
  line("   Number of Replicates: " + CStr(q.replicates));
  line("   Pseudorandom Number Seed: " + CStr(r.seed));
  line("");
  line(" ====== Output ======");
  line(" " + q.results_title);
  line("   Confidence Interval. Lower Limit: " + Format(r.lower_limit, kResultMask));
  line("   Confidence Interval. Upper Limit: " + Format(r.upper_limit, kResultMask));
  line("   " + q.probability_label + " " + Format(r.probability, kResultMask));
  line("   " + q.average_label + " " + Format(r.average, kResultMask));
  line("   " + q.pi_label + " " + Format(r.average_pi, kResultMask));
  if (r.show_effective) line("   " + q.effective_label + " " + CStr(r.effective_replicates));
  return t;
}

CoalescentRunResult RunCoalescentSimulation(const CoalescentRunRequest& request) {
  // The recombination simulator's arrays live for the run, however it ends.
  struct ReleaseWorkspace {
    ~ReleaseWorkspace() { ReleaseRecombinationWorkspace(); }
  } release_workspace;
  CoalescentRunResult result;
  try {
    host().Beep();
    CoalescentConstants constants;
    PrepareCoalescentRun(request, constants);
    // Read before the first replicate, since the recombination simulator's branch overwrites
    // CoalSeed.
    result.seed = -CoalSeed;
    CoalescentTails tails;
    tails.Allocate(request.confidence_percent, request.replicates);
    const std::int32_t replicates = request.replicates;
    BeginInternalOutput(replicates);
    host().SetStatusText("Computing...");
    SetBusyIndicator(1);

    std::int32_t invalid = 0;
    double at_or_below = 0;
    double sum = 0;
    for (std::int32_t i = 1; i <= replicates; ++i) {
      SimulateCoalescentReplicate();
      double x = 0;
      if (ComputeCoalescentReplicateStatistic(constants, x)) {
        // Skips the invalid replicates so that the tail lists see no gaps: if replicates 2 and 3
        // fail, replicate 4 gets position 2. Using i itself would leave unfilled zeros among the
        // first k values.
        const std::int32_t position = i - invalid;
        tails.Record(x, position);
        if (x <= request.observed) at_or_below += 1;
        sum += x;
        RecordInternalOutputValue(i, x);
      } else {
        ++invalid;
      }
      // Recorded for invalid replicates too, unlike the value above.
      RecordInternalOutputSites(i, CoalescentReplicateSegregatingSites());
      (void)RaiseGauge(static_cast<int>(Int(static_cast<double>(i) / replicates * 100)));
    }

    SetGaugePercent(100);
    SetBusyIndicator(0);
    host().SetStatusText("Coalescent Simulations");
    result.effective_replicates = replicates - invalid;
    result.show_effective = result.effective_replicates < replicates;
    // With no valid replicate both sums are 0, and dividing by the planned number gives 0 instead
    // of a division by zero.
    const double d = result.effective_replicates == 0 ? replicates : result.effective_replicates;
    result.average = sum / d;
    // Every replicate's k is in the sum: the average is over all replicates.
    result.average_pi = CoalPiSum / replicates;
    result.probability = at_or_below / d;
    tails.Limits(result.effective_replicates, result.lower_limit, result.upper_limit);
    result.lower_box = Format(result.lower_limit, kResultMask);
    result.upper_box = Format(result.upper_limit, kResultMask);
    result.probability_box = Format(result.probability, kResultMask);
    result.average_box = Format(result.average, kResultMask);
    result.pi_box = Format(result.average_pi, kResultMask);
    result.effective_box = CStr(result.effective_replicates);
    // A failure flagged without an exception ends here: the boxes are filled, but ReportText isn't
    // replaced and no new seed is proposed.
    if (AnalysisFailed != 0) {
      result.failed = true;
      return result;
    }
    ReportText = BuildCoalescentReport(request, result);
    AppendInternalOutputText(ReportText);
    result.proposed_seed = CStr(static_cast<std::int32_t>(Int(Rnd() * 1e7)));
  } catch (const CoalescentRunEnded&) {
    // The message was shown where the run ended.
    SetBusyIndicator(0);
    host().SetStatusText("Coalescent Simulations");
    result.proposed_seed = "1";
    result.failed = true;
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    SetBusyIndicator(0);
    host().SetStatusText("Coalescent Simulations");
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      MsgBox("             Out of memory !!!" + NewLine + NewLine +
                 "Try to reduce the number of programs running, or try to increase the RAM or virtual memory",
             MsgButtons::OK, MsgIcon::Critical);
    } else {
      MsgBox("Error in the Coalescent Module: ", MsgButtons::OK, MsgIcon::Exclamation);
    }
    result.failed = true;
  }
  return result;
}

}  // namespace velmo
