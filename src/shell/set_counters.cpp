/*
 * Counts the sequence sets and their included members, switches sets active or inactive by their
 * size, codes a site from its two class arrays and compares two sites of Set1Matrix. The set
 * functions walk SequenceSets from 1. The two activation functions write the active flag that the
 * active and inactive counts read, so a count taken before them can differ from one taken after.
 */
#include "shell/set_counters.hpp"

#include <utility>

#include "codon/codon_set1_classes.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "stats/site_tests.hpp"

namespace velmo {
namespace {

long SetCount() { return SequenceSets.Upper(); }

long MemberCount(const PoblacionSecuencias& s) { return static_cast<long>(s.max()); }

// Each member number is turned into a sequence number by secuencia, and that number indexes
// SequenceIncluded: excluding a sequence there lowers this count while max() of the set stays the
// same.
std::int16_t IncludedMembers(const PoblacionSecuencias& s) {
  long n = 0;
  const long max = MemberCount(s);
  for (long j = 1; j <= max; ++j)
    if (SequenceIncluded[static_cast<long>(s.secuencia(static_cast<std::int16_t>(j)))]) ++n;
  return CheckInt16(n);
}

// The comparison is strict: with threshold 1 a set needs two included members to count.
std::int16_t CountSets(std::int16_t threshold, bool active_only) {
  long n = 0;
  for (long k = 1; k <= SetCount(); ++k) {
    const PoblacionSecuencias& s = SequenceSets[k];
    if (active_only && s.active() != 1) continue;
    if (IncludedMembers(s) > threshold) ++n;
  }
  return CheckInt16(n);
}

// Classes 3 and 4 split on the parsimony test and class 5 on the monomorphic test, the only one
// that uses slot. A class outside 0 to 5 gives an empty string.
std::string VariabilityCode(std::int16_t slot, std::int32_t site) {
  switch (SiteClassSet1[site]) {
    case 0: return "0";
    case 1: return "1";
    case 2: return "2";
    case 3: return IsParsimonyInformativeMultiVariantSite(site) == 1 ? "4" : "3";
    case 4: return IsParsimonyInformativeMultiVariantSite(site) == 1 ? "6" : "5";
    case 5: return IsSiteMonomorphic(slot, site) == 1 ? "8" : "9";
    default: return {};
  }
}

// Classes of several digits become one letter, so the code stays one character wide. Note that
// class 9 gives "3" while class -9 gives "9".
std::string CodonCode(std::int32_t site) {
  switch (CodonSiteClassSet1[site]) {
    case 0: return "0";
    case 1: return "1";
    case 2: return "2";
    case 9: return "3";
    case 11: return "a";
    case 12: return "b";
    case 22: return "c";
    case 111: return "d";
    case 112: return "e";
    case 122: return "f";
    case 222: return "g";
    case -9: return "9";
    case -5: return "5";
    case -4:
    case -3:
    case -2: return "6";
    default: return {};
  }
}

}  // namespace

std::int16_t CountSetsWithMoreIncludedThan(std::int16_t threshold) { return CountSets(threshold, false); }

std::int16_t CountActiveSetsWithMoreIncludedThan(std::int16_t threshold) { return CountSets(threshold, true); }

std::int16_t CountInactiveMultiSequenceSets() {
  long n = 0;
  for (long k = 1; k <= SetCount(); ++k)
    if (SequenceSets[k].active() == 0 && MemberCount(SequenceSets[k]) > 1) ++n;
  return CheckInt16(n);
}

std::int16_t CountIncludedInSet(std::int16_t set) { return IncludedMembers(SequenceSets[set]); }

void DeactivateSingleSequenceSets() {
  for (long k = 1; k <= SetCount(); ++k)
    if (MemberCount(SequenceSets[k]) == 1) SequenceSets[k].activePop(0);
}

void ActivateFlaggedSets(const Array1<std::int16_t>& flags) {
  for (long k = 1; k <= SetCount() && k <= flags.Upper(); ++k)
    if (flags[k] == 1 && MemberCount(SequenceSets[k]) >= 2) SequenceSets[k].activePop(1);
}

// Class 3 with an informative site and codon class 12 gives "4b". When one part is empty the
// single character left does not show which part it came from.
std::string FormatSiteClassCode(std::int16_t slot, std::int32_t site) {
  std::string code = VariabilityCode(slot, site);
  code += CodonCode(site);
  return code;
}

std::int16_t CountTwoSiteHaplotypes(std::int32_t site1, std::int32_t site2) {
  const std::int32_t n = Set1SequenceCount;
  if (n < 1) return 0;
  // The rows are read below through plain pointers, so the row count is checked against the matrix
  // first.
  if (n > Set1Matrix.Sequences()) RaiseError(kErrSubscript);
  const char* a = std::as_const(Set1Matrix).Site(site1);
  const char* b = std::as_const(Set1Matrix).Site(site2);
  const char first[2] = {a[1], b[1]};
  bool have_second = false;
  char second[2] = {0, 0};
  // Row 1 is already the first pair. With rows AC, AC, AT, GC, row 3 becomes the second pair and
  // row 4 matches neither, so 3 is returned.
  for (std::int32_t r = 2; r <= n; ++r) {
    if (a[r] == first[0] && b[r] == first[1]) continue;
    if (have_second && a[r] == second[0] && b[r] == second[1]) continue;
    if (have_second) return 3;
    have_second = true;
    second[0] = a[r];
    second[1] = b[r];
  }
  return have_second ? 2 : 1;
}

}  // namespace velmo
