/*
 * Decides which sites of the region take part in an analysis and packs them together. A marking
 * function first sets MarkedSequences, a screening function then reads those marks and sets
 * GapScreenSiteFlags, and BuildPairwiseDeletionSiteMatrix last copies the flagged sites. The steps
 * share only these arrays, so each depends on the one before having run for the same data and
 * region.
 */
#include "data/site_screening.hpp"

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/state.hpp"

#include <utility>

namespace velmo {

SiteMatrix<char> RetainedSiteMatrix;
Array1<std::int16_t> RetainedSiteClass;

namespace {
const StateReset reset_screening([] {
  RetainedSiteMatrix.Erase();
  RetainedSiteClass.Erase();
});
}  // namespace

void MarkSequencesOfUsedSet() {
  MarkedSequences.ReDim(FileNumSequences);
  if (ChosenSet1 < 1) {
    for (std::int32_t j = 1; j <= FileNumSequences; ++j)
      if (SequenceIncluded(j)) MarkedSequences[j] = 1;
    return;
  }
  const PoblacionSecuencias& set = SequenceSets(ChosenSet1);
  for (std::int32_t i = 1; i <= set.max(); ++i) {
    const std::int32_t j = set.secuencia(i);
    if (SequenceIncluded(j)) MarkedSequences[j] = 1;
  }
}

void MarkSequencesOfIncludedPopulations(const std::vector<std::int16_t>& sets) {
  MarkedSequences.ReDim(FileNumSequences);
  for (const std::int16_t k : sets) {
    const PoblacionSecuencias& set = SequenceSets(k);
    for (std::int32_t i = 1; i <= set.max(); ++i) {
      const std::int32_t j = set.secuencia(i);
      // Excluded sequences remain members, so each one is tested. A sequence shared by two sets is
      // simply set to 1 again.
      if (SequenceIncluded(j)) MarkedSequences[j] = 1;
    }
  }
}

void MarkGapSitesOutsideMarkedSequences() {
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (FileSiteClass[s] != 5) continue;
    const char* column = std::as_const(FileSequenceMatrix).Site(s);
    for (std::int32_t j = 1; j <= FileNumSequences; ++j) {
      // Gaps of the marked sequences do not count here; the first gap outside them settles the
      // site.
      if (MarkedSequences[j] != 0) continue;
      if (column[j] == '-' || column[j] == '?') {
        GapScreenSiteFlags[s] = 1;
        break;
      }
    }
  }
}

void MarkSitesForPairwiseDeletion(std::int32_t& dropped) {
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    // A site starts as retained and the cases below take it out, so a class 5 site whose gaps lie
    // only in marked sequences keeps 1.
    GapScreenSiteFlags[s] = 1;
    if (SiteClassSet1[s] == 0) {
      GapScreenSiteFlags[s] = 0;
    } else if (SiteClassSet1[s] == 5) {
      const char* column = std::as_const(FileSequenceMatrix).Site(s);
      for (std::int32_t j = 1; j <= FileNumSequences; ++j) {
        if (MarkedSequences[j] == 1) continue;
        if (column[j] == '-' || column[j] == '?') {
          GapScreenSiteFlags[s] = 0;
          ++dropped;
          break;
        }
      }
    }
  }
}

void BuildPairwiseDeletionSiteMatrix(std::int32_t& count) {
  // On entry count sizes both arrays; it then restarts at 0 and becomes the write index, so it
  // must not be below the number of flagged sites. With flags at sites 12 and 15, these become
  // retained sites 1 and 2.
  RetainedSiteMatrix.ReDim(count, Set1SequenceCount);
  RetainedSiteClass.ReDim(count);
  count = 0;
  const std::int32_t n = Set1SequenceCount;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (GapScreenSiteFlags[s] != 1) continue;
    ++count;
    RetainedSiteClass[count] = SiteClassSet1[s];
    const char* from = std::as_const(Set1Matrix).Site(s);
    char* to = RetainedSiteMatrix.Site(count);
    for (std::int32_t i = 1; i <= n; ++i) to[i] = from[i];
  }
}

}  // namespace velmo
