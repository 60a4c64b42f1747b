/*
 * Connects the three tool windows to the rest of the program by a shared help topic and by named
 * openers. The topic is a constant built at program start, while InstallToolsForms has to be
 * called to register the openers. Each opener fetches its form through ui::The only when it is
 * run, so registering does not itself ask for a window.
 */
#include "tools/forms/tools_forms.hpp"

#include "platform/ui/help.hpp"
#include "shell/dialog_table.hpp"
#include "tools/forms/calculator.hpp"
#include "tools/forms/form12.hpp"
#include "tools/forms/form20.hpp"

namespace velmo {
namespace {

// The number 10040 is the help_context that all three forms set in Load, so it must change in all
// four places at once. The adjacent literals join into one string, and a line breaks only where
// \r\n is written. Some sentences describe behaviour kept elsewhere: that each tab keeps its
// result rests on state_ in Form20, and that the calculator starts from 0 rests on its Load.
const ui::HelpTopic help_tools({10040, "Statistical Tools",
    "The Tools menu holds three tools that need no data file.\r\n"
    "\r\n"
    "Tests of Independence: 2 x 2 table. Type the four counts of the table (whole numbers; the totals\r\n"
    "follow as you leave a cell) and press OK. The tabs show Fisher's exact test (one- and two-tailed),\r\n"
    "the chi-square test with and without Yates' correction, and the G-test plain, with Williams'\r\n"
    "correction and with Yates' correction, each with its P-value (one degree of freedom) and its\r\n"
    "marks: * P < 0.05, ** P < 0.01, *** P < 0.001. Yates' correction moves the table towards\r\n"
    "independence by at most one half in each cell and never past it, so a table in exact\r\n"
    "independence gives 0 with and without the correction. The G-tests need every cell above 0. Every\r\n"
    "row and column total must be above 0 and the total below 32767.\r\n"
    "\r\n"
    "Discrete Distributions. Choose the tab, type the values and press OK: the binomial,\r\n"
    "hypergeometric and Poisson tabs give the probability of the value k, the probability of a value\r\n"
    "below k, the mean, the variance and the standard deviation; the Ewens tab gives, for a sample\r\n"
    "size n (2 to 500), theta and a number of haplotypes k, the probability of exactly k haplotypes,\r\n"
    "Strobeck's S (the probability of k or fewer), the expected number of haplotypes and Fu's Fs.\r\n"
    "Decimal numbers take \".\" or \",\" as their separator. After a refusal every box shows its example\r\n"
    "value again. Each tab keeps its last result while the window is open.\r\n"
    "\r\n"
    "Reports: Print Output and Save Output write the report of the last computation with its title,\r\n"
    "\"Tests of Independence\" or the title of the distribution it was computed on (\"Binomial\r\n"
    "Distribution\", \"Hypergeometric Distribution\", \"Poisson Distribution\", \"Ewens Distribution\").\r\n"
    "While a session output log is open, each computation is added to it under the same title.\r\n"
    "\r\n"
    "Evolutionary Calculator. A keypad calculator (keys by mouse) with the four operations and the\r\n"
    "percent key, and the function keys a1 and a2 (the harmonic sums 1 + 1/2 + ... + 1/(n - 1) and\r\n"
    "1 + 1/4 + ... + 1/(n - 1)^2 of the whole part of the readout, up to 32767), the Jukes and Cantor\r\n"
    "correction -3/4 ln(1 - 4p/3) (p below 0.75), Ln, the square root, 1/x and x squared. OFF closes\r\n"
    "it; the next opening starts from 0.",
    {"independence", "Fisher", "chi-square", "G-test", "Yates", "Williams", "binomial", "hypergeometric",
     "Poisson", "Ewens", "Fu's Fs", "Strobeck", "calculator", "Jukes and Cantor", "harmonic"}});

}  // namespace

void InstallToolsForms() {
  // The name given here is the key for opening the window and matches the form's kName. Both table
  // windows are shown modally, so the user finishes with one before returning to the main window.
  RegisterDialog("Form12", [] { ui::The<Form12>().Show(ui::Modal); });
  RegisterDialog("Form20", [] { ui::The<Form20>().Show(ui::Modal); });
  RegisterDialog("Calculator", [] {
    Calculator& c = ui::The<Calculator>();
    c.Show();
    // The calculator is not modal and may already be open behind another child window, so choosing
    // it again must also raise it.
    c.BringToFront();
  });
}

}  // namespace velmo
