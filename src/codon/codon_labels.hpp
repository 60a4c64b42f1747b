#pragma once
// Per-site codon labels of the open alignment (SiteCodonLabels, declared with the data model),
// two characters per site:
//   "1x" / "2x"  a site of a complete codon: the digit alternates from codon to codon (the first
//                complete codon takes "1"); x is the first, second or third letter of the
//                three-letter amino-acid name of the codon in the first sequence ("???" when that
//                codon has a gap or missing data, "***" for a stop codon);
//   "3#"         a coding site whose position is not the one the codon walk expects next;
//   "4n"         a noncoding site;
//   blank        a site of a codon still open when the alignment ends.
#include <cstdint>

namespace velmo {

// Makes the open file's genetic code current and rebuilds SiteCodonLabels for sites 0 to NumSites.
// Every caller passes 0.
void BuildSiteCodonLabels(std::int16_t mode);

// 1 when a site with three or four nucleotides is parsimony informative over the working
// alignment (at least two of its nucleotides each in two or more sequences), else 0.
[[nodiscard]] std::int16_t IsMultiStateSiteParsimonyInformative(std::int32_t site);

}  // namespace velmo
