/*
 * Offers two alternative settings in a small dialog. Their texts and the preselected one come from
 * LayoutGapSettings for the current AnalysisCode. OK hands the choice to ApplyGapSettings, and
 * either button then unloads the form and sets AnalysisCode to 0.
 */
#include "dialogs/forms/form17.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dialogs/gap_settings.hpp"
#include "platform/ui/help.hpp"

namespace velmo {

Form17::Form17() : Form(kName, "Settings", 5200, 2900) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Frame1.Move(120, 120, 4900, 1800);
  SSOption1.Move(150, 400, 4500, 255);
  SSOption2.Move(150, 950, 4500, 255);
  Panel3D1.Move(450, 300, 4300, 500);
  Panel3d2.Move(450, 1000, 4300, 500);
  Panel3D1.SetAlignment(ui::Align::Left);
  Panel3d2.SetAlignment(ui::Align::Left);
  Command1.Move(2400, 2100, 1200, 375);
  Command2.Move(3800, 2100, 1200, 375);
  Command1.SetCancel(true);
  Command2.SetDefault(true);
  // The panel holds the long text beside the option's circle, so a click on the text selects the
  // option as well.
  Panel3D1.Click = [this] {
    if (!SSOption1.Value()) SSOption1.SetValue(true);
  };
  Panel3d2.Click = [this] {
    if (!SSOption2.Value()) SSOption2.SetValue(true);
  };
  // The choice and AnalysisCode are read before the unload and the reset. After Unload only the
  // global is written, no member of the form.
  Command2.Click = [this] {
    (void)ApplyGapSettings(AnalysisCode, SSOption2.Value(), mode_at_load_);
    Unload();
    AnalysisCode = 0;
  };
  Command1.Click = [this] {
    Unload();
    AnalysisCode = 0;
  };
}

void Form17::Load() {
  help_context = 1050;
  const GapSettingsLayout l = LayoutGapSettings(AnalysisCode);
  SetCaption(l.caption);
  Frame1.SetCaption(l.frame);
  SSOption1.SetCaption(l.option1);
  SSOption2.SetCaption(l.option2);
  Panel3D1.SetCaption(l.panel1);
  Panel3d2.SetCaption(l.panel2);
  Panel3D1.SetVisible(!l.panel1.empty());
  Panel3d2.SetVisible(!l.panel2.empty());
  // A panel starts at 450, so beside one the button shrinks to 255; without one it needs the full
  // width for its own caption.
  if (l.panel1.empty()) SSOption1.SetWidth(4500);
  else SSOption1.SetWidth(255);
  if (l.panel2.empty()) SSOption2.SetWidth(4500);
  else SSOption2.SetWidth(255);
  if (AnalysisCode == 102) {
    SSOption1.SetWidth(3255);
    SSOption1.SetTop(400);
    SSOption2.SetTop(950);
  }
  (l.second_selected ? SSOption2 : SSOption1).SetValue(true);
  // Keeps the mode in force before any change, which ApplyGapSettings receives at OK.
  mode_at_load_ = GapExclusionMode(1);
  CentreOnMainWindow();
}

VELMO_REGISTER_FORM(Form17);

// Its help topic, 1050, is shared with the genetic-code dialog and ships with it.

}  // namespace velmo
