#pragma once
// The mutational-pattern analysis: over the sites of the selected region of set 1 it counts
// substitutions between the four bases, polarized by one outgroup (mode 1), by a close and a
// distant outgroup (mode 2) or unpolarized (mode 3), and derives the transition/transversion
// ratio, the mutational matrix of relative rates and the base frequencies at equilibrium. The
// report goes to the text window with the tables as its trailer, and the tables, coloured, to the
// grid window. Bases are indexed A 0, C 1, G 2, T 3; a 4 x 4 cell (i, j) has the source base as
// its row and the derived base as its column.
#include <array>
#include <cstdint>
#include <string>

#include "platform/array.hpp"
#include "shell/result_output.hpp"

namespace velmo {

using CountMatrix = std::array<std::array<std::int32_t, 4>, 4>;
using RateMatrix = std::array<std::array<double, 4>, 4>;
using BaseVector = std::array<double, 4>;

// The module state, kept between runs; a counting routine resets what its mode uses and each
// report reads only what its mode sets. Site lists hold their sites from element 1.
struct MutationalState {
  Array1<std::int16_t> site_mask;  // MutationalSiteMask
  std::int32_t selected_sites = 0;      // MutationalSelectedSites
  std::int32_t analysed_sites = 0;      // MutationalAnalysedSites
  std::int32_t monomorphic_sites = 0;   // MutationalMonomorphicSites
  std::int32_t polymorphic_sites = 0;   // MutationalPolymorphicSites
  std::int32_t polarized_polymorphic_sites = 0;
  std::int32_t fixed_difference_sites = 0;
  std::int32_t gap_excluded_sites = 0;
  std::int32_t multiple_hit_count = 0;
  Array1<std::int32_t> multiple_hit_sites;
  std::int32_t outgroup_unusable_count = 0;
  Array1<std::int32_t> outgroup_unusable_sites;
  std::int32_t ambiguous_outgroup_count = 0;
  Array1<std::int32_t> ambiguous_outgroup_sites;
  std::int32_t ambiguous_fixed_count = 0;
  Array1<std::int32_t> ambiguous_fixed_sites;
  CountMatrix polymorphism_counts{};  // O -> tips; mode 3: unordered, lower triangle
  CountMatrix fixed_counts{};         // A -> O
  CountMatrix total_counts{};         // A -> tips
  RateMatrix polymorphism_matrix{};
  RateMatrix fixed_matrix{};
  RateMatrix total_matrix{};
  BaseVector node_o_content{};
  BaseVector node_a_content{};
  BaseVector tips_content{};
  BaseVector equilibrium_frequencies{};
  double polymorphism_ts_tv = 0;
  double fixed_ts_tv = 0;
  double total_ts_tv = 0;
  ResultGrid grid;  // the results grid as the run lays it out and fills it
};
extern MutationalState mutational;

// The index of a base text's first character: A 0, C 1, G 2, T 3, anything else 0.
[[nodiscard]] int MutationalBaseIndex(char base);

// Site codes and counting (RegionStart..RegionEnd; AnalysisOptionA, AnalysisOptionB).
void BuildMutationalSiteMask();
void CountSubstitutionsOneOutgroup();
void CountSubstitutionsTwoOutgroups();
void CountUnpolarizedSubstitutions();
// Branch cases: 1 polymorphic site (node A = node O = from), 2 fixed difference (A = from,
// O = tips = to), 3 invariable.
void CountBranchSubstitution(std::int16_t branch_case, char from, char to);

// Contents, ratios, matrices and equilibrium frequencies.
void ComputeNucleotideContentAtTips();
// Ts / Tv of a count matrix, -1 without a transversion.
[[nodiscard]] double TsTvRatio(const CountMatrix& counts);
void ComputeTsTvRatioFromCounts();
void ComputeTsTvRatiosTwoBranches();
[[nodiscard]] RateMatrix BuildMutationalMatrix(const CountMatrix& counts);
void BuildMutationalMatrixAtEquilibrium();
// Exactly 10000 steps of the chain of `matrix` from content / divisor.
void ComputeEquilibriumFrequencies(const RateMatrix& matrix, const BaseVector& content, std::int32_t divisor);

// The results grid.
void SetupMutationalGrid();
void WriteDirectedSubstitutionTable(std::int16_t top, const CountMatrix& counts, const std::string& suffix);
void WriteSymmetricSubstitutionTable(std::int16_t top, const CountMatrix& counts, const std::string& suffix);
void WriteMutationalMatrixTable(std::int16_t top, const RateMatrix& matrix, const std::string& suffix);

// The reports: the text window's text and TextOutputTrailer, replaced whole at the end.
void WriteMutationalReportOneOutgroup();
void WriteMutationalReportTwoOutgroups();
void WriteMutationalReportUnpolarized();

// The run (started by the options dialog of code 1031 with the region, the options and the chosen
// sets set, busy on); AnalysisFailed 0 on success.
[[nodiscard]] bool CheckMutationalSampleSizes(std::int32_t set1, std::int32_t set2, std::int32_t set3);
void RunMutationalPatternAnalysis();

}  // namespace velmo
