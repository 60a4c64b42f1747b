/*
 * Turns the stored class of each site into region totals, and reads the nucleotide column itself
 * where the class does not settle the answer. The net-site scan leaves k and S in shared run
 * state, where the R2 computation later reads S, so it has to run first for the same region. The
 * spectrum goes to MismatchCounts instead. Errors pass to the caller except in the extra-mutation
 * count, which reports them and returns 0.
 */
#include "stats/region_scans.hpp"

#include <algorithm>
#include <exception>
#include <utility>

#include "data/analysed_sets.hpp"
#include "data/mismatch_counts.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "stats/failure.hpp"

namespace velmo {
namespace {

// Error 9 unless every site of a non-empty region lies within the array.
template <class T>
void CheckRegion(const Array1<T>& array, std::int32_t first, std::int32_t last) {
  // Scans that index raw data() pointers rely on this one test in place of a check per site. An
  // empty region passes whatever its bounds, since its loop reads no element.
  if (first <= last && (first < 0 || last > array.Upper())) RaiseError(kErrSubscript);
}

// Error 9 unless the set-1 matrix holds the site and the rows.
const char* Set1Column(std::int32_t site, std::int32_t rows) {
  if (rows < 0 || rows > Set1Matrix.Sequences()) RaiseError(kErrSubscript);
  return std::as_const(Set1Matrix).Site(site);
}

// Counts of A, T, C and G among rows 1..rows of a column.
struct NucleotideCounts {
  long count[4] = {0, 0, 0, 0};
  // Identifies the carrier only where the count is 1; with a higher count it is just the latest
  // row seen.
  long last_row[4] = {0, 0, 0, 0};
};

int NucleotideIndex(char ch) {
  switch (ch) {
    case 'A': return 0;
    case 'T': return 1;
    case 'C': return 2;
    case 'G': return 3;
    default: return -1;
  }
}

NucleotideCounts CountColumn(const char* column, std::int32_t rows) {
  NucleotideCounts n;
  for (std::int32_t r = 1; r <= rows; ++r) {
    const int i = NucleotideIndex(column[r]);
    if (i < 0) continue;
    ++n.count[i];
    n.last_row[i] = r;
  }
  return n;
}

}  // namespace

std::int32_t CountNetSitesAndDiversity(std::int32_t first, std::int32_t last) {
  CheckRegion(SiteClassSet1.Cells(), first, last);
  CheckRegion(SiteDiversitySet1.Cells(), first, last);
  // Widened before subtracting so that extreme bounds cannot overflow; CheckInt32 narrows the
  // result at the end.
  long long net = static_cast<long long>(last) - first + 1;
  double k = 0;
  std::int32_t s = 0;
  const std::int16_t* cls = SiteClassSet1.data();
  const double* div = SiteDiversitySet1.data();
  for (std::int32_t site = first; site <= last; ++site) {
    if (cls[site] == 5) {
      --net;
      continue;
    }
    if (div[site] > 0) ++s;
    k += div[site];
  }
  RegionDiversitySum = k;
  RegionPolymorphicSites = s;
  return CheckInt32(net);
}

void ComputeFoldedSiteFrequencySpectrum() {
  const std::int32_t n = AnalysisSampleSize;
  if (n < 0) RaiseError(kErrSubscript);
  const std::int32_t half = n / 2;
  CheckRegion(SiteClassSet1.Cells(), RegionStart, RegionEnd);
  MismatchCounts.ReDim(half);
  for (std::int32_t site = RegionStart; site <= RegionEnd; ++site) {
    const std::int16_t cls = SiteClassSet1[site];
    if (cls == 1) {
      ++MismatchCounts[1];
    } else if (cls >= 2 && cls <= 4) {
      const NucleotideCounts counts = CountColumn(Set1Column(site, n), n);
      const long m = *std::max_element(std::begin(counts.count), std::end(counts.count));
      // With n = 10, counts 7 and 3 give index 3. Counts 3, 3, 2, 2 leave 7 rows outside, above
      // half = 5, so m = 3 is the index. Whenever n - m exceeds half, m is at most half, which
      // keeps the index within the array.
      ++MismatchCounts[n - m <= half ? n - m : m];
    }
  }
}

std::int32_t CountExtraMutationsAtMultiStateSites(std::int32_t first, std::int32_t last) {
  try {
    CheckRegion(SiteClassSet1.Cells(), first, last);
    long long extra = 0;
    const std::int16_t* cls = SiteClassSet1.data();
    for (std::int32_t site = first; site <= last; ++site) {
      if (cls[site] == 4)
        extra += 2;
      else if (cls[site] == 3)
        extra += 1;
    }
    return CheckInt32(extra);
  } catch (const std::exception&) {
    ReportStatisticsFailure("Error computing Pi (Finite Sites Model)");
    return 0;
  }
}

std::int16_t CountSingletonNucleotidesInRows(std::int32_t site, std::int32_t rows, std::int16_t& a, std::int16_t& t,
                                             std::int16_t& c, std::int16_t& g) {
  const NucleotideCounts counts = CountColumn(Set1Column(site, rows), rows);
  std::int16_t* outputs[4] = {&a, &t, &c, &g};
  std::int16_t singletons = 0;
  for (int i = 0; i < 4; ++i) {
    // A column A, A, T, C, A sets t = 3 and c = 4 and returns 2. The outputs a and g stay
    // untouched, so callers must preset them to tell a carrier from none.
    if (counts.count[i] != 1) continue;
    *outputs[i] = CheckInt16(counts.last_row[i]);
    ++singletons;
  }
  return singletons;
}

std::int16_t CountSingletonNucleotidesAtSite(std::int32_t site, std::int16_t& a, std::int16_t& t, std::int16_t& c,
                                             std::int16_t& g) {
  return CountSingletonNucleotidesInRows(site, AnalysisSampleSize, a, t, c, g);
}

}  // namespace velmo
