#pragma once
// Theta and k with their variances, closing the DNA Polymorphism report: Watterson's theta per
// site from Eta and from S with its variances under no and free recombination, the thetas of the
// finite sites model, k with its stochastic, sampling and total variances, and theta per sequence.
namespace velmo {

// Reads Set1SequenceCount, NetSites, NucleotideDiversityPi, SegregatingSiteCount,
// MutationCountEta and RegionDiversitySum. With `sliding_window` the window settings block
// follows. On any failure nothing is appended: "Error computing Tajima's Variances : ",
// AnalysisFailed 1.
void WriteThetaAndKVariances(bool sliding_window);

}  // namespace velmo
