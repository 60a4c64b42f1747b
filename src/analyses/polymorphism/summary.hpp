#pragma once
// The DNA polymorphism summary of the analysed set 1 over the selected region: net sites,
// segregating sites S, the total number of mutations Eta and, for DNA Polymorphism (code 2), the
// haplotypes with their diversity and the nucleotide diversity Pi. It opens the report (header
// and summary replace the text of the text window) and leaves its values for the later steps.
#include <cstdint>

namespace velmo {

// Eta of the last summary: S plus the extra mutations of three- and four-variant sites (a whole
// number held in single precision).
extern float MutationCountEta;

// Reads RegionStart, RegionEnd and AnalysisCode; writes NetSites, SegregatingSiteCount,
// NucleotideDiversityPi and MutationCountEta. It has no handler of its own: a failure goes on to
// the run that called it.
void WritePolymorphismSummary();

}  // namespace velmo
