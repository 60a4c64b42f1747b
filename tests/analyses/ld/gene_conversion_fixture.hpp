#pragma once
// Two populations for the gene-conversion tests: columns written "set 1 | set 2" (one character
// per sequence), opened as an alignment with the sets pop1 and pop2 extracted and classified, the
// region the whole alignment; and the weights and classes of a long region set directly.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyses/divergence/divergence_fixture.hpp"
#include "analyses/ld/gene_conversion.hpp"

namespace velmo::test {

// `count` copies of one column.
inline std::vector<std::string> Repeat(const std::string& column, int count) {
  return std::vector<std::string>(static_cast<std::size_t>(count), column);
}
// `sites` monomorphic columns "AAA|AAA" of the shape of `like`, with `at` placed at the given sites.
inline std::vector<std::string> Columns(const std::string& like, int sites,
                                        const std::vector<std::pair<int, std::string>>& at) {
  std::string plain = like;
  for (char& c : plain)
    if (c != '|') c = 'A';
  std::vector<std::string> columns = Repeat(plain, sites);
  for (const auto& [site, column] : at) columns[static_cast<std::size_t>(site - 1)] = column;
  return columns;
}

// Sites 1..sites with the classes of both sets 0 (gap sites of set 1 or set 2 at 5) and the
// weights given; the region the whole stretch.
inline void InstallWeights(std::int32_t sites, const std::vector<float>& weights, const std::vector<int>& gaps1 = {},
                           const std::vector<int>& gaps2 = {}) {
  AnalysisNumSites = sites;
  RegionStart = 1;
  RegionEnd = sites;
  SiteClassSet1.ReDim(sites);
  SiteClassSet2.ReDim(sites);
  for (int s : gaps1) SiteClassSet1(s) = 5;
  for (int s : gaps2) SiteClassSet2(s) = 5;
  GeneConversionSiteMarks.ReDim(sites);
  for (std::size_t s = 1; s < weights.size() && static_cast<std::int32_t>(s) <= sites; ++s)
    GeneConversionSiteMarks(static_cast<long>(s)) = weights[s];
}

class GeneConversionTest : public DivergenceTest {};

}  // namespace velmo::test
