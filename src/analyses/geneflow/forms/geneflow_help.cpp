// The help topic of the gene-flow analysis: its dialog, its report, the pair window and the
// export of genetic distances.
#include "platform/ui/help.hpp"

namespace velmo {
namespace {

// A namespace-scope object, so the topic is set up during static initialisation without a call
// from the forms. The number 10028 must agree with the help_context of Output_form and
// SelectStatistic, and with the 10000 + AnalysisCode that Form9c computes for code 28. The text
// also repeats rules kept elsewhere: the limits of 1 and 50000 replicates are tested in
// ApplyGeneFlowOptions and worded again in ReasonText, so a new limit has to be changed in those
// places as well. The lines are broken by hand with CR LF inside one joined string.
const ui::HelpTopic help_gene_flow({10028, "Gene Flow and Genetic Differentiation",
    "Every active sequence set with two or more included sequences is a population; Include /\r\n"
    "Exclude Populations changes which sets take part. Choose the region, how sites with alignment\r\n"
    "gaps count (excluded; the gap as a fifth state; excluded only in each pairwise comparison) and,\r\n"
    "optionally, the permutation test with its number of replicates (1 to 50000) and its seed; the\r\n"
    "same seed gives the same P values, and a seed of 0 runs with 111295.\r\n"
    "The report gives, per population and for the whole sample, the segregating sites, haplotypes,\r\n"
    "haplotype and nucleotide diversity and the average number of differences; the chi-square test\r\n"
    "of haplotype frequencies; Hudson, Boos and Kaplan's (1992) Hs, Ks, Ks*, Zs and Zs* with their\r\n"
    "ratios, Hudson's (2000) Snn and, with the test, their permutation P values; Nei's Gst (1973),\r\n"
    "DeltaSt and GammaSt (1982), Lynch and Crease's Nst and Hudson, Slatkin and Maddison's Fst, each\r\n"
    "with its Nm (the divisor follows the genome of the data file). Populations of two sequences\r\n"
    "take weight 0 in Hs, Ks*, Zs and Zs*, so with only such populations Hst, Kst*, Zst and Zst* are\r\n"
    "1; these are degenerate values, not errors.\r\n"
    "The table window lists the statistics of every pair of populations (Hs of a pair of four\r\n"
    "sequences or fewer is 0). Export Genetic Distances writes one of its columns as a MEGA (lower\r\n"
    "triangle) or PHYLIP (square) distance matrix with the chosen number of decimals. Closing the\r\n"
    "table window leaves it out of the saved and printed output.",
    {"gene flow", "differentiation", "Fst", "Snn", "permutation", "distance matrix"}});

}  // namespace
}  // namespace velmo
