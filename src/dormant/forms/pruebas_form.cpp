#include "dormant/forms/pruebas_form.hpp"

#include <cstdint>

#include "dormant/harness.hpp"
#include "platform/ui/controls.hpp"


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

void InstallDormantForms() {
  // The coalescent test harness writes its next seed into the coalescent dialog's seed box.
  harness_hooks.set_seed_text = [](const std::string& text) {
    if (ui::Form* dialog = ui::LoadedForm("frmArbolDLL"))
      if (auto* box = dynamic_cast<ui::TextBox*>(dialog->FindControl("txtActualSeed"))) box->SetText(text);
  };
}

}  // namespace velmo
