/*
 * Answers questions about single sites by reading rows of a site's column, and counts the
 * all-missing sites of the region. The parsimony test chains the nucleotide count into the
 * multi-state rule, which needs only the counts and so serves any matrix. Row totals differ: the
 * parsimony and missing-data tests cover Set1SequenceCount rows, the monomorphic test
 * AnalysisSampleSize.
 */
#include "stats/site_tests.hpp"

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"

namespace velmo {
namespace {

// Index of a nucleotide in NucleotideCounts, -1 for any other character.
int NucleotideIndex(char c) {
  // This order, A, C, G, T, is not the A, T, C, G order of the region scans, so indices cannot be
  // exchanged between them.
  switch (c) {
    case 'A': return 0;
    case 'C': return 1;
    case 'G': return 2;
    case 'T': return 3;
    default: return -1;
  }
}

// The cells of rows 1..rows of one site; rows beyond the matrix raise error 9.
const char* SiteCells(const SiteMatrix<char>& matrix, std::int32_t site, std::int32_t rows) {
  if (rows > matrix.Sequences()) RaiseError(kErrSubscript);
  return matrix.Site(site);
}

}  // namespace

NucleotideCounts CountNucleotidesAtSite(const SiteMatrix<char>& matrix, std::int32_t site, std::int32_t rows) {
  NucleotideCounts counts{};
  // With no rows the counts are all 0 and the matrix is not touched, so the site is not checked
  // either.
  if (rows < 1) return counts;
  const char* cells = SiteCells(matrix, site, rows);
  for (std::int32_t r = 1; r <= rows; ++r) {
    const int k = NucleotideIndex(cells[r]);
    if (k >= 0) ++counts[static_cast<std::size_t>(k)];
  }
  return counts;
}

bool IsMultiStateInformative(const NucleotideCounts& counts) {
  int absent = 0, singletons = 0;
  for (const auto n : counts) {
    if (n == 0) ++absent;
    if (n == 1) ++singletons;
  }
  return (absent == 0 && singletons < 3) || (absent == 1 && singletons < 2);
}

std::int32_t CountAllMissingSitesInRegion() {
  const std::int32_t n = Set1SequenceCount;
  std::int32_t count = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    if (SiteClassSet1[s] != 5) continue;
    // A class 5 site whose diversity entry equals the number of sequences is counted without
    // reading its cells; the others need the row scan below.
    if (SiteDiversitySet1[s] == static_cast<double>(n)) {
      ++count;
      continue;
    }
    const char* cells = SiteCells(Set1Matrix, s, n);
    bool nucleotide = false;
    // Stops at the first cell other than a gap or "?", so an ambiguity letter such as N also keeps
    // the site from counting as all missing.
    for (std::int32_t r = 1; r <= n && !nucleotide; ++r) nucleotide = cells[r] != '-' && cells[r] != '?';
    if (!nucleotide) ++count;
  }
  return count;
}

std::int16_t IsParsimonyInformativeMultiVariantSite(std::int32_t site) {
  return IsMultiStateInformative(CountNucleotidesAtSite(Set1Matrix, site, Set1SequenceCount)) ? 1 : 0;
}

std::int16_t IsSiteMonomorphic(std::int16_t slot, std::int32_t site) {
  if (slot != 0) return 1;
  const std::int32_t rows = AnalysisSampleSize;
  if (rows < 1) return 1;
  const char* cells = SiteCells(Set1Matrix, site, rows);
  int first = -1;
  for (std::int32_t r = 1; r <= rows; ++r) {
    const int k = NucleotideIndex(cells[r]);
    if (k < 0) continue;
    // The first nucleotide met becomes the reference, and one differing row settles the answer. A
    // column with no nucleotide at all never sets it and returns 1.
    if (first < 0) first = k;
    else if (k != first) return 0;
  }
  return 1;
}

}  // namespace velmo
