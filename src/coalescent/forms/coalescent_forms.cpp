/*
 * Defines the help topic of the coalescent dialog and hooks the dialog into the program. The topic
 * is a namespace-scope object built during static initialisation, while the opener is registered
 * when InstallCoalescentForms is called.
 */
#include "coalescent/forms/frm_arbol_dll.hpp"
#include "platform/ui/help.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

// The number has to stay 10019: frmArbolDLL::Load asks for topic AnalysisCode + 10000, and this
// dialog's code is 19. The ranges quoted in the text repeat rules applied elsewhere, so a changed
// limit must be changed here as well. The rule for the limits, worked through: with 1000 values
// and a 95 % interval, e = 1000 * 5 / 200 = 25, so the limits are the 25th smallest and the 25th
// largest value.
const ui::HelpTopic help_coalescent({10019, "Coalescent Simulations",
    "Tools > Coalescent Simulations needs no data file. It simulates neutral samples under the\r\n"
    "coalescent and gives, for one statistic, its confidence interval, the probability that a simulated\r\n"
    "value is not larger than the observed one, the average of the statistic over the replicates and the\r\n"
    "average number of pairwise differences.\r\n"
    "\r\n"
    "Simulations given theta: each branch of the genealogy carries a Poisson number of mutations.\r\n"
    "Simulations given the number of segregating sites S: exactly S mutations are spread over the\r\n"
    "branches by their length (S from 1 to 3000; Theta-W cannot be simulated this way).\r\n"
    "Recombination: none (one genealogy), free (every site independent), or intermediate with the\r\n"
    "recombination parameter R per gene (0 to 500) over a number of sites (2 to 32767): each stretch\r\n"
    "between breakpoints has a genealogy of its own. R 0 runs without recombination.\r\n"
    "\r\n"
    "Statistics: haplotype diversity Hd, the number of haplotypes h, nucleotide diversity Pi, Theta-W,\r\n"
    "the linkage disequilibrium statistics ZnS, Za and ZZ, the minimum number of recombination events\r\n"
    "Rm, Tajima's D, Fu and Li's D*, F*, D and F, Fu's Fs, Fay and Wu's H, the raggedness r of the\r\n"
    "mismatch distribution, Wall's B and Q and R2. Sample size 2 to 500 (4 for Tajima's D, D* and F*; 3\r\n"
    "for D and F), 1 to 50000 replicates, a confidence interval of 1 to 100 %. The same seed and inputs\r\n"
    "give the same numbers; seed 0 runs with 111295. After each run the seed box proposes a new seed.\r\n"
    "\r\n"
    "Replicates without a value (ZnS, Za, ZZ, B and Q with fewer than two segregating sites; the\r\n"
    "raggedness, R2 and Fs without differences; Fs when it is undefined) are left out of the limits,\r\n"
    "the probability and the average of the statistic, and the effective number of replicates is shown.\r\n"
    "The limits are then taken from the replicates with a value: of m such values, the e-th smallest and\r\n"
    "the e-th largest, e being m times (100 - interval) / 200 (at least 1). The average number of\r\n"
    "pairwise differences is over all replicates.\r\n"
    "When a statistic that places the sites along the sequence (Za, ZZ, B, Q) meets more segregating\r\n"
    "sites than sites, their positions are drawn among as many sites as segregating sites.\r\n"
    "\r\n"
    "Print Output and Save Output give the report of the last run; with a session output log open,\r\n"
    "each run is added to it.",
    {"coalescent", "simulation", "confidence interval", "segregating sites", "recombination", "seed",
     "replicates", "ZnS", "Wall", "Rm", "raggedness"}});

}  // namespace

void InstallCoalescentForms() {
  // The key has the same spelling as frmArbolDLL::kName. The form is fetched inside the lambda, so
  // registering the opener does not itself touch the form; that happens when the dialog is opened.
  RegisterDialog("frmArbolDLL", [] { ui::The<frmArbolDLL>().Show(ui::Modal); });
}

}  // namespace velmo
