// The help topics of Fu and Li's tests, without and with an outgroup.
#include "platform/ui/help.hpp"

namespace velmo {
namespace {

// Nothing in this file uses the constant after its definition: constructing it at program start is
// its whole effect here, so removing it as unused would drop the topic. The adjacent literals join
// into one string, so a piece without its closing \r\n runs straight into the next. The limits
// quoted, such as four sequences or 500 for Fs and S, are plain text and have to be kept in step
// with the analysis by hand.
const ui::HelpTopic help_fu_li({10011, "Fu and Li's (and other) Tests",
    "Choose the data set and the region, and whether the tests use the total number of mutations or the\r\n"
    "number of segregating sites, then press OK. At least four sequences are needed.\r\n"
    "The report gives S, Eta, the singletons Eta(s), k, Pi, theta from k, Eta(s) and Eta (or S), Fu and\r\n"
    "Li's D* and F* with their significance, the number of haplotypes, the haplotype diversity and its\r\n"
    "variance, Fu's Fs and Strobeck's S (Fs and S up to 500 sequences).\r\n"
    "Significance: the critical values at P = 0.10, 0.05 and 0.02 are those of Fu and Li (1993) for the\r\n"
    "sample sizes they tabulated; the other tabulated sizes (4 to 100) are this program's own estimates\r\n"
    "by coalescent simulation, not published values. Other sizes use the nearest tabulated one, sizes\r\n"
    "from 101 to 500 the row of 100, and larger samples are not determined.\r\n"
    "Sliding window: D* and F* with their codes for each window go to the table (Window, Midpoint, D*,\r\n"
    "Sign, F*, Sign) and to the graph data.",
    {"Fu and Li", "D*", "F*", "Fs", "Strobeck", "neutrality", "sliding window"}});

// Its number has to stay distinct from the 10011 of the topic above. The minimum is three
// sequences here and four there, and the outgroup does not count towards it, since it comes from
// the interspecific data. Three search words are shared with that topic.
const ui::HelpTopic help_fu_li_outgroup({10012, "Fu and Li's Tests with an Outgroup",
    "Choose the intraspecific data and the interspecific data (its first sequence is the outgroup), the\r\n"
    "region, and whether the tests use the total number of mutations or the segregating sites, then\r\n"
    "press OK. At least three intraspecific sequences are needed.\r\n"
    "The report gives S, Eta, the external mutations Eta(e), the singletons Eta(s), k, Pi, theta, Fu and\r\n"
    "Li's D and F with their significance and Fay and Wu's H. Sites where the outgroup nucleotide does\r\n"
    "not occur in the intraspecific data are listed and left out.\r\n"
    "Significance: the critical values are those of Fu and Li (1993) for the sample sizes they\r\n"
    "tabulated; the other tabulated sizes (3 to 100) are this program's own estimates by coalescent\r\n"
    "simulation, not published values.\r\n"
    "Sliding window: D, F and H for each window go to the table (Window, Midpoint, FL-D, Sign, FL-F,\r\n"
    "Sign, FW-H) and to the graph data.",
    {"Fu and Li", "outgroup", "Fay and Wu", "H", "neutrality", "sliding window"}});

}  // namespace
}  // namespace velmo
