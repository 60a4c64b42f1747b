#pragma once
// The walks of the preferred/unpreferred analysis over RegionStart..RegionEnd: the codon walk and
// the noncoding walk of each design. One pass over the region: sequence 1 is read at every codon
// site, the other sample sequences only at segregating sites.
namespace velmo {

// One outgroup (set 2).
void AnalysePrefCodonsOneOutgroup();
void AnalyseNoncodingSitesOneOutgroup();
// Close (set 2) and distant (set 3) outgroups.
void AnalysePrefCodonsTwoOutgroups();
void AnalyseNoncodingSitesTwoOutgroups();

}  // namespace velmo
