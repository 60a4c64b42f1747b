/*
 * Computes summary statistics of one simulated sample held in shared run state. The haplotype
 * measures work from group labels and the pairwise difference table. The linkage measures pack the
 * sample matrix into 64-bit columns, so that comparing two sites takes a few word operations and
 * bit counts. Those built on r also need the major-allele marks, which
 * ComputeReplicateLinkageStatistic writes before it dispatches. The D and F tests divide a
 * difference of two estimates by a scale built from constants that depend on the sample size
 * alone, so these can be computed once and passed in for each replicate.
 */
#include "coalescent/replicate_statistics.hpp"

#include <algorithm>
#include <bit>
#include <cmath>
#include <exception>
#include <limits>
#include <map>
#include <string>

#include "coalescent/coalescent_state.hpp"
#include "data/run_state.hpp"
#include "platform/byte_words.hpp"
#include "platform/convert.hpp"
#include "platform/host.hpp"
#include "stats/numeric.hpp"

namespace velmo {

std::vector<std::int32_t> CoalMismatchCounts;
// Indexed by site number from 1, so element 0 is a filler. The marks describe the matrix as it was
// when they were written and go stale once it is refilled.
std::vector<std::uint8_t> CoalMajorAlleleMarks;

namespace {

// Haplotype frequencies in the order of their first sequences.
std::vector<std::int32_t> Frequencies(const std::vector<std::int32_t>& labels) {
  // A label is the index of its group's first sequence, so a group is counted at that index and
  // the other slots stay 0. Labels 0, 0, 2, 0 give sizes 3, 0, 1, 0 and the result 3, 1.
  std::vector<std::int32_t> size(labels.size(), 0);
  for (std::int32_t label : labels) ++size[label];
  std::vector<std::int32_t> out;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == static_cast<std::int32_t>(i)) out.push_back(size[i]);
  }
  return out;
}

// Sites 1..S as bit columns over the n sequences; `major` turns each into "carries the major
// allele" (the marks of MarkMajorAlleleSites).
struct Columns {
  std::int32_t words = 0;
  std::int32_t n = 0;
  std::vector<std::uint64_t> bits;   // site s at (s - 1) * words
  std::vector<std::int32_t> ones;    // per site
  [[nodiscard]] const std::uint64_t* Site(std::int32_t s) const { return bits.data() + static_cast<std::size_t>(s - 1) * words; }
};

// Packs sites 1..s. With `major` set, the marks must already cover these sites. Bits beyond
// sequence n in the last word stay 0, which lets Common count without a mask, but any complement
// of a column must mask them out.
Columns PackColumns(std::int32_t s, bool major) {
  Columns c;
  c.n = CoalSampleMatrix.Sequences();
  c.words = (c.n + 63) / 64;
  c.bits.assign(static_cast<std::size_t>(s) * c.words, 0);
  // One slot longer than the site count, because `ones` is indexed by the site number itself while
  // `bits` starts at site 1.
  c.ones.assign(static_cast<std::size_t>(s) + 1, 0);
  for (std::int32_t site = 1; site <= s; ++site) {
    const std::uint8_t* cells = CoalSampleMatrix.Site(site);
    const std::uint8_t want = major ? CoalMajorAlleleMarks[site] : 1;
    std::uint64_t* w = c.bits.data() + static_cast<std::size_t>(site - 1) * c.words;
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < c.n; ++i) {
      if (cells[i] == want) {
        w[i / 64] |= std::uint64_t{1} << (i % 64);
        ++count;
      }
    }
    c.ones[site] = count;
  }
  return c;
}

std::int32_t Common(const Columns& c, std::int32_t a, std::int32_t b) {
  const std::uint64_t* x = c.Site(a);
  const std::uint64_t* y = c.Site(b);
  std::int32_t m = 0;
  for (std::int32_t w = 0; w < c.words; ++w) m += static_cast<std::int32_t>(CountSetBits(x[w] & y[w]));
  return m;
}

// r between sites a < b of major-allele columns, rounded to single precision as formed.
float PairR(const Columns& c, std::int32_t a, std::int32_t b) {
  const double n = c.n;
  const double n_ab_major = Common(c, a, b);
  const double major_a = c.ones[a];
  const double major_b = c.ones[b];
  const double n_Ab = major_a - n_ab_major;          // major at a, minor at b
  const double n_aB = major_b - n_ab_major;          // minor at a, major at b
  // Inclusion and exclusion: the sequences major at both sites were subtracted twice. With n = 10,
  // majors 7 and 6 and 5 shared, the four classes are 5, 2, 1 and 2, and d = (5 * 2 - 2 * 1) / 100
  // = 0.08.
  const double n_ab = n - major_a - major_b + n_ab_major;
  const float d = static_cast<float>(Divide(n_ab_major * n_ab - n_Ab * n_aB, n * n));
  const double pa_major = (n_ab_major + n_Ab) / n;
  const double pa_minor = (n_aB + n_ab) / n;
  const double pb_major = (n_ab_major + n_aB) / n;
  const double pb_minor = (n_Ab + n_ab) / n;
  return static_cast<float>(Divide(d, Sqr(pa_major * pa_minor * pb_major * pb_minor)));
}

// Sums term(r) over the s(s - 1) / 2 site pairs. The running sum is single precision, so changing
// the order of the loops can change the last digits of the result.
template <typename Term>
float AllPairs(std::int32_t s, Term term) {
  const Columns c = PackColumns(s, true);
  float sum = 0;
  for (std::int32_t i = 1; i <= s - 1; ++i) {
    for (std::int32_t j = i + 1; j <= s; ++j) sum += term(PairR(c, i, j));
  }
  return sum;
}

template <typename Term>
float AdjacentPairs(std::int32_t s, Term term) {
  const Columns c = PackColumns(s, true);
  float sum = 0;
  for (std::int32_t j = 1; j <= s - 1; ++j) sum += term(PairR(c, j, j + 1));
  return sum;
}

float Squared(float r) { return r * r; }
float Signed(float r) { return r; }

// Two sites are congruent when they split the sample into the same two groups, whichever state
// each group carries. Sequences that disagree number ones_a + ones_b - 2 * both. With n = 5,
// counts 2 and 3 and none shared, `equal` is 0: the columns are complementary and count as
// congruent.
bool Congruent(const Columns& c, std::int32_t a, std::int32_t b) {
  const std::int32_t ones_a = c.ones[a];
  const std::int32_t ones_b = c.ones[b];
  const std::int32_t both = Common(c, a, b);
  const std::int32_t equal = c.n - (ones_a + ones_b - 2 * both);
  return equal == c.n || equal == 0;
}

// The site classes of the frequency-spectrum tests.
struct Spectrum {
  std::int32_t singletons = 0;  // derived count 1 or n - 1
  std::int32_t external = 0;    // derived count 1
  std::vector<std::int32_t> by_count;
};

// Cells must be 0 or 1, since their sum indexes by_count, which has room for 0..n. With n = 2 a
// count of 1 meets both singleton conditions but is added once.
Spectrum CountSpectrum(std::int32_t n, std::int32_t s) {
  Spectrum sp;
  sp.by_count.assign(static_cast<std::size_t>(n) + 1, 0);
  for (std::int32_t site = 1; site <= s; ++site) {
    const std::uint8_t* cells = CoalSampleMatrix.Site(site);
    std::int32_t c = 0;
    for (std::int32_t i = 0; i < n; ++i) c += cells[i];
    if (c == 1 || c == n - 1) ++sp.singletons;
    if (c == 1) ++sp.external;
    ++sp.by_count[c];
  }
  return sp;
}

// Runs a test's body; an error shows the test's message, sets AnalysisFailed and gives 0.
template <typename Body>
double Trapped(const char* message, Body body) {
  // A failed test and a genuine zero return the same value, so AnalysisFailed is what tells them
  // apart.
  try {
    return body();
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox(message, MsgButtons::OK, MsgIcon::Exclamation);
    return 0;
  }
}

}  // namespace

// One minus the summed squared frequencies, scaled by n / (n - 1), so at least two labels are
// needed. Group sizes 3 and 1 give (1 - 0.625) * 4 / 3 = 0.5, with h = 2.
double HaplotypeDiversityFromLabels(const std::vector<std::int32_t>& labels, std::int32_t& h) {
  const double n = static_cast<double>(labels.size());
  const std::vector<std::int32_t> f = Frequencies(labels);
  h = static_cast<std::int32_t>(f.size());
  double sum = 0;
  for (std::int32_t x : f) sum += (x / n) * (x / n);
  return (1 - sum) * n / (n - 1);
}

// With one_step the gain comes from pairs of haplotypes, not chains: sizes 3, 2 and 2, each one
// step from the next, give 5 and not 7. An empty list gives 1, the starting value.
std::int32_t CountIdenticalLines(const std::vector<std::int32_t>& labels, bool one_step) {
  std::vector<std::int32_t> size(labels.size(), 0);
  for (std::int32_t label : labels) ++size[label];
  std::vector<std::int32_t> firsts;
  for (std::size_t i = 0; i < labels.size(); ++i) {
    if (labels[i] == static_cast<std::int32_t>(i)) firsts.push_back(static_cast<std::int32_t>(i));
  }
  std::int32_t l = 1;
  for (std::int32_t a : firsts) l = std::max(l, size[a]);
  if (!one_step) return l;
  const auto n = static_cast<std::size_t>(labels.size());
  for (std::size_t x = 0; x < firsts.size(); ++x) {
    for (std::size_t y = x + 1; y < firsts.size(); ++y) {
      // The table is row by row with n entries each. Because firsts is increasing, this reads the
      // half above the diagonal.
      if (CoalPairwiseDifferences[static_cast<std::size_t>(firsts[x]) * n + firsts[y]] == 1) {
        l = std::max(l, size[firsts[x]] + size[firsts[y]]);
      }
    }
  }
  return l;
}

// Visits each unordered pair once. The vector starts with class 0 and grows as larger differences
// turn up, so its last index is the largest difference found, which ComputeRaggedness relies on.
// Fewer than two sequences leave the single class 0 with count 0.
void BuildMismatchDistribution() {
  const std::int32_t n = CoalSampleSize;
  CoalMismatchCounts.assign(1, 0);
  for (std::int32_t i = 0; i <= n - 2; ++i) {
    for (std::int32_t j = i + 1; j <= n - 1; ++j) {
      const std::int32_t d = CoalPairwiseDifferences[static_cast<std::size_t>(i) * n + j];
      if (d >= static_cast<std::int32_t>(CoalMismatchCounts.size())) CoalMismatchCounts.resize(static_cast<std::size_t>(d) + 1, 0);
      ++CoalMismatchCounts[d];
    }
  }
}

double ComputeRaggedness() {
  const auto m = static_cast<std::int32_t>(CoalMismatchCounts.size()) - 1;
  auto x = [](std::int32_t d) { return CoalMismatchCounts[d] / CoalPairCount; };
  double r = 0;
  for (std::int32_t d = 1; d <= m; ++d) r += (x(d) - x(d - 1)) * (x(d) - x(d - 1));
  // The closing term is the step from the last class down to the empty class after it.
  // BuildMismatchDistribution must have run, or there is no last class to read.
  return r + x(m) * x(m);
}

void MarkMajorAlleleSites(std::int32_t s) {
  const std::int32_t n = CoalSampleMatrix.Sequences();
  CoalMajorAlleleMarks.assign(static_cast<std::size_t>(s) + 1, 0);
  for (std::int32_t site = 1; site <= s; ++site) {
    const std::uint8_t* cells = CoalSampleMatrix.Site(site);
    std::int32_t count = 0;
    for (std::int32_t i = 0; i < n; ++i) count += cells[i] == 1 ? 1 : 0;
    // A tie marks the derived allele as major. Dividing by 2.0 matters for odd n: with n = 5 and
    // count 2, 2.5 > 2 gives 0, while integer division would compare 2 > 2 and give 1.
    CoalMajorAlleleMarks[site] = n / 2.0 > count ? 0 : 1;
  }
}

// The mean of r squared over all site pairs. The product s * (s - 1) is formed in double, so it
// cannot overflow for large s.
float ComputeKellyZnS(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  const float sum = AllPairs(s, Squared);
  return static_cast<float>(sum * 2.0 / (static_cast<double>(s) * (s - 1)));
}

float ComputeZaStatistic(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  return static_cast<float>(AdjacentPairs(s, Squared) / static_cast<double>(s - 1));
}

// The adjacent-pair mean of r squared less the all-pair mean, gathered in one pass so that r is
// computed once per pair. For s = 3 with 0.5 and 0.3 for the neighbours and 0.1 for sites 1 and 3,
// the result is 0.4 - 0.3 = 0.1.
float ComputeZZStatistic(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  const Columns c = PackColumns(s, true);
  float all = 0;
  float adjacent = 0;
  for (std::int32_t i = 1; i <= s - 1; ++i) {
    for (std::int32_t j = i + 1; j <= s; ++j) {
      const float r2 = Squared(PairR(c, i, j));
      all += r2;
      if (j == i + 1) adjacent += r2;
    }
  }
  return static_cast<float>(adjacent / static_cast<double>(s - 1) - 2.0 * all / (static_cast<double>(s) * (s - 1)));
}

// Keeps the sign of r, so pairs can cancel. The sign is positive when the two major alleles occur
// together more often than independence predicts, which is why the major-allele marks matter here.
float ComputeRnSStatistic(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  return static_cast<float>(2.0 * AllPairs(s, Signed) / (static_cast<double>(s) * (s - 1)));
}

float ComputeRaStatistic(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  return static_cast<float>(AdjacentPairs(s, Signed) / static_cast<double>(s - 1));
}

// Needs no major-allele marks: Congruent gives the same answer whichever state is packed as 1.
float ComputeWallB(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  const Columns c = PackColumns(s, false);
  std::int32_t congruent = 0;
  for (std::int32_t j = 1; j <= s - 1; ++j) congruent += Congruent(c, j, j + 1) ? 1 : 0;
  return static_cast<float>(congruent / static_cast<double>(s - 1));
}

// Adds the number of runs of consecutive congruent pairs to the number of such pairs. With s = 6
// and pairs 1-2, 2-3 and 4-5 congruent, that is 3 pairs in 2 runs, so 5 / 6.
float ComputeWallQ(std::int32_t s) {
  if (s < 2) return kCoalUndefined;
  const Columns c = PackColumns(s, false);
  std::int32_t congruent = 0;
  std::int32_t runs = 0;
  bool in_run = false;
  for (std::int32_t j = 1; j <= s - 1; ++j) {
    if (Congruent(c, j, j + 1)) {
      ++congruent;
      in_run = true;
    } else if (in_run) {
      ++runs;
      in_run = false;
    }
  }
  // A run that reaches the last site has no incongruent pair after it to close it.
  if (in_run) ++runs;
  return static_cast<float>((congruent + runs) / static_cast<double>(s));
}

float ComputeSimulatedRm(std::int32_t s) {
  if (s < 2) return 0;
  const Columns c = PackColumns(s, false);
  const std::int32_t n = c.n;
  const std::int32_t tail = n % 64;
  // Keeps the n real bits of the last word. Without it the complements below would see the unused
  // bits as sequences with state 0 at both sites and report a 0-0 gamete that does not exist. For
  // n = 70 it keeps 6 bits; a full last word needs its own case, as the shift formula would give
  // an empty mask.
  const std::uint64_t last_mask = tail == 0 ? ~std::uint64_t{0} : (std::uint64_t{1} << tail) - 1;
  // The smallest end of an incompatible pair per start site: an interval with a larger end at the
  // same start contains it, and only these can survive the removal of containing intervals.
  std::vector<std::int32_t> first_end(static_cast<std::size_t>(s) + 1, 0);
  for (std::int32_t i = 1; i <= s - 1; ++i) {
    const std::uint64_t* x = c.Site(i);
    // The search stops at the first j that shows all four gametes with i. Zero can mean "none
    // found" because site numbers start at 1.
    for (std::int32_t j = i + 1; j <= s && first_end[i] == 0; ++j) {
      const std::uint64_t* y = c.Site(j);
      bool g11 = false, g10 = false, g01 = false, g00 = false;
      for (std::int32_t w = 0; w < c.words; ++w) {
        const std::uint64_t mask = w == c.words - 1 ? last_mask : ~std::uint64_t{0};
        g11 = g11 || (x[w] & y[w]) != 0;
        g10 = g10 || (x[w] & ~y[w] & mask) != 0;
        g01 = g01 || (~x[w] & y[w] & mask) != 0;
        g00 = g00 || (~x[w] & ~y[w] & mask) != 0;
      }
      if (g11 && g10 && g01 && g00) first_end[i] = j;
    }
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> pairs;
  for (std::int32_t i = 1; i <= s - 1; ++i) {
    if (first_end[i] != 0) pairs.emplace_back(i, first_end[i]);
  }
  return static_cast<float>(CountRmIntervals(pairs));
}

// For (1,5), (2,4), (3,6), (4,7) the backward pass drops (1,5), which contains (2,4). The forward
// pass keeps (2,4), skips (3,6) because 3 < 4, and keeps (4,7), which merely touches the kept end:
// the result is 2. The input may come in any order and hold duplicates.
std::int32_t CountRmIntervals(const std::vector<std::pair<std::int32_t, std::int32_t>>& incompatible) {
  // Only the smallest end of a start can survive the removal of containing intervals; it does when
  // no interval starting later ends at or before it.
  std::map<std::int32_t, std::int32_t> first_end;
  for (const auto& [start, end] : incompatible) {
    const auto it = first_end.find(start);
    if (it == first_end.end() || end < it->second) first_end[start] = end;
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> survivors;
  std::int32_t min_end_later = std::numeric_limits<std::int32_t>::max();
  for (auto it = first_end.rbegin(); it != first_end.rend(); ++it) {
    // The comparison is strict because an interval with the same end as a later one still contains
    // it.
    if (it->second < min_end_later) survivors.emplace_back(it->first, it->second);
    min_end_later = std::min(min_end_later, it->second);
  }
  std::reverse(survivors.begin(), survivors.end());
  // Starts and ends now both increase: each kept interval removes the later ones starting strictly
  // inside it.
  std::int32_t rm = 0;
  std::int32_t kept_end = 0;
  for (const auto& [start, end] : survivors) {
    if (rm > 0 && start < kept_end) continue;
    ++rm;
    kept_end = end;
  }
  return rm;
}

float ComputeReplicateLinkageStatistic() {
  std::int32_t s = 0;
  if (CoalRecombinationMode == kCoalFreeRecombination) {
    s = CoalFixedS;
  } else {
    // Without free recombination S can differ between replicates, so the fixed value serves only
    // when one was given.
    s = CoalFixedSGiven() ? CoalFixedS : CoalReplicateS;
  }
  const std::int32_t code = CoalBaseCode();
  // These five codes use PairR on major-allele columns. The marks are rebuilt here for each
  // replicate; the other statistics pack the derived state directly.
  if (code == kCoalZnS || code == kCoalRnS || code == kCoalRa || code == kCoalZa || code == kCoalZZ) MarkMajorAlleleSites(s);
  switch (code) {
    case kCoalZnS: return ComputeKellyZnS(s);
    case kCoalRnS: return ComputeRnSStatistic(s);
    case kCoalRa: return ComputeRaStatistic(s);
    case kCoalRm: return ComputeSimulatedRm(s);
    case kCoalZa: return ComputeZaStatistic(s);
    case kCoalZZ: return ComputeZZStatistic(s);
    case kCoalWallB: return ComputeWallB(s);
    case kCoalWallQ: return ComputeWallQ(s);
    default: return kCoalUndefined;
  }
}

// e1 and e2 are the coefficients of S and S(S - 1) in the variance used by
// ComputeSimulatedTajimaD. With n = 2 and a1 = a2 = 1, both come out as 0, leaving that test no
// variance to divide by.
double ComputeTajimaDConstants(std::int32_t n, double& e1, double& e2) {
  double a2 = 0;
  const double a1 = ComputeHarmonicA1Double(n);
  (void)ComputeHarmonicSumsFractional(n, a2);
  const double dn = n;
  const double b1 = (dn + 1) / (3 * (dn - 1));
  const double b2 = 2 * (dn * dn + dn + 3) / (9 * dn * (dn - 1));
  const double c1 = b1 - 1 / a1;
  const double c2 = b2 - (dn + 2) / (a1 * dn) + a2 / (a1 * a1);
  e1 = c1 / a1;
  e2 = c2 / (a1 * a1 + a2);
  return a1;
}

double ComputeFuLiStarConstants(std::int32_t n, double& ud, double& vd, double& uf, double& vf) {
  double a2 = 0;
  const double a1 = ComputeHarmonicA1Double(n);
  (void)ComputeHarmonicSumsFractional(n, a2);
  const double dn = n;
  vd = (a2 / (a1 * a1) - (2 / dn) * (1 / a1 + 1 - a1 + a1 / dn) - 1 / (dn * dn)) / (a1 * a1 + a2);
  // Turns a rounding residue into an exact zero. It has to come before ud, which subtracts vd.
  if (std::fabs(vd) < 1e-12) vd = 0;
  ud = ((dn - 1) / dn - 1 / a1) / a1 - vd;
  vf = ((2 * dn * dn * dn + 110 * dn * dn - 255 * dn + 153) / (9 * dn * dn * (dn - 1)) + 2 * (dn - 1) * a1 / (dn * dn) -
        8 * a2 / dn) /
       (a1 * a1 + a2);
  uf = ((4 * dn * dn + 19 * dn + 3 - 12 * (dn + 1) * (a1 + 1 / dn)) / (3 * dn * (dn - 1))) / a1 - vf;
  return a1;
}

// Constants for the two tests that count derived singletons alone. They share their parameter list
// with the starred set, so the compiler will not catch a mix-up. n must exceed 2, since the
// denominator of cn contains dn - 2.
double ComputeFuLiOutgroupConstants(std::int32_t n, double& ud, double& vd, double& uf, double& vf) {
  double a2 = 0;
  const double a1 = ComputeHarmonicA1Double(n);
  (void)ComputeHarmonicSumsFractional(n, a2);
  const double dn = n;
  const double cn = Divide(2 * (dn * a1 - 2 * (dn - 1)), (dn - 1) * (dn - 2));
  vd = 1 + (a1 * a1 / (a2 + a1 * a1)) * (cn - (dn + 1) / (dn - 1));
  if (std::fabs(vd) < 1e-12) vd = 0;
  ud = a1 - 1 - vd;
  vf = (cn + 2 * (dn * dn + dn + 3) / (9 * dn * (dn - 1)) - 2 / (dn - 1)) / (a1 * a1 + a2);
  uf = (1 + (dn + 1) / (3 * (dn - 1)) - (4 * (dn + 1) / ((dn - 1) * (dn - 1))) * (a1 + 1 / dn - 2 * dn / (dn + 1))) / a1 - vf;
  return a1;
}

// a1, e1 and e2 must belong to the same n as k. With k = 3, s = 11 and a1 = 11 / 6 the numerator
// is 3 - 6 = -3, negative because there are more sites than k accounts for.
double ComputeSimulatedTajimaD(double k, std::int32_t s, double a1, double e1, double e2) {
  if (s <= 0) return 0;
  return Trapped("Error computing Tajima's Test : ", [&] {
    const double ds = s;
    return Divide(k - ds / a1, Sqr(e1 * ds + e2 * ds * (ds - 1)));
  });
}

// Uses singletons of either state, so it needs no knowledge of which allele is ancestral; ud and
// vd come from ComputeFuLiStarConstants.
double ComputeSimulatedFuLiDStar(std::int32_t n, std::int32_t s, double an, double ud, double vd) {
  if (s <= 0) return 0;
  return Trapped("Error computing Fu and Li's D* Test : ", [&] {
    const double ds = s;
    const double dn = n;
    const Spectrum sp = CountSpectrum(n, s);
    return Divide(ds / an - ((dn - 1) / dn) * sp.singletons, Sqr(ud * ds + vd * ds * ds));
  });
}

double ComputeSimulatedFuLiFStar(std::int32_t n, double k, std::int32_t s, double uf, double vf) {
  if (s <= 0) return 0;
  return Trapped("Error computing Fu and Li's F* Test : ", [&] {
    const double ds = s;
    const double dn = n;
    const Spectrum sp = CountSpectrum(n, s);
    return Divide(k - ((dn - 1) / dn) * sp.singletons, Sqr(uf * ds + vf * ds * ds));
  });
}

// Counts sites where one sequence carries the derived allele, so it depends on the matrix coding
// derived as 1; ud and vd come from ComputeFuLiOutgroupConstants.
double ComputeSimulatedFuLiD(std::int32_t n, std::int32_t s, double an, double ud, double vd) {
  if (s <= 0) return 0;
  return Trapped("Error computing Fu and Li's D Test : ", [&] {
    const double ds = s;
    const Spectrum sp = CountSpectrum(n, s);
    return Divide(ds - an * sp.external, Sqr(ud * ds + vd * ds * ds));
  });
}

double ComputeSimulatedFuLiF(std::int32_t n, double k, std::int32_t s, double uf, double vf) {
  if (s <= 0) return 0;
  return Trapped("Error computing Fu and Li's F Test : ", [&] {
    const double ds = s;
    const Spectrum sp = CountSpectrum(n, s);
    return Divide(k - sp.external, Sqr(uf * ds + vf * ds * ds));
  });
}

double ComputeSimulatedFayWuH(std::int32_t n, double k, std::int32_t s) {
  if (s <= 0) return 0;
  return Trapped("Error computing Fay and Wu' H Statistic : ", [&] {
    const Spectrum sp = CountSpectrum(n, s);
    double sum = 0;
    // Squaring the derived count gives high-frequency derived alleles the greatest weight. With n
    // = 4 and one site of count 3 the sum is 18, and 18 / 12 = 1.5 is taken from k = 0.5, giving
    // -1.
    for (std::int32_t i = 1; i <= n - 1; ++i) sum += 2.0 * sp.by_count[i] * i * i;
    return k - Divide(sum, static_cast<double>(n) * (n - 1));
  });
}

// Compares each sequence's number of singletons with k / 2. For n = 4, k = 2, s = 4 and singleton
// counts 2, 0, 1, 1 the squared deviations sum to 2, so the result is the root of 0.5 over 4,
// about 0.177.
double ComputeSimulatedR2(std::int32_t n, double k, std::int32_t s) {
  if (s <= 0) return 0;
  return Trapped("Error computing the Kimbo and Tarsel R2 Test : ", [&] {
    std::vector<std::int32_t> u(static_cast<std::size_t>(n) + 1, 0);
    for (std::int32_t site = 1; site <= s; ++site) {
      const std::uint8_t* cells = CoalSampleMatrix.Site(site);
      std::int32_t c = 0;
      for (std::int32_t i = 0; i < n; ++i) c += cells[i];
      // The state held by the lone sequence: 1 when a single sequence is derived, 0 when a single
      // one is ancestral. The value 2 flags a site that is no singleton.
      const std::uint8_t odd = c == 1 ? 1 : (c == n - 1 ? 0 : 2);
      if (odd == 2) continue;
      for (std::int32_t i = 0; i < n; ++i) {
        if (cells[i] == odd) {
          ++u[i];
          break;
        }
      }
    }
    double sum = 0;
    for (std::int32_t i = 0; i < n; ++i) sum += (u[i] - k / 2) * (u[i] - k / 2);
    return Divide(Sqr(sum / n), s);
  });
}

}  // namespace velmo
