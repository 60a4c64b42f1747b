#pragma once
// The table of polymorphic sites and fixed differences between an intraspecific set (set 1) and
// an outgroup set (set 2): one row per substitution in site order, "Polymorphic" for a change
// within set 1, "Fixed Difference" where the outgroup differs from every sequence of set 1. The
// scan gives a list of rows; the grid is sized once from it, and its Tag holds the row count,
// which the VOV Aveziz file writer reads.
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "shell/result_output.hpp"

namespace velmo {

// Module state of the current table: the polymorphic rows written, and the kind of the last row
// (2 before the first row of a run).
extern std::int32_t PolymorphicChangeTotal;
extern std::int16_t LastSubstitutionKind;

inline constexpr std::int16_t kPolymorphicRow = 1;
inline constexpr std::int16_t kFixedDifferenceRow = 2;
struct SubstitutionRow {
  std::int32_t site;
  std::int16_t kind;
};

// The per-site counts of the silent (mode 1) and synonymous (mode 2) tables, from the codon-by-codon
// classification of the two sets.
class SubstitutionCountSource {
 public:
  virtual ~SubstitutionCountSource() = default;
  virtual void Prepare(std::int16_t set1, std::int16_t set2) = 0;
  // The changes at the site (0 to 3); `fixed` receives its fixed differences (0 or 1).
  [[nodiscard]] virtual std::int32_t Counts(std::int32_t site, std::int32_t& fixed) = 0;
  virtual void Finish() = 0;
};

// The source modes 1 and 2 use when the caller passes none: the codon-by-codon counting registers
// it from its own library (a later layer), one source per table.
using SubstitutionCountSourceFactory = std::function<std::unique_ptr<SubstitutionCountSource>(std::int16_t mode)>;
void RegisterSubstitutionCountSource(SubstitutionCountSourceFactory factory);

// Appends the rows of one site (`changes` polymorphic, `fixed` fixed differences) in the order the
// last row written asks for.
void AddPolymorphicOrFixedSiteRow(std::int32_t changes, std::int32_t fixed, std::int32_t site,
                                  std::vector<SubstitutionRow>& rows);
// The rows of RegionStart..RegionEnd in `mode` (0 all substitutions from SiteClassSet1 and
// SiteDivergence; 1 silent and 2 synonymous from `source`).
[[nodiscard]] std::vector<SubstitutionRow> ListPolymorphicAndFixedSites(std::int16_t set1, std::int16_t set2,
                                                                         std::int16_t mode,
                                                                         SubstitutionCountSource* source = nullptr);
// The grid of the rows, with the row count as its Tag.
[[nodiscard]] ResultGrid PolymorphicFixedGrid(const std::vector<SubstitutionRow>& rows);

}  // namespace velmo
