#pragma once
// Shuttle to: VOV Aveziz. For an intraspecific set and an outgroup set of one sequence, every
// substitution of the selected region (all, silent or synonymous: AnalysisOptionA 0, 1, 2) in the
// table of polymorphic sites and fixed differences, a summary in the text window and the Save
// command renamed, so that saving writes the ".dsf" input file of that program.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "analyses/divergence/polymorphic_fixed_table.hpp"

namespace velmo {

// The per-site counts of the silent (1) and synonymous (2) modes come from the codon-by-codon
// counting of the McDonald and Kreitman test, which registers them from its own library.
using SilentSiteCountFactory = std::function<std::unique_ptr<SubstitutionCountSource>(std::int16_t mode)>;
void RegisterSilentSiteCounts(SilentSiteCountFactory factory);
struct SilentSiteCountRegistration {
  explicit SilentSiteCountRegistration(SilentSiteCountFactory f) { RegisterSilentSiteCounts(std::move(f)); }
};

// The grid of the rows with the 15-row rule: up to 13 data rows padded to 15 rows without a scroll
// bar, more with a vertical one.
[[nodiscard]] ResultGrid DNASliderGrid(const std::vector<SubstitutionRow>& rows);
// The summary text of the table (the header in mode 0, the totals, the multiple-path note in
// modes 1 and 2), for `rows` table rows.
[[nodiscard]] std::string FormatDNASliderSummary(const std::string& name1, const std::string& name2, long rows);

void StartDNASliderAnalysis();
void ShowPolymorphismsAndFixedDifferences(std::int16_t set1, std::int16_t set2);
void WriteDNASliderOutput(std::int16_t set1, std::int16_t set2);
void DNASlider_NewOpt();

// Called inside the table's and the entry's bodies, so that tests can make a step fail.
extern std::function<void()> dna_slider_table_probe;
extern std::function<void()> dna_slider_start_probe;

}  // namespace velmo
