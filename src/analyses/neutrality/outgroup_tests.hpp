#pragma once
// Fu and Li's D and F with an outgroup and Fay and Wu's H, over the selected region of two
// analysed sets: set 1 is the intraspecific sample, the first sequence of set 2 the outgroup that
// tells the ancestral nucleotide. A site with class 5 in either set is left out of every count.
#include <cstdint>
#include <vector>

#include "analyses/neutrality/fu_li_tests.hpp"
#include "platform/array.hpp"

namespace velmo {

// The polymorphic sites of set 1 whose outgroup nucleotide does not occur in set 1, in site order,
// each once; emptied by every run. While AmbiguousOutgroupListClosed is 0 the outgroup test adds
// to it; the run closes it (1) after its whole-region count.
extern std::vector<std::int32_t> AmbiguousOutgroupSites;
extern std::int16_t AmbiguousOutgroupListClosed;
// Per site 0..AnalysisNumSites from the run's Fay and Wu pass: -5 left out (class 5 in a set), -1
// outgroup nucleotide absent from set 1, 0 used (monomorphic sites included).
extern Array1<std::int16_t> OutgroupSiteFlags;

// Passes at a monomorphic site of set 1, or when the outgroup nucleotide (A, C, G or T) occurs in
// set 1; otherwise false, and the site joins AmbiguousOutgroupSites while the list is open.
[[nodiscard]] bool IsOutgroupStateInformative(std::int32_t site);
// The nucleotides carried by exactly one sequence of set 1 and not by the outgroup.
[[nodiscard]] std::int32_t CountExternalMutationsAtSite(std::int32_t site);

// a_n, b_n, c_n and the variance constants of D and F for n sequences (n of 3 or more); every
// integer factor in 64 bits.
struct OutgroupTestConstants {
  double a_n = 0, b_n = 0, c_n = 0, u_d = 0, v_d = 0, u_f = 0, v_f = 0;
};
[[nodiscard]] OutgroupTestConstants ComputeOutgroupTestConstants(std::int32_t n);
// D = (eta - a_n etaE) / sqrt(u_D eta + v_D eta^2); F = (k - etaE) / sqrt(u_F eta + v_F eta^2).
[[nodiscard]] double ComputeFuLiD(std::int64_t eta, std::int64_t etaE, double a_n, double u_D, double v_D);
[[nodiscard]] double ComputeFuLiF(double k, std::int64_t eta, std::int64_t etaE, double u_F, double v_F);

// The derived variants of one site: `codes` holds the nucleotide codes of sequences 1..n (element
// 0 unused) and becomes, in place, the number of derived variants by frequency (0..n). With
// UseSegregatingSites 1 the derived variants of the site merge into one.
void AddDerivedAlleleCounts(std::int16_t outgroupCode, std::vector<std::int64_t>& codes);

// H = theta_pi - theta_H from the unfolded spectrum of the used sites of the region; rebuilds
// OutgroupSiteFlags. The counts are exact 64-bit integers.
[[nodiscard]] double ComputeFayWuH();
// H of the sites start..end whose flag is 0 or more (the flags of this run's ComputeFayWuH).
[[nodiscard]] double ComputeFayWuHWindow(std::int32_t start, std::int32_t end);

// The whole-region count of the run (it adds to AmbiguousOutgroupSites while the list is open):
// S, Eta, Eta(s) and Eta(e) in the counting mode of UseSegregatingSites, k of the used sites and
// the net sites (class 5 in neither set).
struct OutgroupRegion {
  std::int64_t s = 0, eta = 0, eta_s = 0, eta_e = 0, net = 0;
  double k = 0;
};
[[nodiscard]] OutgroupRegion CountOutgroupRegion();

// D, F and H per window over net sites of both sets: the grid table and GraphData (columns 1 to 4)
// with GraphKind 7 and Graph on. A failure shows "Error computing the Fu and Li's Test with
// outgroup in SW: " and sets AnalysisFailed.
void RunFuLiOutgroupSlidingWindow(double a_n, double u_D, double v_D, double u_F, double v_F);

// The run of code 1012 on the extracted sets, with the set numbers for the report's set names.
// A failure shows "Error computing Fu and Li's Test with an outgroup." and sets AnalysisFailed.
void RunFuLiTestsWithOutgroup(std::int16_t set1Index, std::int16_t set2Index);
// Extracts ChosenSet1 and ChosenSet2, refuses empty or too small sets (information boxes,
// AnalysisFailed set), prepares the site classes, diversities and tables, and runs the test; after
// a failed run "Error computing Fu and Li's Test with an outgroup. M12.".
void StartFuLiOutgroupTest();

}  // namespace velmo

namespace velmo {

// The run procedure of code 1012 in the two-set dialog's table: the counting mode, the sets and
// the window request from the dialog's record, the status text and the busy state, the dialog
// unloaded, the test run and the output published or discarded.
void FuLiOutgroupNewOpt();

}  // namespace velmo
