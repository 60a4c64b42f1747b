#include "dormant/forms/pruebas_form.hpp"

#include <cstdint>

#include "platform/ui/help.hpp"

namespace velmo {

namespace {

// The timing tests, by selector; only 1, 2 and 3 would name one, and none is built.
void RunGridTimingTest(std::int16_t selector) { (void)selector; }

}  // namespace

PruebasForm::PruebasForm() : Form(kName, "Form7", 8100, 7905, Kind::Window) {
  Grid1.Move(480, 480, 6615, 3255);
  MSHFlexGrid1.Move(240, 4080, 3495, 3615);
  MSFlexGrid1.Move(4320, 4440, 3135, 1935);
  Command1.Move(5280, 6960, 2175, 615);
  Command1.Click = [this] { Hide(); };
}

void PruebasForm::TestingTimeGrid() {
  const std::int16_t selector = 0;
  RunGridTimingTest(selector);
}

VELMO_REGISTER_FORM(PruebasForm);

const ui::HelpTopic help_mutational({10031, "Mutational Process",
    "Estimates the pattern of nucleotide mutation from intraspecific sequences. Over the positions of\r\n"
    "the region (noncoding, coding or all) it counts the substitutions between the four bases:\r\n"
    "polarized by one outgroup sequence (its base is taken as the ancestral state of the\r\n"
    "intraspecific sample), by a close and a distant outgroup (fixed differences on the branch to the\r\n"
    "ancestor of the sample, polymorphism within it, and both together), or without an outgroup\r\n"
    "(unordered changes). Positions with gaps or missing data, with three or four nucleotides, or\r\n"
    "whose outgroup state is missing or ambiguous are excluded and listed.\r\n"
    "\r\n"
    "The report gives the base contents at each node, the transition/transversion ratio of each set of\r\n"
    "counts, and for each the mutational matrix (relative rates of change from the base of the row to\r\n"
    "the base of the column, the off-diagonal cells summing to 1) with the base frequencies expected at\r\n"
    "equilibrium under it. The result grid shows the count tables on the left and the matrices on the\r\n"
    "right: headers and row labels yellow, unchanged bases rose, transitions light cyan.\r\n"
    "\r\n"
    "Each outgroup set must hold exactly one included sequence, and the intraspecific set at least two.",
    {"mutational matrix", "transition", "transversion", "equilibrium", "outgroup"}});

void InstallDormantForms() {}

}  // namespace velmo
