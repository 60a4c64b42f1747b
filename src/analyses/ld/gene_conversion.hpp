#pragma once
// Gene conversion between two populations (sets 1 and 2): the sites informative for conversion,
// the conversion tracts of every sequence, the per-site weights whose mean over the net sites is
// the parameter Psi, the report, the grid of the sites with information and the Psi profile of the
// sliding window.
//
// The computation works over a view of the two set matrices and their site classes; the routines
// without arguments run it over the analysed sets of the run and publish its results in the
// program-wide state below, as the report, the grids and the graph read them.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

// --- Program-wide results of the last run (arrays from 1; the counts bound them) ---
extern std::int32_t ConvertedSiteCount;
extern Array1<std::int16_t> ConvertedSiteSet;       // 1 or 2
extern Array1<std::int16_t> ConvertedSiteSequence;  // the row within its set
extern Array1<std::int32_t> ConvertedSitePosition;  // ascending
// Counted in 32 bits: the number of tracts comes from the data and has no small bound.
extern std::int32_t ConversionTractCount;
extern Array1<std::int16_t> ConversionTractSet;
extern Array1<std::int16_t> ConversionTractSequence;
extern Array1<std::int32_t> ConversionTractFirstSite;
extern Array1<std::int32_t> ConversionTractLastSite;
extern Array1<std::int32_t> ConversionTractLength;  // nucleotide distance without the sequence's "-"

// The two sets as the computation reads them: cells (site, row) with rows from 1, the site
// classes (0 monomorphic, 1 to 4 polymorphic, 5 gap or missing data in the set), the region.
struct ConversionSets {
  const SiteMatrix<char>* set1 = nullptr;
  const SiteMatrix<char>* set2 = nullptr;
  std::int32_t n1 = 0, n2 = 0;
  const Array1<std::int16_t>* class1 = nullptr;
  const Array1<std::int16_t>* class2 = nullptr;
  std::int32_t first = 0, last = 0;  // the region, inclusive
  std::int32_t sites = 0;            // the sites of the alignment (the marks run 1..sites)
};
// The analysed sets 1 and 2 of the run over RegionStart..RegionEnd.
[[nodiscard]] ConversionSets AnalysedConversionSets();

struct ConversionTract {
  std::int16_t set = 0;
  std::int16_t sequence = 0;
  std::int32_t first = 0, last = 0, length = 0;
};
struct ConvertedSite {
  std::int16_t set = 0;
  std::int16_t sequence = 0;
  std::int32_t site = 0;
};
// The counts of A, T, C and G of each set at a site polymorphic in a set and a gap site in neither.
struct ConversionSiteCounts {
  std::int32_t site = 0;
  std::uint16_t c1[4] = {0, 0, 0, 0};
  std::uint16_t c2[4] = {0, 0, 0, 0};
};
struct ConversionSearch {
  std::vector<ConversionTract> tracts;     // set 1 by sequence and site, then set 2
  std::vector<ConvertedSite> converted;    // one entry per sequence and site of a tract, by site
  // What the weights need of the sites, counted once: the polymorphic sites by site, and the
  // fixed differences between the sets.
  std::vector<ConversionSiteCounts> polymorphic;
  std::vector<std::int32_t> fixed;
};

// The informative sites and the tracts. The gauge rises from 50 to 60 over the sites and from 60
// to 90 over the tracts. Raises error 9 for a region outside the matrices.
[[nodiscard]] ConversionSearch FindConversionTracts(const ConversionSets& sets);
// The weight of every site of the region (0 outside it and at gap sites), indexed by site from 0,
// from the sites `found` counted: the converted rows of `converted` count as their set's most
// frequent nucleotide. The gauge rises from 90 to 100.
[[nodiscard]] std::vector<float> WeighConversionSites(const ConversionSets& sets, const ConversionSearch& found,
                                                      const std::vector<ConvertedSite>& converted);
// The weight of a site with the counts of A, T, C and G in each set.
[[nodiscard]] float ConversionSiteWeight(const std::int32_t c1[4], std::int32_t n1, const std::int32_t c2[4],
                                         std::int32_t n2);

// Psi of a stretch: the weights of its net sites (class 5 in neither set) summed exactly, divided
// by their number; the number of net sites and of those with a weight above 0.
struct PsiOfStretch {
  double psi = 0;
  std::int32_t net_sites = 0;
  std::int32_t informative = 0;
};
[[nodiscard]] PsiOfStretch PsiOverRegion(const ConversionSets& sets, const float* weights);

// The report (starts with an empty line; without the window it ends with the last line unbroken).
struct ConversionReportInput {
  std::string data_file;
  std::int32_t first = 0, last = 0;
  bool whole_file_gaps = false;  // the gap line of the whole-file rule
  std::string name1, name2;
  std::int32_t n1 = 0, n2 = 0;
  std::vector<ConversionTract> tracts;
  std::vector<std::string> tract_names;  // the name of each tract's sequence, trimmed

  PsiOfStretch psi;
  std::string window_header;  // the sliding-window block, or empty
};
[[nodiscard]] std::string FormatGeneConversionReport(const ConversionReportInput& in);

// The rows of the site grid: every net site with a weight above 0, its number in 5 places and its
// weight.
[[nodiscard]] std::vector<std::vector<std::string>> InformativeSiteRows(const ConversionSets& sets,
                                                                        const float* weights);
// One window of the Psi profile.
struct PsiWindowRow {
  std::vector<std::string> cells;  // range, midpoint, Psi
  float midpoint = 0;
  float psi = 0;
};
// The windows of RegionStart..RegionEnd (SlidingWindowLength, SlidingWindowStep,
// WindowCountsGapSites) with their Psi, over the weights indexed by site; gap sites are those of
// class 5 in either analysed set. The gauge rises from 0 to 100.
[[nodiscard]] std::vector<PsiWindowRow> PsiWindowRows(const float* weights);

// --- The routines of a run, over the analysed sets and the program-wide state ---
// Each shows its own message and sets AnalysisFailed on a failure; none stops the later ones.
void IdentifyGeneConversionTracts();
void ComputeGeneConversionPsi();
void WriteGeneConversionResults(std::int16_t set1Index, std::int16_t set2Index);
void ShowGeneConversionSites();
void WriteSlidingWindowPsi();

}  // namespace velmo
