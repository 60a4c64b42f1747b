#pragma once
// The report of the synonymous and nonsynonymous substitutions analysis: the text (header, codons,
// genetic code, coding-region list, nucleotide diversities and thetas, sites per sequence) and the
// table of every pair with its differences, sites, Ks and Ka, in the grid or, above 16290 pairs
// and with the user's consent, in a file.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// 1 when the region holds a codon with multiple or complex paths (no theta lines then).
extern std::int16_t MultiplePathCodonsInRegion;

// Writes the report of the current run. A failure shows its message, sets AnalysisFailed and
// LargeOutputDeclined and closes the output windows; the program goes on.
void WriteSynonymousOutput();

// The texts of one pair row: names, D, L, Ks and, with coding regions, Dn, La, Ka.
[[nodiscard]] std::string PairDifferenceCell(float d);
[[nodiscard]] std::string PairSitesCell(float l);
[[nodiscard]] std::string PairDistanceCell(double k);
// Ks (or Ka) from differences and sites: 999 when not applicable.
[[nodiscard]] double PairDistance(float d, float l);

// The pair rows of the current results into an open output file, which is then closed.
void WriteSynonymousPairRows(std::int16_t file);

// Fault injection for tests: the report's memory runs out when it reaches this pair row (0 off).
void FailSynonymousReportMemoryAtRow(long row) noexcept;

}  // namespace velmo
