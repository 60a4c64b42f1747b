#pragma once
// Polymorphism and Divergence over the selected region for one class of sites (AnalysisSubMode: 0
// synonymous, 1 nonsynonymous, 2 silent, 3 all sites, 4 noncoding positions, 5 the ratios
// Pi(a)/Pi(s) and Ka/Ks): nucleotide diversity and theta of the first set (the intraspecific
// data) and the divergence K between it and the second set (the interspecific data), with the
// optional sliding window. AnalysisOptionB: 0 two sets, 1 the first set only, 10 two sets whose
// first holds one sequence (divergence only).
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// The quantities of the report over RegionStart..RegionEnd, after the per-site preparation.
struct PolDivRegion {
  std::int32_t total_sites = 0;  // T
  std::int32_t segregating = 0;  // S
  std::int16_t path_flag = 0;    // P
  float ls = 0, la = 0, lsil = 0;
  std::int32_t lnc = 0;
  std::int32_t codon_sites = 0;  // C
  std::int32_t gap_sites = 0;    // G
  std::int32_t codons_with_gaps = 0;
};
[[nodiscard]] PolDivRegion ScanPolDivRegion();

// The ratio text of the report from two corrected values: "n.a." when either is not applicable
// (5), "0.000" of the quotient when the synonymous one is above 0, "---" when only it is 0,
// "0.00000" of 0 when both are.
[[nodiscard]] std::string PolDivRatioText(double nonsynonymous, double synonymous);

// The text of the report of `kind`, with the set names and sizes given.
[[nodiscard]] std::string FormatPolymorphismDivergenceReport(const std::string& name1, const std::string& name2,
                                                             bool window, const std::string& units);
// Writes the report into the text window; with the window the grid window comes to the front.
void WritePolymorphismDivergenceReport(std::int16_t set1, std::int16_t set2);
// The per-site preparation of both analyses of the sets: the site classes and diversities of set 1
// and, with two sets, of set 2 and the divergence between them; the synonymous and nonsynonymous
// classes of each set; the per-site sites and differences of the two-set mode.
void PreparePolDivSites();
// The whole analysis: extraction, refusals, preparation, window, report.
void StartPolymorphismDivergence();
// The dialog's run procedure of the analysis.
void PolDiv_NewOpt();

// Called after the preparation (before the window), so that tests can make a step fail.
extern std::function<void()> poldiv_start_probe;

}  // namespace velmo
