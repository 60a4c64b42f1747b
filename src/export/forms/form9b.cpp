#include "export/forms/form9b.hpp"

#include <exception>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "dialogs/single_set_layout.hpp"
#include "export/generator_options.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "platform/ui/help.hpp"
#include "seqsets/positions_filter.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

void SiteKey(int& key) {
  if ((key < '0' || key > '9') && key != 8 && key != 13) key = 0;
}
void SelectOnFocus(ui::TextBox& box) {
  box.GotFocus = [&box] { box.SelectAll(); };
  box.LostFocus = [&box] { box.SetSelLength(0); };
}

}  // namespace

Form9b::Form9b() : Form(kName, "Options", 8340, 3660) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Label4.Move(180, 180, 975, 255);
  Combo2.Move(1020, 120, 3855, 315);
  Frame3D1.Move(195, 550, 3855, 1215);
  Label1.Move(240, 525, 855, 255);
  Text1.Move(1140, 480, 850, 285);
  Label1bis.Move(2220, 525, 375, 255);
  Text2.Move(2520, 480, 850, 285);
  Frame3D4.Move(120, 2040, 3855, 1095);
  Frame3D4.SetVisible(false);
  Option3D1.Move(240, 360, 3135, 255);
  Option3D2.Move(240, 660, 3150, 255);
  Option3D3.Move(240, 940, 3495, 255);
  SSFrame1.Move(2640, 2475, 3855, 1095);
  SSFrame1.SetVisible(false);
  SSOption5.Move(240, 300, 3255, 255);
  SSOption6.Move(240, 660, 3495, 255);
  Combo1.Move(4320, 1800, 3855, 315);
  Combo1.SetVisible(false);
  Label2.Move(180, 1800, 2000, 255);
  Label2.SetAutoSize(true);
  Label2.SetVisible(false);
  Command1.Move(5640, 2580, 1200, 400);
  Command2.Move(6960, 2580, 1200, 400);
  Option3D1.SetValue(true);
  SSOption5.SetValue(true);

  for (ui::TextBox* box : {&Text1, &Text2}) {
    box->SetAlignment(ui::Align::Right);
    box->SetMaxLength(7);
    box->KeyPress = SiteKey;
    SelectOnFocus(*box);
  }
  Command2.SetDefault(true);
  Command1.SetCancel(true);
  Command2.Click = [this] { Ok(); };
  Command1.Click = [this] { Cancel(); };
  Combo1.Click = [this] { SelectedPositionClass = static_cast<std::int16_t>(std::max(0, Combo1.ListIndex())); };
}

void Form9b::Load() {
  try {
    InputRejected = 0;
    AnalysisFailed = 0;
    RunOutcome = 0;
    SetCaption(GeneratorOptionsCaption(AnalysisCode));
    SetHeight(3510);
    FillDataSetCombo();
    ConfigureFileOptionsDialog();
    help_context = GeneratorHelpContext(AnalysisCode);
  } catch (const std::exception&) {
    MsgBox(std::string("Unexpected Error in Dialogue Box 9b") + kCr, MsgButtons::OK, MsgIcon::Exclamation);
  }
  CentreOnMainWindow();
}

void Form9b::Activate() { Text1.SetFocus(); }

void Form9b::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  // Without a close box a window-manager close still reaches here: it acts as Cancel.
  if (mode == ui::UnloadMode::User && !cancelling_) {
    cancel = true;
    Cancel();
  }
}

void Form9b::UnloadEvent(bool&) { RunOutcome = 1; }

void Form9b::FillDataSetCombo() {
  Combo2.Clear();
  for (const std::string& entry : OptionsDataSetEntries()) Combo2.AddItem(entry);
  Combo2.SetListIndex(0);
}

void Form9b::Combo9bDefecto() {
  Combo1.Clear();
  for (std::int16_t k = 0; k <= 7; ++k) Combo1.AddItem(std::string(FilterKindName(k)));
  Combo1.SetListIndex(0);
  SelectedPositionClass = 0;
}

void Form9b::ConfigureFileOptionsDialog() {
  std::int32_t from = 0;
  const std::int32_t to = GetSelectedRegionBounds(from);
  Text1.SetText(CStr(from));
  Text2.SetText(CStr(to));
  AnalysisNumSites = NumSites;
  Option3D1.SetValue(true);
  Frame3D1.SetLeft(150);
  Frame3D4.SetLeft(150);
  if (AnalysisCode % 1000 == 26) {
    Frame3D1.SetCaption("Selected Region");
    Frame3D1.SetHeight(1250);
    Combo9bDefecto();
    Combo1.Move(4320, 900, 3855, 315);
    Combo1.SetVisible(true);
    Label2.Move(4320, 650, 2000, 255);
    Label2.SetCaption("Selected Positions:");
    Label2.SetVisible(true);
    Frame3D4.Move(150, 1900, 3855, 1550);
    Frame3D4.SetCaption("Positions with Alignment Gaps are...");
    Frame3D4.SetVisible(true);
    Option3D1.Move(240, 400, 3135, 255);
    Option3D1.SetCaption("excluded");
    Option3D2.Move(240, 780, 3400, 255);
    Option3D2.SetCaption("included");
    Option3D2.SetValue(true);
    Option3D3.Move(240, 1160, 3495, 255);
    Option3D3.SetCaption("included if there is a polymorphism");
    SSFrame1.Move(4340, 1900, 3855, 1095);
    SSFrame1.SetVisible(true);
    const bool remove = AnalysisCode == 26;
    SSOption5.SetEnabled(remove);
    SSOption6.SetEnabled(!remove);
    (remove ? SSOption5 : SSOption6).SetValue(true);
    Command1.Move(5640, 3150, 1200, 400);
    Command2.Move(6960, 3150, 1200, 400);
    SetHeight(4090);
  }
  Text2.SetToolTip("Last nt. = " + CStr(NumSites));
}

void Form9b::Ok() {
  if (AnalysisCode % 1000 == 26) {
    FilterDialogChoice c;
    c.FromSite = Text1.Text();
    c.ToSite = Text2.Text();
    c.DataSet = static_cast<std::int16_t>(std::max(0, Combo2.ListIndex()));
    c.Kind = SelectedPositionClass;
    c.GapOption = Option3D1.Value() ? 1 : Option3D2.Value() ? 3 : Option3D3.Value() ? 2 : 0;
    c.WriteFile = SSOption6.Value();
    (void)FilterPositionsFileOpt(c, [this] {
      cancelling_ = true;
      Unload();
    });
  }
  if (InputRejected == 1 && !IsUnloading()) {
    InputRejected = 0;
    ConfigureFileOptionsDialog();
  }
}

void Form9b::Cancel() {
  cancelling_ = true;
  Unload();
  RunOutcome = 2;
}

VELMO_REGISTER_FORM(Form9b);

const ui::HelpTopic help_filter_positions({10026, "Remove Positions and Filtered Positions Data File",
    "Choose the data set, the region and one kind of positions: coding, noncoding, first, second or third\r\n"
    "codon positions, or zero-, two- or four-fold degenerate positions. Positions with alignment gaps are\r\n"
    "excluded, included, or included only where the codon (or the site) is polymorphic.\r\n"
    "Remove Positions keeps only the chosen positions in memory; the codon positions and the character\r\n"
    "sets are renumbered for the kept positions. Filtered Positions Data File writes the chosen positions\r\n"
    "of the data set to a new NEXUS file with its sets, codon settings and codon-preference tables.\r\n"
    "The report gives the number of positions kept.",
    {"filter", "positions", "remove", "degenerate", "codon positions", "NEXUS"}});

void InstallExportForms() {
  RegisterDialog("Form9b", [] {
    if (AnalysisCode != 26 && AnalysisCode != 1026) {
      // The other generators keep the notice, named after the command that ran (two commands
      // share the haplotype file's code).
      ShowNotBuiltNotice(OpeningCommandCaption());
      RunOutcome = 2;
      return;
    }
    ui::The<Form9b>().Show(ui::Modal);
  });
}

}  // namespace velmo
