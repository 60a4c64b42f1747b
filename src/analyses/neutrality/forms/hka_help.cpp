// The help topics of the HKA test, from data and with typed values.
#include "platform/ui/help.hpp"

namespace velmo {
namespace {

// The two-set dialog shows this topic for code 1009.
const ui::HelpTopic help_hka({10009, "HKA, Hudson, Kreitman and Aguade, Test",
    "Choose the intraspecific data (two or more sequences) and the interspecific data, two regions\r\n"
    "(loci) of the alignment, and whether all, silent (synonymous and noncoding) or synonymous\r\n"
    "substitutions are counted, then press OK.\r\n"
    "For each locus the test takes S, the segregating sites (or, for silent and synonymous\r\n"
    "substitutions, the mutations) of the intraspecific data over its sites, and D, the average number\r\n"
    "of differences between an intraspecific and an interspecific sequence over the same sites.\r\n"
    "Sites with a gap or missing data in either set are left out.\r\n"
    "It estimates the divergence time T (in units of 2N generations) and theta per nucleotide of each\r\n"
    "locus from Hudson, Kreitman and Aguade (1987), and the X-square of the fit with its P value\r\n"
    "(one degree of freedom). The inheritance factor follows the data file's chromosomal location: 1\r\n"
    "for autosomes, 3/4 for X and Z chromosomes, 1/4 for Y and W chromosomes. When the equations have\r\n"
    "no admissible solution (for example a locus without polymorphism and divergence), the report\r\n"
    "says so. The table lists the observed and expected values of each locus.",
    {"HKA", "Hudson", "neutrality", "divergence", "loci"}});

// The topic number must stay 10000 plus the analysis code, because Form13::Load sets its help
// context that way: code 10 opens 10010. The object sits in an unnamed namespace and is not used
// by name, so removing it as unused would drop the topic. Each line of the text carries its own
// line break except the last, and neighbouring literals are joined as they stand. The sentence
// about the last run's values depends on Form13::Load refilling the boxes at each load, and the
// one about separators on the key filter of the decimal boxes; change them together.
const ui::HelpTopic help_hka_direct({10010, "HKA Test (Direct Mode)",
    "Type, for each of two loci, the number of segregating sites and the number of sites they were\r\n"
    "counted over, the sample size, the average number of differences between species and the number\r\n"
    "of sites they were counted over, and choose the chromosomal location of each locus (autosome,\r\n"
    "X or Y chromosome), then press OK. No data file is needed.\r\n"
    "Decimal numbers take \".\" or \",\" as their separator. The sample size must be from 2 to 32767,\r\n"
    "and each number of sites must be above 0 and at least the count it goes with.\r\n"
    "The report and the table are those of the HKA test from data. The dialog shows the values of the\r\n"
    "last HKA run when it opens again.",
    {"HKA", "direct mode", "neutrality"}});

}  // namespace
}  // namespace velmo
