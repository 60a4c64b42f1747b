/*
 * Counts the differing sites of each sequence pair and turns the sums into two statistics.
 * ForEachPairDifference walks the pairs, SumPairwiseDifferences hangs its accumulators on that
 * walk, and PairwisePass stores the result so that ComputePiSamplingVariance and
 * ComputePiJukesCantor share one walk. The stored sums are not refreshed, so the region, the set
 * and its matrix must stay unchanged between the two steps.
 */
#include "analyses/polymorphism/pairwise.hpp"

#include <cmath>
#include <functional>
#include <new>
#include <vector>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/result_output.hpp"

namespace velmo {

void ForEachPairDifference(const std::function<void(std::int32_t, std::int32_t, std::uint32_t)>& visit,
                           const std::function<void(std::int32_t, std::int64_t)>& after_row) {
  const std::int32_t n = Set1SequenceCount;
  if (n < 2) return;
  // The region's variable sites, one row of bytes per sequence.
  std::vector<std::int32_t> variable;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c >= 1 && c <= 4) variable.push_back(s);
  }
  const std::size_t v = variable.size();
  // With no variable site the block is empty, yet each pair is still visited with d = 0, so
  // identical sequences keep their place in the averages.
  std::vector<unsigned char> block(static_cast<std::size_t>(n) * v);
  for (std::size_t k = 0; k < v; ++k) {
    const char* site = std::as_const(Set1Matrix).Site(variable[k]);
    for (std::int32_t i = 0; i < n; ++i) block[static_cast<std::size_t>(i) * v + k] = static_cast<unsigned char>(site[i + 1]);
  }
  std::int64_t done = 0;
  for (std::int32_t i = 0; i + 1 < n; ++i) {
    const unsigned char* a = block.data() + static_cast<std::size_t>(i) * v;
    for (std::int32_t j = i + 1; j < n; ++j) {
      const unsigned char* b = block.data() + static_cast<std::size_t>(j) * v;
      std::uint32_t d = 0;
      for (std::size_t k = 0; k < v; ++k) d += a[k] != b[k] ? 1u : 0u;
      visit(i + 1, j + 1, d);
    }
    // Row i has n - 1 - i partners after it: with n = 4 the running count goes 3, 5, 6, which is
    // n(n - 1)/2.
    done += n - 1 - i;
    if (after_row) after_row(i + 1, done);
  }
}

PairwiseDifferenceSums SumPairwiseDifferences(bool jukes_cantor, std::int32_t net_sites) {
  PairwiseDifferenceSums sums;
  const std::int32_t n = Set1SequenceCount;
  sums.sequences = n;
  if (n < 2) return sums;

  const float three_l = 3.0f * static_cast<float>(net_sites);
  std::vector<std::uint64_t> row_sum(static_cast<std::size_t>(n), 0);
  ForEachPairDifference(
      [&](std::int32_t i, std::int32_t j, std::uint32_t d) {
        sums.total += d;
        // The factor d is widened before the multiplication, since a 32-bit square would wrap from
        // d = 65,536 on.
        sums.squares += static_cast<unsigned __int128>(static_cast<std::uint64_t>(d) * d);
        row_sum[static_cast<std::size_t>(i - 1)] += d;
        row_sum[static_cast<std::size_t>(j - 1)] += d;
        if (jukes_cantor) {
          const double q = Divide(4.0 * static_cast<double>(d), static_cast<double>(three_l));
          // The logarithm needs q below 1, that is d below 3/4 of L. With L = 100 and d = 15, q =
          // 60/300 = 0.2 and the distance is 0.1674; from d = 75 on the pair enters neither the
          // sum nor the count.
          if (q < 1) {
            ++sums.jukes_cantor_pairs;
            sums.jukes_cantor_sum += -(3.0 / 4.0) * std::log(1 - q);
          }
        }
      },
      [&](std::int32_t i, std::int64_t) { RaiseGauge(static_cast<int>(Int(100.0 * i / (n - 1)))); });
  // Each d was added to the rows of both partners. For d(1,2) = 1, d(1,3) = 2 and d(2,3) = 3 the
  // rows are 3, 4 and 5, so R = 9 + 16 + 25 = 50, while T = 6 and Q = 14.
  for (const std::uint64_t r : row_sum) sums.row_squares += static_cast<unsigned __int128>(r) * r;
  RaiseGauge(100);
  return sums;
}

const PairwiseDifferenceSums& PairwisePass::Sums() {
  if (!sums_) sums_ = SumPairwiseDifferences(jukes_cantor_, net_sites_);
  return *sums_;
}

void ComputePiSamplingVariance(PairwisePass& pass) {
  try {
    const PairwiseDifferenceSums& s = pass.Sums();
    const double n = s.sequences;
    const double l = NetSites;
    const double k_mean = Divide(static_cast<double>(s.total), n * (n - 1) / 2);
    const double u = Divide((n - 1) * k_mean, 2 * n * l);
    const float l_single = static_cast<float>(NetSites);
    // The square is rounded to single precision, so beyond L = 4096 it can differ from the exact
    // one: 4097 squared, 16,785,409, becomes 16,785,408.
    const double l2 = static_cast<float>(l_single * l_single);
    const double a = Divide((n - 2) * static_cast<double>(s.row_squares), n * n * n * l2);
    const double b = Divide(static_cast<double>(s.squares), n * n * l2);
    // With n = 3, L = 10, T = 6, Q = 14 and R = 50: u = 0.06667, a = 0.01852, b = 0.01556, and the
    // variance is 4/6 * 0.00741 = 0.00494.
    const double variance = CheckFinite(Divide(4, n * (n - 1)) * ((6 - 4 * n) * u * u + a + b));
    const double sd = Sqr(variance);
    AppendOutputText(NewLine + "    Sampling variance of Pi: " + Format(variance, "0.0000000") + NewLine +
                     "       Standard deviation of Pi: " + Format(sd, "0.00000"));
  } catch (const std::exception& e) {
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      MsgBox("             Out of memory !!!" + NewLine + NewLine +
                 "I can't estimate the sampling variance of Pi. Try to reduce the number of programs running, or try "
                 "to increase the RAM or virtual memory",
             MsgButtons::OK, MsgIcon::Critical);
      RunOutcome = 1;
      return;
    }
    MsgBox("Error computing the sampling variance of Pi", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

std::optional<double> ComputePiJukesCantor(PairwisePass& pass) {
  try {
    const PairwiseDifferenceSums& s = pass.Sums();
    if (s.jukes_cantor_pairs == 0) return std::nullopt;
    return s.jukes_cantor_sum / static_cast<double>(s.jukes_cantor_pairs);
  } catch (const std::exception&) {
    MsgBox("Error computing Nucleotide Diversity with Jukes and Cantor correction", MsgButtons::OK,
           MsgIcon::Exclamation);
    AnalysisFailed = 1;
    // FormatPiJukesCantorLine prints this zero as a number, not as "n.a."; only AnalysisFailed
    // tells it from a true zero.
    return 0.0;
  }
}

std::string FormatPiJukesCantorLine(const std::optional<double>& value) {
  return NewLine + " Nucleotide diversity (Jukes and Cantor), Pi(JC): " + (value ? Format(*value, "0.00000") : "n.a.");
}

}  // namespace velmo
