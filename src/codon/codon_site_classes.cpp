/*
 * Rebuilds the change class of the working alignment's sites by walking its codons in order. Each
 * complete codon is sorted by the SiteClass of its three sites: a 5 makes it a gap codon, three
 * zeros an unchanged one, and anything else goes through its distinct codons to the polymorphic
 * rules. The routines pass data through globals, so the array sizing, counters, selector and
 * genetic code set by RefreshCodonSiteClasses must be in place before the walk starts.
 */
#include "codon/codon_site_classes.hpp"

#include <cmath>

#include "codon/codon_reading.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_walk.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<CodonText> DistinctCodons;

namespace {
StateReset reset_distinct_codons([] { DistinctCodons.Erase(); });

void WriteClasses(const CodonSites& sites, const CodonPositionValues& classes) {
  for (int p = 1; p <= 3; ++p) CodonSiteClass[sites[p]] = classes[p];
}
}  // namespace

void RefreshCodonSiteClasses(std::int16_t selector) {
  StopCodonFound.ReDim(2);
  CodonsClassified = 0;
  CodonsWithGaps = 0;
  CurrentSetSelector = selector;
  CodonSiteClass.ReDim(NumSites);
  if (FileCodingRegionsDefined[FileSlot()] == 1) {
    SetGeneticCode(FileGeneticCode[FileSlot()]);
    ClassifyAllCodons();
  }
  // Cell 1 is the one a run with selector 0 writes, as the flag goes to CurrentSetSelector + 1.
  CodonSiteClassStopCodon = StopCodonFound[1];
  DataViewStale[FileSlot()] = 1;
}

void ClassifyAllCodons() {
  AnalysisSampleSize = NumSequences;
  const std::int32_t last = NumSites;
  if (last < 1) return;
  const std::int32_t first = FirstCodonStart(SiteCodonPosition, 1, last);
  // FirstCodonStart gives at most last here, so the span is at least 1 and cannot be a zero
  // divisor. With first 1 and last 300, a next site of 151 gives 150 / 300, or 50 percent.
  const double span = static_cast<double>(last + 1 - first);
  auto progress = [&](std::int32_t s) {
    (void)RaiseGauge(static_cast<int>(std::floor(static_cast<double>(s - first) / span * 100.0)));
  };
  WalkCodons(
      SiteCodonPosition, first, last,
      [&](const CodonSites& sites, std::int32_t next) {
        std::int16_t invariable = 0;
        bool gap = false;
        for (int p = 1; p <= 3; ++p) {
          const std::int16_t c = SiteClass[sites[p]];
          if (c == 0) ++invariable;
          if (c == 5) gap = true;
        }
        // One gap site is enough: site classes 0, 0, 5 give -5 at all three sites, and the codon
        // counts in CodonsWithGaps but not in CodonsClassified.
        if (gap) {
          ++CodonsWithGaps;
          WriteClasses(sites, {0, -5, -5, -5});
        } else {
          ClassifyOneCodon(invariable, sites);
        }
        progress(next);
        return true;
      },
      [](std::int32_t) {});
  progress(last + 1);
}

void ClassifyOneCodon(std::int16_t invariable, const CodonSites& sites) {
  const SiteMatrix<char>& cells = SequenceMatrix;
  if (invariable == 3) {
    WriteClasses(sites, {0, 9, 9, 9});
    // No site varies, so the codon of row 1 stands for every row.
    const std::int16_t index =
        CodonIndexOfBases(cells(sites[1], 1), cells(sites[2], 1), cells(sites[3], 1));
    if (AminoAcidOfCodon[index] == '*') StopCodonFound[CurrentSetSelector + 1] = 1;
  } else {
    const long n = AnalysisSampleSize;
    // The row count is checked before the column pointers are taken, because reads through them
    // have no subscript check.
    if (n > SequenceMatrix.Sequences()) RaiseError(kErrSubscript);
    const char* c1 = cells.Site(sites[1]);
    const char* c2 = cells.Site(sites[2]);
    const char* c3 = cells.Site(sites[3]);
    const std::int16_t count = ListPresentCodons(PresentCodonsOfRows(c1, c2, c3, n), DistinctCodons);
    CodonPositionValues classes{};
    classes[3] = ClassifyPolymorphicCodon(count, sites, classes);
    WriteClasses(sites, classes);
  }
  ++CodonsClassified;
}

std::int16_t ClassifyPolymorphicCodon(std::int16_t count, const CodonSites& sites, CodonPositionValues& classes) {
  const CodonPositionValues site_classes = {0, SiteClass[sites[1]], SiteClass[sites[2]], SiteClass[sites[3]]};
  return ResolvePolymorphicCodon(DistinctCodons, count, site_classes, sites, classes);
}

}  // namespace velmo
