/*
 * Turns per-site counts into an ordered list of substitutions and lays that list out as a grid.
 * ListPolymorphicAndFixedSites resets the two globals, gets each site's counts from the site
 * classes or from a SubstitutionCountSource, and passes nonzero ones to
 * AddPolymorphicOrFixedSiteRow. That function places a fixed difference according to the last row
 * written, so sites have to be added in order and the globals reset before each list.
 */
#include "analyses/divergence/polymorphic_fixed_table.hpp"

#include <algorithm>
#include <string>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/format.hpp"
#include "platform/state.hpp"

namespace velmo {

std::int32_t PolymorphicChangeTotal = 0;
std::int16_t LastSubstitutionKind = kFixedDifferenceRow;
static StateReset reset_polymorphic_fixed_table([] {
  PolymorphicChangeTotal = 0;
  LastSubstitutionKind = kFixedDifferenceRow;
});

namespace {
// A function-local static is built on first use, so a registration made during another source
// file's static initialisation still finds it ready.
SubstitutionCountSourceFactory& RegisteredSource() {
  static SubstitutionCountSourceFactory factory;
  return factory;
}
}  // namespace

void RegisterSubstitutionCountSource(SubstitutionCountSourceFactory factory) { RegisteredSource() = std::move(factory); }

// With 2 changes and 1 fixed difference the rows are fixed, polymorphic, polymorphic after a
// polymorphic row, and polymorphic, fixed, polymorphic after a fixed one. `fixed` must be 0 or 1,
// as at most one row is marked fixed.
void AddPolymorphicOrFixedSiteRow(std::int32_t changes, std::int32_t fixed, std::int32_t site,
                                  std::vector<SubstitutionRow>& rows) {
  PolymorphicChangeTotal += changes;
  const std::int32_t total = changes + fixed;
  // With a fixed difference among polymorphic changes, it takes the site's first row after a
  // polymorphic row and its second row otherwise.
  const std::int32_t fixed_at = fixed == 0 ? -1 : changes == 0 ? 0 : LastSubstitutionKind == kPolymorphicRow ? 0 : 1;
  for (std::int32_t k = 0; k < total; ++k) rows.push_back({site, k == fixed_at ? kFixedDifferenceRow : kPolymorphicRow});
  // The check keeps back() away from an empty list.
  if (total > 0) LastSubstitutionKind = rows.back().kind;
}

std::vector<SubstitutionRow> ListPolymorphicAndFixedSites(std::int16_t set1, std::int16_t set2, std::int16_t mode,
                                                          SubstitutionCountSource* source) {
  LastSubstitutionKind = kFixedDifferenceRow;
  PolymorphicChangeTotal = 0;
  std::vector<SubstitutionRow> rows;
  if (mode == 0) {
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      const std::int16_t c = SiteClassSet1(s);
      // Class 5 in either set drops the site from the table.
      if (c == 5 || SiteClassSet2(s) == 5) continue;
      // Classes 0 to 4 give 0, 1, 1, 2 and 3 changes.
      const std::int32_t changes = c == 0 ? 0 : c == 1 ? 1 : c - 1;
      const std::int32_t fixed = SiteDivergence(s) == 1.0 ? 1 : 0;
      if (changes + fixed > 0) AddPolymorphicOrFixedSiteRow(changes, fixed, s, rows);
    }
  } else {
    std::unique_ptr<SubstitutionCountSource> registered;
    // `registered` owns the created source and is declared outside this block, so the raw pointer
    // stays valid through Finish.
    if (source == nullptr && RegisteredSource()) {
      registered = RegisteredSource()(mode);
      source = registered.get();
    }
    // Without a source the result is an empty list, not an error.
    if (source == nullptr) return rows;
    source->Prepare(set1, set2);
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
      std::int32_t fixed = 0;
      const std::int32_t changes = source->Counts(s, fixed);
      if (changes + fixed > 0) AddPolymorphicOrFixedSiteRow(changes, fixed, s, rows);
    }
    source->Finish();
  }
  return rows;
}

ResultGrid PolymorphicFixedGrid(const std::vector<SubstitutionRow>& rows) {
  ResultGrid g;
  const long n = static_cast<long>(rows.size());
  // Keeps one row below the headings even when the list is empty.
  g.Resize(std::max<long>(2, n + 1), 3);
  g.width = 4170;
  g.fixed_cols = 1;
  g.col_widths = {1000, 1000, 1800};
  g.fixed_alignment = {3, 3, 3};
  g.col_alignment = {1, 1, -1};
  g.cells[0] = {"", "Site", "Substitution"};
  for (long r = 0; r < n; ++r) {
    const SubstitutionRow& row = rows[static_cast<std::size_t>(r)];
    g.cells[static_cast<std::size_t>(r + 1)] = {CStr(r + 1), CStr(row.site),
                                                row.kind == kPolymorphicRow ? "Polymorphic" : "Fixed Difference"};
  }
  // The row count cannot stand in for this number, since lists of 0 and 1 entries both give a grid
  // of 2 rows.
  g.tag = CStr(n);
  return g;
}

}  // namespace velmo
