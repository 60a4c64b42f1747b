#pragma once
// The Polymorphic Sites report of the analysed set 1 over the selected region: sites with gaps or
// missing data, invariable and variable sites, singleton and parsimony-informative sites by their
// number of variants with their positions, the total number of mutations, and the protein-coding
// block (coding stretches, codons with gaps or complex paths, synonymous and replacement changes).
#include <cstdint>
#include <string>

namespace velmo {

// Appends site `site` with ordinal `ordinal` to a codon list whose first site stands at codon
// position `first_position`: "(" opens a codon, "," separates its sites, ") " closes it, and every
// fourth codon ends the line (a line break and ten blanks follow it).
void AppendSiteToCodonList(std::string& list, std::int64_t ordinal, std::int16_t first_position, std::int32_t site);

// Replaces the text output with the header and the report, then appends the coding block. Counts
// are 64-bit. A failure (in either part) is raised to the run, which discards the output.
void WritePolymorphicSitesReport();
// Appends the protein-coding block (or the one line that says no coding regions are assigned).
// Leaves CodonSiteClassSet1 with the change codes of set 1 and CodonPathNotes cleared.
void WriteCodingRegionSummary();

}  // namespace velmo
