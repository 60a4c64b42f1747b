#pragma once
// The run state of the preferred/unpreferred analysis: what the codon walks and the noncoding
// walks count and list, read by the reports, the unpreferred-versus-preferred test and the two
// result grids. A codon walk resets the coding part when it starts; a noncoding walk resets the
// noncoding part only when it runs, so the noncoding values of an earlier run stay (the reports
// print them only when noncoding positions were asked for).
//
// Counts are 32-bit. A site-triple list holds, for the k-th codon recorded, its three site
// numbers at elements 3k-3, 3k-2 and 3k-1 (in order); a site list one site per element.
#include <array>
#include <cstdint>
#include <vector>

#include "shell/result_output.hpp"

namespace velmo {

// Change classes of a synonymous or nonsynonymous change (and 10 for a noncoding change).
enum PrefChangeClass : std::int16_t {
  kPrefNonsynonymous = 0,
  kPrefPrefToPref = 1,
  kPrefPrefToUnpref = 2,
  kPrefUnprefToPref = 3,
  kPrefUnprefToUnpref = 4,
  kPrefUnknown = 5,
  kPrefStop = 6,
  kPrefNoncoding = 10,
};

// Status of a change row: a polymorphism (node O to the tips, or a noncoding polymorphism) or a
// fixed difference (node A to node O).
inline constexpr std::int16_t kPrefPolymorphic = 1;
inline constexpr std::int16_t kPrefFixed = 2;

// One classified change, as the changes grid shows it. A codon row carries its three sites and
// both codons with their amino acids; a noncoding row one site and the two bases.
struct PrefChangeRow {
  std::array<std::int32_t, 3> sites{};
  std::array<char, 3> ancestral{};
  std::array<char, 3> derived{};
  char ancestral_amino_acid = 0;
  char derived_amino_acid = 0;
  bool noncoding = false;
  std::int16_t status = kPrefPolymorphic;
  std::int16_t change_class = 0;
  float frequency = 0;
};

struct PrefCodingState {
  std::int32_t PrefCodonCount = 0;
  std::int32_t PrefAnalysedCodonCount = 0;
  std::int32_t PrefMonomorphicCodonCount = 0;
  std::array<std::int32_t, 5> PrefMonomorphicClassCounts{};
  std::int32_t PrefGapCodonCount = 0;
  std::vector<std::int32_t> PrefGapCodonSites;
  std::int32_t PrefMultipleCodonCount = 0;
  std::vector<std::int32_t> PrefMultipleCodonSites;
  // One outgroup.
  std::int32_t PrefOutgroupGapCodonCount = 0;
  std::vector<std::int32_t> PrefOutgroupGapCodonSites;
  std::int32_t PrefOutgroupMismatchCodonCount = 0;
  std::vector<std::int32_t> PrefOutgroupMismatchCodonSites;
  // Close and distant outgroups.
  std::int32_t PrefAmbiguousPolyCodonCount = 0;
  std::vector<std::int32_t> PrefAmbiguousPolyCodonSites;
  std::int32_t PrefAncestralPolyCodonCount = 0;
  std::vector<std::int32_t> PrefAncestralPolyCodonSites;
  std::int32_t PrefAmbiguousFixedCodonCount = 0;
  std::vector<std::int32_t> PrefAmbiguousFixedCodonSites;
  std::int32_t PrefAmbiguousCodonCount = 0;
  std::array<std::int32_t, 7> PrefFixedChangeClassCounts{};

  std::array<std::int32_t, 7> PrefChangeClassCounts{};
  // [0][k]: changes of class 2 (P->U) whose derived state is carried by k sample sequences;
  // [1][k]: class 3 (U->P). k = n stands for the fixed differences of the two-outgroup design.
  std::array<std::vector<std::int32_t>, 2> PrefDerivedCountTable;
};

struct PrefNoncodingState {
  std::int32_t PrefNoncodingSiteCount = 0;
  std::int32_t PrefNoncodingMonomorphicCount = 0;
  std::int32_t PrefNoncodingGapCount = 0;
  std::int32_t PrefNoncodingMultipleCount = 0;
  std::vector<std::int32_t> PrefNoncodingMultipleSites;
  std::int32_t PrefNoncodingPolymorphicCount = 0;
  // One outgroup.
  std::int32_t PrefNoncodingOutgroupGapCount = 0;
  std::vector<std::int32_t> PrefNoncodingOutgroupGapSites;
  std::int32_t PrefNoncodingOutgroupMismatchCount = 0;
  std::vector<std::int32_t> PrefNoncodingOutgroupMismatchSites;
  // Close and distant outgroups.
  std::int32_t PrefNoncodingAmbiguousPolyCount = 0;
  std::vector<std::int32_t> PrefNoncodingAmbiguousPolySites;
  std::int32_t PrefNoncodingAncestralPolyCount = 0;
  std::vector<std::int32_t> PrefNoncodingAncestralPolySites;
  std::int32_t PrefNoncodingAmbiguousFixedCount = 0;
  std::vector<std::int32_t> PrefNoncodingAmbiguousFixedSites;
  std::int32_t PrefNoncodingFixedCount = 0;
};

struct PrefCodonsState {
  PrefCodingState coding;
  PrefNoncodingState noncoding;
  std::int16_t PrefNoncodingRequested = 0;
  // The changes grid's data rows in the order they were added (codon rows, then noncoding rows).
  std::vector<PrefChangeRow> change_rows;
  // The frequency grid as laid out and filled by the test.
  ResultGrid frequency_grid;
};
extern PrefCodonsState PrefCodons;

// Appends the three sites of a codon to a site-triple list.
void AppendTriple(std::vector<std::int32_t>& list, const std::array<std::int32_t, 4>& sites);

}  // namespace velmo
