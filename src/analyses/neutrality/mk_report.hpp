#pragma once
// The McDonald and Kreitman test from its entry to its report, and the preparation that the
// silent and synonymous tables of polymorphic sites and fixed differences share with it.
#include <cstdint>
#include <string>

#include "analyses/divergence/polymorphic_fixed_table.hpp"
#include "analyses/neutrality/mk_state.hpp"

namespace velmo {

// The whole test for ChosenSet1 (species 1) and ChosenSet2 (species 2) under `option` (1421,
// 1411, 1422, 1412): the extraction, its three refusals (information box, AnalysisFailed), the site
// summaries and the report. A failed report adds "Error computing MK test. M14a", any other
// failure "Error computing MK test. M14b"; AnalysisFailed is then set.
void StartMcDonaldKreitmanTest(std::int16_t option);

// The report of one run into the text output window, the counting and the table included. A
// failing step sets AnalysisFailed with its message (the counting's out-of-memory text for error
// 7) and nothing more is written.
void ReportMcDonaldKreitmanTest(std::int16_t set1, std::int16_t set2, MkCountingMode mode);

// Counts both species, marks and classifies the fixed differences and writes the header of the
// silent (table_mode 1) or synonymous (2) table into the text output window.
void PrepareSilentSiteAnalysis(std::int16_t set1, std::int16_t set2, std::int16_t table_mode);

// The per-site counts of the silent (1) and synonymous (2) tables of polymorphic sites and fixed
// differences, from the counting above.
class McDonaldKreitmanSiteCounts final : public SubstitutionCountSource {
 public:
  explicit McDonaldKreitmanSiteCounts(std::int16_t table_mode) : mode_(table_mode) {}
  void Prepare(std::int16_t set1, std::int16_t set2) override;
  [[nodiscard]] std::int32_t Counts(std::int32_t site, std::int32_t& fixed) override;
  void Finish() override;

 private:
  std::int16_t mode_;
};

// The parenthesised codon lists of the reports (codons with gaps, complex codons): `count` counts
// the site, three sites to a codon and four codons to a line.
void AppendCodonListEntry(std::string& list, std::int32_t& count, std::int32_t site);

// Test hook: run before every entry of the report's site lists (it may throw).
extern void (*McDonaldKreitmanSiteListHook)();

}  // namespace velmo
