#pragma once
// The text output of the preferred/unpreferred analysis: the unpreferred-versus-preferred
// Mann-Whitney test (which also fills the frequency grid), the list of codons by their site
// triples, and the reports of the one-outgroup and the two-outgroup designs.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// Fills rows 1 to `last_class` of the frequency grid and returns the test's text block, or ""
// when the smaller sample has fewer than 2 changes or the larger fewer than 3. The unpreferred
// changes (P->U) are sample 1, the preferred ones (U->P) sample 2, each change given by its
// derived-allele count; in the two-outgroup design the fixed differences count too.
[[nodiscard]] std::string WriteUnprefVsPrefMannWhitney(std::int32_t last_class);

// The codons of a site-triple list as "(a,b,c)", four to a line: on the label's line after two
// blanks for one or two codons, else from a new line indented by ten blanks. No final line break.
[[nodiscard]] std::string FormatCodonTripleList(const std::vector<std::int32_t>& triples);

// The report texts before the stop-codon note and the test.
[[nodiscard]] std::string PrefCodonsReportOneOutgroup();
[[nodiscard]] std::string PrefCodonsReportTwoOutgroups();

// The whole report into the text window, with the stop-codon box and note when a stop codon was
// met, and the test; the frequency grid is filled on the way.
void WritePrefCodonsReportOneOutgroup();
void WritePrefCodonsReportTwoOutgroups();

}  // namespace velmo
