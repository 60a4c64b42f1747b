/*
 * Measures the share of G and C in the selected region of set 1 and cuts Tajima's D to single
 * precision. ComputeRegionGCContent drives the work: the sites are marked first, the marks are
 * then counted, and a last pass adds up G and C by the same marks. The marks are shared through a
 * global array, so they must exist before the later passes read them.
 */
#include "analyses/polymorphism/population_summary_statistics.hpp"

#include <utility>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<std::int16_t> OverviewSiteMarks;
Array1<float> OverviewGCSiteCounts;
Array1<float> OverviewGCContent;

namespace {

const StateReset reset_overview([] {
  OverviewSiteMarks.Erase();
  OverviewGCSiteCounts.Erase();
  OverviewGCContent.Erase();
});

bool IsGC(char c) { return c == 'G' || c == 'C'; }

std::int64_t GCOfAllSequences(std::int32_t site) {
  const char* column = std::as_const(Set1Matrix).Site(site);
  std::int64_t count = 0;
  for (std::int32_t i = 1; i <= AnalysisSampleSize; ++i)
    if (IsGC(column[i])) ++count;
  return count;
}

}  // namespace

void ClassifyOverviewSites() {
  OverviewSiteMarks.ReDim(NumSites);
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    std::int16_t mark = SiteCodonPosition[s];
    if (mark == 0) mark = 10;
    // Codon position 2 becomes -2 and a noncoding 10 becomes -10, so the later tests for 10 and
    // for values above 0 drop the site.
    if (SiteClassSet1[s] == 5) mark = static_cast<std::int16_t>(-mark);
    OverviewSiteMarks[s] = mark;
  }
}

void CountOverviewSiteClasses() {
  OverviewGCSiteCounts.ReDim(3);
  std::int64_t noncoding = 0, coding = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t m = OverviewSiteMarks[s];
    if (m == 10) ++noncoding;
    else if (m > 0) ++coding;
  }
  OverviewGCSiteCounts[1] = static_cast<float>(noncoding);
  OverviewGCSiteCounts[2] = static_cast<float>(coding);
  OverviewGCSiteCounts[3] = static_cast<float>(noncoding + coding);
}

float CountGCAtSiteAllSequences(std::int32_t site) { return static_cast<float>(GCOfAllSequences(site)); }

float CountGCAtMonomorphicSite(std::int32_t site) {
  return IsGC(std::as_const(Set1Matrix)(site, 1)) ? static_cast<float>(AnalysisSampleSize) : 0.0f;
}

void ComputeRegionGCContent() {
  OverviewGCContent.ReDim(3);
  ClassifyOverviewSites();
  CountOverviewSiteClasses();
  // Exact counts of sites and of G and C nucleotides by kind (1 noncoding, 2 coding).
  std::int64_t sites[3] = {0, 0, 0}, gc[3] = {0, 0, 0};
  const std::int64_t n = AnalysisSampleSize;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1[s];
    const std::int16_t m = OverviewSiteMarks[s];
    const int kind = m == 10 ? 1 : (m >= 1 && m <= 3) ? 2 : 0;
    if (kind == 0) continue;
    ++sites[kind];
    // At a class 0 site sequence 1 stands for all n. With n = 10, such a site holding G adds 10
    // and a class 1 site with four G or C adds 4, a share of 14 / 20 = 0.7.
    if (c == 0)
      gc[kind] += IsGC(std::as_const(Set1Matrix)(s, 1)) ? n : 0;
    else if (c >= 1 && c <= 4)
      gc[kind] += GCOfAllSequences(s);
  }
  sites[0] = sites[1] + sites[2];
  gc[0] = gc[1] + gc[2];
  for (int j = 1; j <= 3; ++j) {
    // The total sits at index 0 here but is stored as entry 3; a kind without sites is skipped, as
    // its divisor would be 0.
    const int at = j == 3 ? 0 : j;
    if (sites[at] > 0)
      OverviewGCContent[j] = static_cast<float>(static_cast<double>(gc[at]) / (static_cast<double>(sites[at]) * n));
  }
}

double ComputeTajimaDValue(double k, std::int32_t s, const TajimaConstants& c) {
  if (s == 0) return 0;
  return static_cast<float>(TajimaD(c, k, s));
}

}  // namespace velmo
