/*
 * Runs Fu and Li's D and F and Fay and Wu's H on two extracted sets, with the first sequence of
 * set 2 telling which nucleotide is ancestral. The start procedure checks the sample sizes,
 * prepares site classes and diversities, and hands over to the run, which counts the region,
 * derives the constants, computes the statistics and writes the report. Per site, the work rests
 * on one tally of the characters of set 1, from which the outgroup check, the singleton counts and
 * the spectrum terms are taken. The Fay and Wu pass leaves a flag per site that the sliding window
 * reads, so it has to run first.
 */
#include "analyses/neutrality/outgroup_tests.hpp"

#include <array>
#include <cmath>
#include <exception>
#include <string>
#include <utility>

#include "data/nucleotide_code.hpp"
#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "data/sequence_sets.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/enabling.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {

std::vector<std::int32_t> AmbiguousOutgroupSites;
std::int16_t AmbiguousOutgroupListClosed = 0;
Array1<std::int16_t> OutgroupSiteFlags;

namespace {

// Puts the three globals back to their start values: an empty, open list and a flag array of bound
// 0.
const StateReset reset_outgroup_state([] {
  AmbiguousOutgroupSites.clear();
  AmbiguousOutgroupListClosed = 0;
  OutgroupSiteFlags.ReDim(0);
});

// A, C, G and T of set 1 at one site (codes 0 to 3), and the other characters (4). One pass over
// the site gives every count the tests need.
using NucleotideCounts = std::array<std::int64_t, 5>;

// Matches upper-case letters only; a gap, a lower-case letter or an ambiguity code becomes 4,
// which callers treat as no usable nucleotide.
int CodeOrOther(char ch) {
  switch (ch) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return 4;
  }
}

NucleotideCounts CountSet1(std::int32_t site) {
  NucleotideCounts c{};
  const std::int32_t n = Set1SequenceCount;
  // The loop steps through row[0] to row[n - 1], so it relies on the sequences of one site lying
  // next to each other in Set1Matrix. With no sequences the pointer stays null and element 1 is
  // not addressed.
  const char* row = n > 0 ? &std::as_const(Set1Matrix)(site, 1) : nullptr;
  for (std::int32_t q = 0; q < n; ++q) ++c[static_cast<std::size_t>(CodeOrOther(row[q]))];
  return c;
}

char OutgroupChar(std::int32_t site) { return std::as_const(Set2Matrix)(site, 1); }

// The outgroup test on counts already taken.
bool Informative(std::int32_t site, const NucleotideCounts& c) {
  // A monomorphic site passes even when the outgroup carries another nucleotide. That is a fixed
  // difference, not an ambiguous polymorphism, and SiteSpectrum later drops it because its derived
  // frequency is n.
  if (SiteClassSet1(site) == 0) return true;
  const int o = CodeOrOther(OutgroupChar(site));
  if (o < 4 && c[static_cast<std::size_t>(o)] >= 1) return true;
  // The whole-region count and the Fay and Wu pass both come through here. The run closes the list
  // between them, otherwise the second pass would enter the same sites again.
  if (AmbiguousOutgroupListClosed == 0) AmbiguousOutgroupSites.push_back(site);
  return false;
}

std::int64_t Singletons(const NucleotideCounts& c) {
  std::int64_t m = 0;
  // Stops at code 3, so a lone gap or unknown character in element 4 is not taken for a singleton.
  // Counts of A 8, C 1, G 1 give 2.
  for (int x = 0; x < 4; ++x) m += c[static_cast<std::size_t>(x)] == 1 ? 1 : 0;
  return m;
}

std::int64_t External(std::int32_t site, const NucleotideCounts& c) {
  const int o = CodeOrOther(OutgroupChar(site));
  std::int64_t e = 0;
  // A singleton that matches the outgroup is the ancestral state and is skipped: with A 1, C 9 and
  // outgroup A the result is 0, with outgroup C it is 1. An outgroup character outside A, C, G and
  // T has code 4 and matches nothing, so the singletons all count.
  for (int x = 0; x < 4; ++x) e += c[static_cast<std::size_t>(x)] == 1 && x != o ? 1 : 0;
  return e;
}

// The frequencies (1..n) of the derived variants of a site from the counts of its codes 0..3:
// every code but the outgroup's is a variant, or, with `merge`, one variant carried by all
// sequences without the outgroup's nucleotide. Returns how many frequencies it wrote.
int DerivedFrequencies(std::array<std::int64_t, 4> c, int o, bool merge, std::array<std::int64_t, 3>& out) {
  // Folds the derived nucleotides into one. With A 5, C 2, G 1 and outgroup A, `merged` becomes 3
  // and is stored under G, the last derived code present, so one frequency 3 comes out; without
  // the merge the result is 2 and 1.
  if (merge) {
    std::int64_t merged = 0;
    int remembered = 0;
    for (int x = 0; x < 4; ++x) {
      if (x != o) {
        merged += c[static_cast<std::size_t>(x)];
        if (c[static_cast<std::size_t>(x)] > 0) remembered = x;
      }
      // Clears the outgroup's count as well; `merged` is written back afterwards, once the loop
      // has read the four counts.
      c[static_cast<std::size_t>(x)] = 0;
    }
    c[static_cast<std::size_t>(remembered)] = merged;
  }
  // `o` has to be 0 to 3: then at most three codes are left, which is the room in `out`.
  int k = 0;
  for (int x = 0; x < 4; ++x)
    if (x != o && c[static_cast<std::size_t>(x)] > 0) out[static_cast<std::size_t>(k++)] = c[static_cast<std::size_t>(x)];
  return k;
}

// What a used site adds to the two spectrum sums: sum of c^2 and of c (n - c) over its derived
// variants of frequency 0 < c < n.
struct SpectrumTerms {
  // The order matters, since the sliding window fills this struct by position: squares first, then
  // products.
  std::int64_t squares = 0, products = 0;
};
SpectrumTerms SiteSpectrum(std::int32_t site, const NucleotideCounts& counts) {
  const std::int64_t n = Set1SequenceCount;
  // Characters other than A, C, G and T read as code 0, as the nucleotide code has it.
  std::array<std::int64_t, 4> c{counts[0] + counts[4], counts[1], counts[2], counts[3]};
  std::array<std::int64_t, 3> f{};
  const int k = DerivedFrequencies(c, EncodeNucleotide(OutgroupChar(site)), UseSegregatingSites == 1, f);
  SpectrumTerms t;
  for (int i = 0; i < k; ++i) {
    const std::int64_t x = f[static_cast<std::size_t>(i)];
    // A frequency of n means that set 1 lacks the ancestral nucleotide altogether. Such a site is
    // fixed, not polymorphic, and adds to neither sum.
    if (x <= 0 || x >= n) continue;
    t.squares += x * x;
    t.products += x * (n - x);
  }
  return t;
}

// Both estimates divide twice their sum by n (n - 1). For n = 10 and one site with derived
// frequency 8, squares is 64 and products 16, so theta_pi = 32/90 = 0.356, theta_H = 128/90 =
// 1.422 and H = -1.067. The sums simply add over sites, which lets a region, a window or a
// difference of prefix sums use the same function.
double HFromSpectrum(const SpectrumTerms& t) {
  const std::int64_t n = Set1SequenceCount;
  const double pairs = static_cast<double>(n * (n - 1));
  const double theta_pi = Divide(static_cast<double>(2 * t.products), pairs);
  const double theta_h = Divide(static_cast<double>(2 * t.squares), pairs);
  return theta_pi - theta_h;
}

bool Excluded(std::int32_t site) { return SiteClassSet1(site) == 5 || SiteClassSet2(site) == 5; }

// The counts of one used site (its flag 0 or more): S, k, the mutations of multi-state sites,
// Eta(s) and Eta(e) with their surpluses.
struct OutgroupCounts {
  // A surplus is what a site holds beyond its first singleton or external mutation. It is kept
  // apart from the totals so that one pass serves both counting modes: the caller subtracts it
  // when segregating sites are counted.
  std::int64_t s = 0, three = 0, four = 0, eta_s = 0, eta_e = 0, surplus_s = 0, surplus_e = 0;
  double k = 0;
};
// Does not check the outgroup itself; callers pass sites that have already been accepted.
void CountUsedSite(std::int32_t site, const NucleotideCounts& c, OutgroupCounts& out) {
  const std::int16_t cls = SiteClassSet1(site);
  if (cls < 1 || cls > 4) return;
  out.s += 1;
  out.k += SiteDiversitySet1(site);
  // Class 2 adds to S and k but has no singleton, so neither Eta(s) nor Eta(e) can change.
  if (cls == 2) return;
  const std::int64_t e = External(site, c);
  out.eta_e += e;
  // One singleton mutation by definition of the class, but Eta(e) may still get 0 when the
  // nucleotide carried once is the outgroup's.
  if (cls == 1) {
    out.eta_s += 1;
    return;
  }
  const std::int64_t m = Singletons(c);
  out.eta_s += m;
  // A site with A 8, C 1, G 1 and outgroup A adds 2 to both Eta(s) and Eta(e) and 1 to each
  // surplus, so it weighs 1 when segregating sites are counted.
  if (m > 1) out.surplus_s += m - 1;
  if (e > 1) out.surplus_e += e - 1;
  (cls == 3 ? out.three : out.four) += 1;
}

}  // namespace

bool IsOutgroupStateInformative(std::int32_t site) {
  // Repeats the first test of Informative to spare the tally of set 1 at monomorphic sites.
  if (SiteClassSet1(site) == 0) return true;
  return Informative(site, CountSet1(site));
}

std::int32_t CountExternalMutationsAtSite(std::int32_t site) {
  return static_cast<std::int32_t>(External(site, CountSet1(site)));
}

// The steps depend on each other: c_n needs a_n, v_d and v_f need c_n, and u_d and u_f subtract
// their v. For n = 3, a_n = 1.5 and b_n = 1.25 this gives c_n = 0.5, v_d = 1 - 0.6429 * 1.5 =
// 0.0357 and u_d = 0.4643.
OutgroupTestConstants ComputeOutgroupTestConstants(std::int32_t n) {
  OutgroupTestConstants k;
  const std::int64_t m = n;
  const double nd = static_cast<double>(n);
  k.a_n = ComputeHarmonicA1Double(n);
  (void)ComputeHarmonicSumsFractional(n, k.b_n);
  const double a = k.a_n;
  // The divisor (n - 1)(n - 2) is 0 for two sequences, which is why StartFuLiOutgroupTest turns
  // away fewer than three.
  k.c_n = Divide(2 * (nd * a - static_cast<double>(2 * (m - 1))), static_cast<double>((m - 1) * (m - 2)));
  const double denominator = a * a + k.b_n;
  k.v_d = 1 + Divide(a * a, denominator) * (k.c_n - Divide(nd + 1, nd - 1));
  // Takes rounding residue around zero as an exact 0, so it does not leak into u_d or get
  // multiplied by eta squared.
  if (std::abs(k.v_d) < 1e-12) k.v_d = 0;
  k.u_d = a - 1 - k.v_d;
  k.v_f = Divide(Divide(static_cast<double>(2 * (m * m + m + 3)), static_cast<double>(9 * m * (m - 1))) + k.c_n -
                     Divide(2, nd - 1),
                 denominator);
  k.u_f = Divide(1 + Divide(nd + 1, static_cast<double>(3 * (m - 1))) -
                     Divide(static_cast<double>(4 * (m + 1)), static_cast<double>((m - 1) * (m - 1))) *
                         (a + 1 / nd - Divide(static_cast<double>(2 * m), nd + 1)),
                 a) -
          k.v_f;
  return k;
}

// `eta` and `etaE` must come from the same counting mode: S with the reduced Eta(e), or Eta with
// the full one. D is 0 when eta equals a_n times etaE and turns negative when external mutations
// are in excess.
double ComputeFuLiD(std::int64_t eta, std::int64_t etaE, double a_n, double u_D, double v_D) {
  const double e = static_cast<double>(eta);
  return Divide(e - a_n * static_cast<double>(etaE), Sqr(u_D * e + v_D * e * e));
}

// Compares k, the mean pairwise difference, with the external mutations; the same pairing of
// counting modes applies as for D.
double ComputeFuLiF(double k, std::int64_t eta, std::int64_t etaE, double u_F, double v_F) {
  const double e = static_cast<double>(eta);
  return Divide(k - static_cast<double>(etaE), Sqr(u_F * e + v_F * e * e));
}

// The vector changes meaning halfway: it is tallied as codes, zeroed, then indexed by frequency.
// Codes 0, 0, 1, 1, 1 in elements 1 to 5 with outgroup code 0 leave a single 1 in element 3. It
// needs n + 1 elements, since a variant carried by the whole sample goes to element n.
void AddDerivedAlleleCounts(std::int16_t outgroupCode, std::vector<std::int64_t>& codes) {
  std::array<std::int64_t, 4> c{};
  for (std::size_t v = 1; v < codes.size(); ++v)
    if (codes[v] >= 0 && codes[v] <= 3) ++c[static_cast<std::size_t>(codes[v])];
  std::fill(codes.begin(), codes.end(), 0);
  std::array<std::int64_t, 3> f{};
  const int k = DerivedFrequencies(c, outgroupCode, UseSegregatingSites == 1, f);
  for (int i = 0; i < k; ++i) codes.at(static_cast<std::size_t>(f[static_cast<std::size_t>(i)])) += 1;
}

double ComputeFayWuH() {
  host().SetStatusText("Computing Fay and Wu's statistic...");
  SetBusyIndicator(1);
  // Used sites are not written in the loop; they keep the 0 of the fresh array. Sites outside the
  // region keep 0 too, so the flags mean something only from RegionStart to RegionEnd.
  OutgroupSiteFlags.ReDim(AnalysisNumSites);
  SpectrumTerms total;
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
    if (Excluded(site)) {
      OutgroupSiteFlags(site) = -5;
    } else {
      const NucleotideCounts c = CountSet1(site);
      if (Informative(site, c)) {
        const SpectrumTerms t = SiteSpectrum(site, c);
        total.squares += t.squares;
        total.products += t.products;
      } else {
        OutgroupSiteFlags(site) = -1;
      }
    }
    RaiseRegionProgress(site);
  }
  return HFromSpectrum(total);
}

double ComputeFayWuHWindow(std::int32_t start, std::int32_t end) {
  SpectrumTerms total;
  for (std::int32_t site = start; site <= end; ++site) {
    // Skips both -5 and -1, so the window uses the same sites as the region pass.
    if (OutgroupSiteFlags(site) < 0) continue;
    const SpectrumTerms t = SiteSpectrum(site, CountSet1(site));
    total.squares += t.squares;
    total.products += t.products;
  }
  return HFromSpectrum(total);
}

OutgroupRegion CountOutgroupRegion() {
  OutgroupCounts counts;
  OutgroupRegion r;
  // Begins with the region's length and loses one per site of class 5 in either set. Sites with an
  // uninformative outgroup stay in, so they count in the divisor of Pi although they add nothing
  // to k.
  r.net = static_cast<std::int64_t>(RegionEnd) - RegionStart + 1;
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
    if (Excluded(site)) {
      --r.net;
    } else if (const std::int16_t cls = SiteClassSet1(site); cls >= 1 && cls <= 4) {
      const NucleotideCounts c = CountSet1(site);
      // The short circuit takes class 4 sites without asking the outgroup, so they do not enter
      // the list of ambiguous positions.
      if (cls == 4 || Informative(site, c)) CountUsedSite(site, c, counts);
    }
    RaiseRegionProgress(site);
  }
  r.s = counts.s;
  r.k = counts.k;
  // A site with v variants stands for v - 1 mutations. Ten variable sites, two of them with three
  // variants and one with four, give 10 + 2 + 2 = 14.
  r.eta = counts.s + counts.three + 2 * counts.four;
  r.eta_s = counts.eta_s;
  r.eta_e = counts.eta_e;
  if (UseSegregatingSites == 1) {
    r.eta_s -= counts.surplus_s;
    r.eta_e -= counts.surplus_e;
  }
  return r;
}

void RunFuLiOutgroupSlidingWindow(double a_n, double u_D, double v_D, double u_F, double v_F) {
  try {
    const bool segregating = UseSegregatingSites == 1;
    const std::int16_t planned = PlannedWindowCount();
    RefreshOpenWindows();
    GraphData.ReDim(4, planned);
    // The used sites' counts once, as prefix sums: S, k and the mutations of multi-state sites in
    // the shared sums; Eta(e), its surplus and the two spectrum sums beside them.
    RegionPrefixSums sums(RegionStart, RegionEnd, [](std::int32_t site) { return OutgroupSiteFlags(site) >= 0; });
    // The position in `v` is the index later passed to sums.Count, so the two must change
    // together. Prefix sums let a window be read as a difference instead of counting its sites
    // again for each overlapping window.
    sums.AddCounts(4, [](std::int32_t site, std::int64_t* v) {
      if (OutgroupSiteFlags(site) < 0) return;
      const NucleotideCounts c = CountSet1(site);
      OutgroupCounts one;
      CountUsedSite(site, c, one);
      const SpectrumTerms t = SiteSpectrum(site, c);
      v[0] = one.eta_e;
      v[1] = one.surplus_e;
      v[2] = t.squares;
      v[3] = t.products;
    });
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(planned));
    const std::int32_t windows = WalkSlidingWindows(
        planned,
        [&](std::int32_t r, const WindowPlace& w) {
          const std::int64_t s = sums.Variable(w.first, w.last);
          const std::int64_t eta = s + sums.ExtraMutations(w.first, w.last);
          std::int64_t eta_e = sums.Count(0, w.first, w.last);
          if (segregating) eta_e -= sums.Count(1, w.first, w.last);
          double d = 0, f = 0;
          // Without variable sites D and F stay 0. This also covers a region without polymorphism,
          // for which the run passes constants that are still 0.
          if (s > 0) {
            // The same choice as in the whole-region run, so that window and region values can be
            // compared.
            const std::int64_t e = segregating ? s : eta;
            d = ComputeFuLiD(e, eta_e, a_n, u_D, v_D);
            f = ComputeFuLiF(sums.Diversity(w.first, w.last), e, eta_e, u_F, v_F);
          }
          const double h = HFromSpectrum({sums.Count(2, w.first, w.last), sums.Count(3, w.first, w.last)});
          rows.push_back({WindowRangeCell(w), WindowMidpointCell(w), TestStatisticCell(d), GetFuLiDSignificance(d),
                          TestStatisticCell(f), GetFuLiFSignificance(f), TestStatisticCell(h)});
          GraphData(1, r) = static_cast<float>(w.midpoint);
          GraphData(2, r) = static_cast<float>(d);
          GraphData(3, r) = static_cast<float>(f);
          GraphData(4, r) = static_cast<float>(h);
        },
        GapSites::Set1OrSet2);
    // The midpoint and code columns are wider than the classic 950 and 500 twips, which cut
    // "Midpoint", "Sign" and the four-character codes.
    ResultGrid g = MakeWindowTable(6940, {"Window", "Midpoint", "FL-D", "Sign", "FL-F", "Sign", "FW-H"},
                                   {1650, 1000, 920, 600, 920, 600, 920}, std::move(rows));
    g.fixed_alignment = {3, 3, 3, 3, 3, 3, 3};
    g.col_alignment[2] = g.col_alignment[4] = g.col_alignment[6] = 7;
    result_output().SetGrid(g);
    // Takes the number of windows the walk returned, not the planned number that sized GraphData.
    GraphPointCount = windows;
    SetToolbarState(57);
    GraphKind = 7;
  } catch (const std::exception&) {
    // The caller looks at this flag after the call and closes the output windows.
    AnalysisFailed = 1;
    MsgBox("Error computing the Fu and Li's Test with outgroup in SW: ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void RunFuLiTestsWithOutgroup(std::int16_t set1Index, std::int16_t set2Index) {
  try {
    AmbiguousOutgroupSites.clear();
    AmbiguousOutgroupListClosed = 0;
    host().SetStatusText("Computing Fu and Li's tests...");
    SetBusyIndicator(1);
    const std::int32_t n = Set1SequenceCount;
    AnalysisSampleSize = n;
    const bool segregating = UseSegregatingSites == 1;
    const OutgroupRegion counts = CountOutgroupRegion();
    const std::int64_t eta = counts.eta, eta_s = counts.eta_s, eta_e = counts.eta_e, net = counts.net;
    OutgroupTestConstants k;
    double d = 0, f = 0;
    // The constants and both statistics stay 0 without polymorphic sites; the report then prints a
    // message in place of them and does not divide by a_n.
    if (counts.s >= 1) {
      k = ComputeOutgroupTestConstants(n);
      const std::int64_t e = segregating ? counts.s : eta;
      d = ComputeFuLiD(e, eta_e, k.a_n, k.u_d, k.v_d);
      f = ComputeFuLiF(counts.k, e, eta_e, k.u_f, k.v_f);
    }
    // Has to come after CountOutgroupRegion, which fills the list, and before ComputeFayWuH, which
    // tests the same sites again.
    AmbiguousOutgroupListClosed = 1;
    const bool window = AnalysisSubMode == 1;
    double h = 0;
    // A sliding window needs this pass even when S is 0, because it builds OutgroupSiteFlags.
    if (counts.s >= 1 || window) h = ComputeFayWuH();

    const std::string& nl = NewLine;
    std::string t = nl;
    auto line = [&](const std::string& text) { t += text + nl; };
    line(" Input Data File: " + DataFileShortName);
    line(" Selected region: " + CStr(RegionStart) + "-" + CStr(RegionEnd) +
         "     Number of sites: " + CStr(static_cast<long long>(RegionEnd) - RegionStart + 1));
    line(" Total sites (excluding alignment gaps): " + CStr(net));
    if (GapExclusionMode(1) == 2) line(" Sites with alignment gaps in the complete data file have been excluded");
    line("");
    line(" Intraspecific Data: " + SequenceSets(set1Index).nombre());
    line("    Number of sequences: " + CStr(n));
    line(" Interspecific Data: " + SequenceSets(set2Index).nombre());
    line("    Number of sequences: " + CStr(Set2SequenceCount));
    line("       Sequence used: " + Set2Names(1).str());
    line("");
    line(" =====  Intraspecific Data  =====");
    line("");
    if (!AmbiguousOutgroupSites.empty()) {
      line(" Number of positions with ambiguous information in outgroup: " + CStr(static_cast<long long>(AmbiguousOutgroupSites.size())));
      std::string positions = "   Site Positions: ";
      for (std::size_t i = 0; i < AmbiguousOutgroupSites.size(); ++i) {
        // Breaks before the 14th, 28th and following positions: 30 positions print as rows of 13,
        // 14 and 3.
        if (i > 0 && (i + 1) % 14 == 0) positions += nl + "          ";
        positions += ' ' + CStr(AmbiguousOutgroupSites[i]);
      }
      line(positions);
    }
    line(" Number of segregating sites, S: " + CStr(counts.s));
    line(" Total number of mutations, Eta: " + CStr(eta));
    line((segregating ? " Total number of segregating sites in external branches, Eta(e): "
                      : " Total number of mutations in external branches, Eta(e): ") +
         CStr(eta_e));
    line((segregating ? " Total number of singleton segregating sites, Eta(s): "
                      : " Total number of singleton mutations, Eta(s): ") +
         CStr(eta_s));
    line("");
    line(" Average number of pairwise nucleotide differences, k: " + Format(counts.k, "0.000"));
    // With no net sites Pi is reported as 0 and not divided.
    line(" Nucleotide diversity, Pi: " + Format(net < 1 ? 0.0 : counts.k / static_cast<double>(net), "0.00000"));
    line("");
    if (counts.s >= 1) {
      line(" Theta estimated from k: " + Format(counts.k, "0.000"));
      line(" Theta estimated from Eta(e): " + Format(static_cast<double>(eta_e), "0.000"));
      line(segregating ? " Theta estimated from S: " + Format(static_cast<double>(counts.s) / k.a_n, "0.000")
                       : " Theta estimated from Eta: " + Format(static_cast<double>(eta) / k.a_n, "0.000"));
      line("");
      line(" Fu and Li's D test statistic, FL-D: " + Format(d, "0.00000"));
      line("     Statistical significance: " + DescribeSignificanceCode(GetFuLiDSignificance(d)));
      line(" Fu and Li's F test statistic, FL-F: " + Format(f, "0.00000"));
      line("     Statistical significance: " + DescribeSignificanceCode(GetFuLiFSignificance(f)));
      line("");
      line(" Fay and Wu's H test statistic, FW-H: " + Format(h, "0.00000"));
    } else {
      line(" There are no polymorphisms in the selected region !!!");
    }
    line("");
    line(segregating ? " Calculation using the total number of segregating sites"
                     : " Calculation using the total number of mutations");
    // The region report is shown before the window run starts; the window header and legend are
    // appended to it later.
    result_output().SetText(t);

    if (window) {
      host().SetStatusText("Computing Fu-Li's tests Sliding Window...");
      SetBusyIndicator(1);
      RunFuLiOutgroupSlidingWindow(k.a_n, k.u_d, k.v_d, k.u_f, k.v_f);
      if (AnalysisFailed == 1) {
        CloseOutputWindows();
        return;
      }
      OutputHasGrid = 1;
      SetToolbarState(57);
      AppendOutputText(FormatSlidingWindowHeader() + FuLiWindowLegend(n));
      result_output().BringGridToFront();
    }
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing Fu and Li's Test with an outgroup.", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void StartFuLiOutgroupTest() {
  ExtractTwoSequenceSets();
  const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  // Holds the message of the first condition that fits. Both sets empty is tested before one set
  // empty, since the second test would be true as well. Set 2 needs just one sequence, because no
  // other is read as outgroup.
  const char* refusal = nullptr;
  if (n1 == 0 && n2 == 0)
    refusal = "There are 0 included sequences. Can't compute the Fu and Li tests with outgroup.";
  else if (n1 == 0 || n2 == 0)
    refusal = "There is only one population with included sequences. Can't compute the Fu and Li tests with outgroup.";
  else if (n1 < 3)
    refusal = "Three or more sequences are needed in the intraspecific data to compute the Fu and Li tests with outgroup.";
  if (refusal != nullptr) {
    MsgBox(refusal, MsgButtons::OK, MsgIcon::Information);
    AnalysisFailed = 1;
    // Leaves before the closing test at the end, so a refusal shows its own message without the
    // M12 one.
    return;
  }
  try {
    // The run reads the classes of both sets and the diversities of set 1, and looks up
    // significance in the critical tables, so these four calls come first.
    ClassifySitesSet1();
    ClassifySitesSet2();
    ComputeSiteDiversitySet1();
    InitFuLiCriticalTables();
    RunFuLiTestsWithOutgroup(ChosenSet1, ChosenSet2);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
  }
  // Reached after exceptions and after failures the run has already reported, in which case this
  // is a second message.
  if (AnalysisFailed == 1)
    MsgBox("Error computing Fu and Li's Test with an outgroup. M12.", MsgButtons::OK, MsgIcon::Exclamation);
}

// The final call is made whether or not the test failed or was refused, as the test reports
// through AnalysisFailed and not through a return value.
void FuLiOutgroupNewOpt() {
  StartTwoSetRun(1012, "Computing Fu and Li's tests with outgroup...");
  UnloadTwoSetDialog();
  StartFuLiOutgroupTest();
  Form11bFinalizaAccion();
}

namespace {
// Constructed during static initialisation, which ties the procedure to its code before any run.
// The number must match the one passed to StartTwoSetRun.
const TwoSetRunRegistration register_fu_li_outgroup(1012, FuLiOutgroupNewOpt);
}  // namespace

}  // namespace velmo
