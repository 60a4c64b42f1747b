/*
 * Gives each site of a complete codon a code for the changes its set shows there. The entry
 * function clears the counters, sizes the target array and starts the walk; the walk writes gapped
 * codons itself and passes the others on, where an invariant codon is settled from one row and a
 * polymorphic one from the list of its distinct codons. CurrentSetSelector picks matrix, classes
 * and target throughout, so it must match the walk's argument. The stop-codon query at the end
 * stands apart: it reads marks in SiteSynNonsynCounts, not StopCodonFound.
 */
#include "codon/set_classification.hpp"

#include <cmath>

#include "codon/codon_reading.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_walk.hpp"
#include "codon/site_reads.hpp"
#include "data/genetic_code.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"

namespace velmo {

Array1<CodonText> SetCodonVariantList;

namespace {

const StateReset reset_variant_list([] { SetCodonVariantList.Erase(); });

bool SelectsSet1() { return CurrentSetSelector == 0; }
const SiteMatrix<char>& SelectedMatrix() { return SelectsSet1() ? Set1Matrix : Set2Matrix; }
const Array1<std::int16_t>& SelectedClasses() { return SelectsSet1() ? SiteClassSet1 : SiteClassSet2; }
Array1<std::int16_t>& SelectedTarget() { return SelectsSet1() ? CodonSiteClassSet1 : CodonSiteClassSet2; }

void WriteClasses(const CodonSites& sites, const CodonPositionValues& classes) {
  Array1<std::int16_t>& target = SelectedTarget();
  for (int p = 1; p <= 3; ++p) target[sites[p]] = classes[p];
}

}  // namespace

void ClassifySegregatingSitesSynNonsyn(std::int16_t set) {
  // The flags are indexed by selector plus one: element 1 is for set 1 and element 2 for set 2.
  StopCodonFound.ReDim(2);
  CodonsClassified = 0;
  CodonsWithGaps = 0;
  if (set == 0) {
    CurrentSetSelector = 0;
    CodonSiteClassSet1.ReDim(NumSites);
    // Only this branch installs a genetic code. Set 2 is classified under whichever code is
    // current, so set 1 goes first when both are wanted.
    SetGeneticCode(FileGeneticCode[FileSlot()]);
    BuildCodonDegeneracyTable();
    WalkCodonsClassifyChanges(0);
  } else if (set == 1) {
    CurrentSetSelector = 1;
    CodonSiteClassSet2.ReDim(NumSites);
    WalkCodonsClassifyChanges(1);
  }
  CurrentSetSelector = 0;
}

void WalkCodonsClassifyChanges(std::int16_t set) {
  AnalysisSampleSize = set == 0 ? Set1SequenceCount : Set2SequenceCount;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  const std::int32_t n_sites = NumSites;
  if (n_sites < 1) return;
  const std::int32_t s0 = FirstCodonStart(SiteCodonPosition, 1, n_sites);
  const double span = static_cast<double>(n_sites + 1 - s0);
  // With 300 sites and s0 = 1 the span is 300, so a next codon at 151 gives floor(150 / 300 * 100)
  // = 50. The call after the walk passes n_sites + 1, which gives 100 even if trailing sites form
  // no codon.
  auto progress = [&](std::int32_t s) {
    (void)RaiseGauge(static_cast<int>(std::floor(static_cast<double>(s - s0) / span * 100.0)));
  };
  WalkCodons(
      SiteCodonPosition, s0, n_sites,
      [&](const CodonSites& sites, std::int32_t next) {
        std::int16_t invariant = 0;
        bool gap = false;
        for (int p = 1; p <= 3; ++p) {
          const std::int16_t c = classes[sites[p]];
          if (c == 0) ++invariant;
          if (c == 5) gap = true;
        }
        // One site of class 5 rules out the whole codon: all three sites get -5 and the invariant
        // count is ignored.
        if (gap) {
          ++CodonsWithGaps;
          Array1<std::int16_t>& target = set == 0 ? CodonSiteClassSet1 : CodonSiteClassSet2;
          for (int p = 1; p <= 3; ++p) target[sites[p]] = -5;
        } else {
          AnalyseCodonVariants(invariant, sites);
        }
        progress(next);
        return true;
      },
      [](std::int32_t) {});
  progress(n_sites + 1);
}

void AnalyseCodonVariants(std::int16_t invariant, const CodonSites& sites) {
  const SiteMatrix<char>& m = SelectedMatrix();
  // With all three sites invariant the rows agree, so row 1 is enough to look for a stop codon,
  // and code 9 records no change.
  if (invariant == 3) {
    WriteClasses(sites, {0, 9, 9, 9});
    const std::int16_t index = CodonIndexOfBases(m(sites[1], 1), m(sites[2], 1), m(sites[3], 1));
    if (AminoAcidOfCodon[index] == '*') StopCodonFound[CurrentSetSelector + 1] = 1;
  } else {
    const long n = AnalysisSampleSize;
    // The rows are read below through plain pointers, so this test is what keeps n inside the
    // matrix.
    if (n > m.Sequences()) RaiseError(kErrSubscript);
    const char* c1 = m.Site(sites[1]);
    const char* c2 = m.Site(sites[2]);
    const char* c3 = m.Site(sites[3]);
    const std::int16_t count = ListPresentCodons(PresentCodonsOfRows(c1, c2, c3, n), SetCodonVariantList);
    CodonPositionValues classes{};
    // Positions 1 and 2 are filled through the reference and position 3 comes back as the result;
    // WriteClasses must wait for both.
    classes[3] = CountCodonSetPathwayChanges(count, sites, classes);
    WriteClasses(sites, classes);
  }
  ++CodonsClassified;
}

std::int16_t CountCodonSetPathwayChanges(std::int16_t count, const CodonSites& sites, CodonPositionValues& classes) {
  const Array1<std::int16_t>& set_classes = SelectedClasses();
  // Element 0 is padding that lets positions 1 to 3 serve as indexes.
  const CodonPositionValues site_classes = {0, set_classes[sites[1]], set_classes[sites[2]], set_classes[sites[3]]};
  return ResolvePolymorphicCodon(SetCodonVariantList, count, site_classes, sites, classes);
}

namespace {

template <class Counts>
std::int16_t FindStopCodonMark(const Counts& counts, std::int32_t first, std::int32_t last) {
  // The mark is stored as exactly 1.0f, so an equality test finds it, and the first hit ends the
  // scan.
  for (std::int32_t s = first; s <= last; ++s)
    if (counts(s, 3) == 1.0f) return 1;
  return 0;
}

}  // namespace

std::int16_t HasStopCodonInRange(std::int32_t first, std::int32_t last) {
  const SiteMatrix<float>& counts = SiteSynNonsynCounts;  // read only: the const accessor
  if (RangeInside(counts, first, last, 3)) return FindStopCodonMark(InPlace(counts), first, last);
  return FindStopCodonMark(counts, first, last);
}

}  // namespace velmo
