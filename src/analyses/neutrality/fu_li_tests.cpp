/*
 * Runs Fu and Li's D* and F* tests on set 1, over the whole region and, if chosen, in sliding
 * windows. One pass over the sites collects the counts, from which the statistics, the haplotype
 * figures and the text report follow. The constants depend only on the sample size, so the region
 * run computes them once and passes them to the window run, which fills the grid and GraphData.
 * UseSegregatingSites selects S or Eta in both runs, and both turn an exception into a message and
 * AnalysisFailed.
 */
#include "analyses/neutrality/fu_li_tests.hpp"

#include <exception>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/polymorphism/fu_li_star_constants.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "coalescent/ewens_fu.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "shell/enabling.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/window_geometry.hpp"
#include "stats/haplotypes.hpp"
#include "stats/numeric.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

namespace {

// The contribution of one site to the counts.
void CountSite(std::int32_t site, std::int32_t n, FuLiStarCounts& c) {
  const std::int16_t cls = SiteClassSet1(site);
  if (cls < 1 || cls > 4) return;
  c.s += 1;
  c.k += SiteDiversitySet1(site);
  if (cls == 1) {
    c.singletons += 1;
    return;
  }
  if (cls == 2) return;
  std::int64_t m = CountSingletonsAtSite(site);
  if (cls == 4 && n == 4) m = 3;  // four nucleotides in four sequences: three singleton mutations
  c.singletons += m;
  // The excess is what a site has beyond its first singleton, so singletons minus excess is the
  // number of sites with at least one. A site with m = 3 adds 3 and 2.
  if (m > 1) c.excess += m - 1;
  c.eta += cls == 3 ? 1 : 2;
}

}  // namespace

// Shows the share of the region done: for sites 101 to 300, site 150 gives 50 / 200 * 100 = 25.
// Working in double keeps the length from overflowing 32 bits.
void RaiseRegionProgress(std::int32_t site) {
  const double total = static_cast<double>(RegionEnd) - RegionStart + 1;
  RaiseGauge(static_cast<int>(Int((static_cast<double>(site) - RegionStart + 1) / total * 100)));
}

std::int16_t CountSingletonsAtSite(std::int32_t site) {
  std::int16_t a = 0, t = 0, c = 0, g = 0;
  // The four per-nucleotide results are required by the call but dropped; only the returned total
  // matters here.
  return CountSingletonNucleotidesInRows(site, Set1SequenceCount, a, t, c, g);
}

// The numerator is the difference of two estimates of theta, eta / a_n and (n - 1) * etaS / n.
// With n = 10, a_n = 2.829, eta = 10 and etaS = 4 it is 3.535 - 3.6 = -0.065, negative when
// singletons are in excess. The 64-bit n keeps the product from overflowing. The eta and etaS
// passed must both count sites or both count mutations.
double ComputeFuLiDStar(std::int64_t eta, std::int64_t etaS, double a_n, double u, double v) {
  const std::int64_t n = Set1SequenceCount;
  const double e = static_cast<double>(eta);
  return Divide(Divide(e, a_n) - Divide(static_cast<double>((n - 1) * etaS), static_cast<double>(n)),
                Sqr(u * e + v * e * e));
}

// Has the form of D* but starts from k instead of eta / a_n, so it needs its own u and v; eta
// enters only the variance.
double ComputeFuLiFStar(double k, std::int64_t eta, std::int64_t etaS, double u, double v) {
  const std::int64_t n = Set1SequenceCount;
  const double e = static_cast<double>(eta);
  return Divide(k - Divide(static_cast<double>((n - 1) * etaS), static_cast<double>(n)), Sqr(u * e + v * e * e));
}

FuLiStarConstants ComputeFuLiStarConstants(std::int32_t n) {
  FuLiStarConstants c;
  double b_n = 0;
  (void)ComputeHarmonicSumsFractional(n, b_n);
  c.a_n = ComputeHarmonicA1Double(n);
  // Both harmonic sums must be ready before this call, which returns v_f and writes the other
  // three constants through its arguments.
  c.v_f = ComputeFuLiStarStatistics(n, c.a_n, b_n, c.u_d, c.v_d, c.u_f);
  return c;
}

FuLiStarRegion CountFuLiStarRegion() {
  FuLiStarRegion r;
  r.net = static_cast<std::int64_t>(RegionEnd) - RegionStart + 1;
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
    // Class 5 sites shorten the net length and are not counted, so net can reach 0 when the whole
    // region is of that class.
    if (SiteClassSet1(site) == 5) --r.net;
    else CountSite(site, Set1SequenceCount, r.counts);
    RaiseRegionProgress(site);
  }
  // Until here eta holds only the extra mutations. Three two-variant sites and one of class 4 give
  // s = 4 and 2 extra, so eta = 6.
  r.counts.eta += r.counts.s;
  return r;
}

std::string FuLiWindowLegend(std::int32_t n) {
  return n > 300 ? "   n.d., not determined;  #, P<0.10;  *, P<0.05;  **, P<0.02"
                 : "   #, P<0.10;  *, P<0.05;  **, P<0.02";
}

void RunFuLiTestsWithoutOutgroup() {
  try {
    host().SetStatusText("Computing Fu and Li's tests...");
    SetBusyIndicator(1);
    const std::int32_t n = Set1SequenceCount;
    const bool segregating = UseSegregatingSites == 1;
    const FuLiStarRegion region = CountFuLiStarRegion();
    const FuLiStarCounts& counts = region.counts;
    const std::int64_t net = region.net;
    const std::int64_t eta_s = counts.EtaS(segregating);
    // Without a segregating site the constants keep their initial values. The window run may still
    // receive them, because it uses them only in a window that has such a site.
    FuLiStarConstants c;
    double d_star = 0, f_star = 0;
    if (counts.s > 0) {
      c = ComputeFuLiStarConstants(n);
      const std::int64_t eta = segregating ? counts.s : counts.eta;
      d_star = ComputeFuLiDStar(eta, eta_s, c.a_n, c.u_d, c.v_d);
      f_star = ComputeFuLiFStar(counts.k, eta, eta_s, c.u_f, c.v_f);
    }
    // A region with no net site gets a diversity of 0 instead of a division by zero.
    const double pi = net < 1 ? 0.0 : counts.k / static_cast<double>(net);
    std::int16_t h = 0;
    double hd = 0, var_hd = 0, fs = kFuFsFailed, p_le = 0, p_eq = 0;
    if (counts.k > 0) {
      hd = ComputeHaplotypeDiversity(RegionStart, RegionEnd, h, var_hd);
      // Above 500 sequences fs keeps kFuFsFailed, and the report then leaves out Fs and both
      // probabilities. The limit also makes the narrowing of n to 16 bits harmless.
      if (n <= 500) fs = ComputeFuFs(static_cast<std::int16_t>(n), h, counts.k, p_le, p_eq);
    }

    const std::string& nl = NewLine;
    std::string t = FormatOutputHeader(CheckInt32(net));
    t += nl + " Number of polymorphic (segregating) sites, S: " + CStr(counts.s);
    t += nl + " Total number of mutations, Eta: " + CStr(counts.eta);
    t += nl + (segregating ? " Total number of singleton segregating sites, Eta(s): "
                           : " Total number of singleton mutations, Eta(s): ") +
         CStr(eta_s);
    t += nl + nl + " Average number of pairwise nucleotide differences, k: " + Format(counts.k, "0.000");
    t += nl + " Nucleotide diversity, Pi: " + Format(pi, "0.00000");
    if (counts.s >= 1) {
      t += nl + nl + " Theta estimated from k: " + Format(counts.k, "0.000");
      t += nl + " Theta estimated from Eta(s): " +
           Format(static_cast<double>((static_cast<std::int64_t>(n) - 1) * eta_s) / n, "0.000");
      // The division by a_n is reached only with s >= 1, the condition under which the constants
      // were computed.
      t += segregating ? nl + " Theta estimated from S: " + Format(static_cast<double>(counts.s) / c.a_n, "0.000")
                       : nl + " Theta estimated from Eta: " + Format(static_cast<double>(counts.eta) / c.a_n, "0.000");
      t += nl;
      t += nl + " Fu and Li's D* test statistic: " + Format(d_star, "0.00000");
      t += nl + "     Statistical significance: " + DescribeSignificanceCode(GetFuLiDStarSignificance(d_star));
      t += nl + " Fu and Li's F* test statistic: " + Format(f_star, "0.00000");
      t += nl + "     Statistical significance: " + DescribeSignificanceCode(GetFuLiFStarSignificance(f_star));
    } else {
      t += nl + nl + " There are no polymorphisms in the selected region !!!";
    }
    t += nl + nl +
         (segregating ? " Calculation using the total number of segregating sites"
                      : " Calculation using the total number of mutations");
    t += nl;
    if (counts.k > 0) {
      t += nl + " Number of Haplotypes, h: " + CStr(h);
      t += nl + " Haplotype (gene) diversity, Hd: " + Format(hd, "0.000");
      t += nl + "    Variance of Haplotype diversity: " + Format(var_hd, "0.00000");
      if (fs != kFuFsFailed) {
        // An undefined Fs drops only its own line; the two probabilities are still printed.
        if (fs != kFuFsUndefined) t += nl + nl + " Fu's Fs statistic: " + Format(fs, "0.000");
        t += nl + " Strobeck's S statistic: " + Format(p_le, "0.000");
        t += nl + "    (Probability that NHap <= " + CStr(h) + ")";
        t += nl + " Probability that [NHap = " + CStr(h) + "]: " + Format(p_eq, "0.000");
      }
    }
    result_output().SetText(t);

    if (Form9Choice.SlidingWindow == 1) {
      host().SetStatusText("Computing Fu-Li's tests Sliding Window...");
      SetBusyIndicator(1);
      RunFuLiStarSlidingWindow(c);
      AppendOutputText(FormatSlidingWindowHeader() + FuLiWindowLegend(n));
      result_output().BringGridToFront();
    }
  } catch (const std::exception&) {
    MsgBox("Error computing Fu and Li's Test: 1 ", MsgButtons::OK, MsgIcon::Exclamation);
    AnalysisFailed = 1;
  }
}

void RunFuLiStarSlidingWindow(const FuLiStarConstants& c) {
  try {
    const std::int32_t n = Set1SequenceCount;
    const bool segregating = UseSegregatingSites == 1;
    const std::int16_t planned = PlannedWindowCount();
    RefreshOpenWindows();
    GraphData.ReDim(3, planned);
    RegionPrefixSums sums(RegionStart, RegionEnd);
    // Slot 0 holds the singletons of a site and slot 1 its excess; the Count calls below must use
    // the same numbers. CountSite gets a fresh object each time, so the values are those of one
    // site.
    sums.AddCounts(2, [&](std::int32_t site, std::int64_t* v) {
      FuLiStarCounts one;
      CountSite(site, n, one);
      v[0] = one.singletons;
      v[1] = one.excess;
    });
    std::vector<std::vector<std::string>> rows;
    rows.reserve(static_cast<std::size_t>(planned));
    const std::int32_t windows = WalkSlidingWindows(planned, [&](std::int32_t r, const WindowPlace& w) {
      FuLiStarCounts wc;
      wc.s = sums.Variable(w.first, w.last);
      // Same total as for the region: one mutation per variable site plus the extra ones.
      wc.eta = wc.s + sums.ExtraMutations(w.first, w.last);
      wc.singletons = sums.Count(0, w.first, w.last);
      wc.excess = sums.Count(1, w.first, w.last);
      // A window without variable sites keeps 0 for both statistics, and it still gets a row and a
      // graph point.
      double d_star = 0, f_star = 0;
      if (wc.s > 0) {
        wc.k = sums.Diversity(w.first, w.last);
        const std::int64_t eta = segregating ? wc.s : wc.eta;
        d_star = ComputeFuLiDStar(eta, wc.EtaS(segregating), c.a_n, c.u_d, c.v_d);
        f_star = ComputeFuLiFStar(wc.k, eta, wc.EtaS(segregating), c.u_f, c.v_f);
      }
      rows.push_back({WindowRangeCell(w), WindowMidpointCell(w), TestStatisticCell(d_star),
                      GetFuLiDStarSignificance(d_star), TestStatisticCell(f_star), GetFuLiFStarSignificance(f_star)});
      // Row 1 is the horizontal position of the point, rows 2 and 3 the two curves.
      GraphData(1, r) = static_cast<float>(w.midpoint);
      GraphData(2, r) = static_cast<float>(d_star);
      GraphData(3, r) = static_cast<float>(f_star);
    });
    // The midpoint and code columns are wider than the classic 950 and 500 twips, which cut
    // "Midpoint", "Sign" and the four-character codes.
    ResultGrid g = MakeWindowTable(6020, {"Window", "Midpoint", "D*", "Sign", "F*", "Sign"},
                                   {1650, 1000, 920, 600, 920, 600}, std::move(rows),
                                   planned < MinGridRows ? GridPadding::MinGridRowsInAll : GridPadding::MinGridRowsOfData);
    g.fixed_alignment = {3, 3, 3, 3, 3, 3};
    g.col_alignment[2] = g.col_alignment[4] = 7;
    result_output().SetGrid(g);
    // The graph takes the number of windows the walk returned, not the planned number for which
    // GraphData was sized.
    GraphPointCount = windows;
    SetToolbarState(57);
    GraphKind = 6;
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error Fu and Li's Test in SW: ", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

}  // namespace velmo
