// The per-file format dialogs: NEXUS output options (Form2) and sequence format (Form16). The
// rules are in data/format_dialogs.hpp; these forms show the fields and pass them on.
#include <algorithm>

#include "data/data_model.hpp"
#include "data/format_dialogs.hpp"
#include "data/forms/data_forms.hpp"
#include "platform/encoding.hpp"
#include "platform/keys.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/windows.hpp"
#include "shell/dialog_table.hpp"
#include "shell/menu_model.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

using namespace ui;

// Both dialogs: a fixed frame without a close box (they close through their buttons; Esc is
// Cancel) and the bold system sans serif of 8.25 points on every control.
void StyleFormatDialog(Form& dialog) {
  dialog.SetControlBox(false);
  dialog.SetBorderStyle(BorderStyle::FixedDialog);
  // This reaches only the controls that exist at the call and overwrites their fonts, so controls
  // added in a loop must come before it and special fonts after it.
  for (Control* c : dialog.Controls()) c->SetFont("Sans Serif", 8.25, true);
}

// A panel that shows the data file's shortened path, widened to fit it within the form.
void ShowFilePanel(Panel& panel, const std::string& path, int form_width) {
  panel.SetCaption(DisplayText(path));
  // Allows 90 units per byte of the path, at least 900, and stops 240 short of the form's width.
  // In Form2 the limit is 6765 - 1740 - 240 = 4785, so 20 bytes give 1800 and 54 or more give
  // 4785. The limit must not fall below 900, because std::clamp needs ordered bounds.
  panel.SetWidth(std::clamp(90 * static_cast<int>(path.size()), 900, form_width - panel.Left() - 240));
}

// --- NEXUS output options ---------------------------------------------------------------------

class Form2 final : public Form {
 public:
  static constexpr const char* kName = "Form2";
  static constexpr int kWidth = 6765;
  Form2() : Form(kName, "Nexus File Format. Options", kWidth, 4425) {
    Label4.Move(240, 150, 1450, 255);
    Panel3D1.Move(1740, 120, 900, 270);
    Panel3D1.SetAlignment(Align::Left);
    Check3D1(0).Move(240, 600, 2295, 255);
    Text1.Move(2700, 600, 675, 285);
    // Matches the six digits that the width check in CheckNexusOutputFields takes at most; a
    // longer text would be refused at OK.
    Text1.SetMaxLength(6);
    Label2.Move(3480, 630, 2000, 255);
    Frame3D3.Move(240, 1020, 2895, 1035);
    Option3D4.Move(405, 360, 2300, 255);
    Option3D5.Move(405, 660, 2300, 255);
    Frame3D1.Move(240, 2220, 2895, 1455);
    Option3D1.Move(400, 420, 2300, 255);
    Option3D2.Move(405, 720, 2300, 255);
    Option3D3.Move(405, 1020, 2300, 255);
    Frame3D2.Move(3480, 1020, 3075, 2655);
    Label1(0).Move(1320, 525, 1100, 255);
    Text2(0).Move(2460, 360, 400, 555);
    Label1(2).Move(1035, 1275, 1400, 255);
    Text2(2).Move(2460, 1130, 400, 525);
    Check3D2.Move(240, 2040, 2115, 255);
    Text2(1).Move(2460, 1860, 400, 525);
    Command1.Move(3420, 3960, 975, 375);
    Command3.Move(4500, 3960, 975, 375);
    Command2.Move(5580, 3960, 975, 375);
    // Cancel, not OK, is marked as the default button as well as the one for Esc; its handler
    // closes the dialog and stores nothing.
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    StyleFormatDialog(*this);
    // Must follow StyleFormatDialog, which would set these larger symbol fonts back to 8.25
    // points.
    Text2.ForEach([](int i, TextBox& t) {
      t.SetMaxLength(1);
      t.SetAlignment(Align::Center);
      t.SetFont(i == 1 ? "Serif" : "Sans Serif", i == 2 ? 13.5 : 18, true);
    });
    // Starting texts only: Load replaces all three, and the enabled state of the matching box,
    // from the stored settings.
    Text2(0).SetText("-");
    Text2(1).SetText(".");
    Text2(2).SetText("?");
    Text2(1).SetEnabled(false);

    // Switching interleaving off disables the width box but keeps its text, which is still read
    // and checked at OK. The matching symbol's box below follows the same rule.
    Check3D1.OnClick([this](int) { Text1.SetEnabled(Check3D1(0).Value() == 1); });
    Check3D2.Click = [this] { Text2(1).SetEnabled(Check3D2.Value() == 1); };
    Text1.KeyPress = [](int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); };
    Text2.OnKeyPress([this](int i, int& key) {
      Text2(i).SetText("");  // any key first empties the box: the typed character replaces the old one
      // The two remainders pick the other two boxes whatever box is typed in: for i = 2 they are 0
      // and 1. The box itself is left out, so retyping its own symbol is no clash.
      DiscardRefusedKey(key, NexusSymbolKeyAccepted, Text2((i + 1) % 3).Text(), Text2((i + 2) % 3).Text());
    });
    Command1.Click = [this] { Unload(); };
    // Passes the fields now shown, since the layout choice survives for a file that is not NEXUS.
    // Only the dialog changes; the settings wait for OK.
    Command3.Click = [this] { ShowFields(DefaultNexusOutputFields(Fields())); };
    Command2.Click = [this] { Ok(); };
  }

  void Load() override {
    ShowFields(StoredNexusOutputFields());
    ShowFilePanel(Panel3D1, MainMenu().Panel("Panel3D4"), kWidth);
    CentreOnMainWindow();
    // A NEXUS file keeps the block layout it was read with.
    if (DataFileFormat == kFormatNexus) Frame3D3.SetEnabled(false);
  }

  Label Label4{*this, "Label4", -1, "Source Data File:"};
  Panel Panel3D1{*this, "Panel3D1"};
  ControlArray<CheckBox> Check3D1{*this, "Check3D1", {0}};
  TextBox Text1{*this, "Text1"};
  Label Label2{*this, "Label2", -1, "nucleotides per block"};
  // Members are constructed in the order of declaration, so each frame has to stand before the
  // buttons and boxes that take it as their parent.
  Frame Frame3D3{*this, "Frame3D3", -1, "Nexus File Format"};
  OptionButton Option3D4{Frame3D3, "Option3D4", -1, "NEXUS old version"};
  OptionButton Option3D5{Frame3D3, "Option3D5", -1, "NEXUS v. 1"};
  Frame Frame3D1{*this, "Frame3D1", -1, "Line Delimiter"};
  OptionButton Option3D1{Frame3D1, "Option3D1", -1, "CR + LF  ( PC )"};
  OptionButton Option3D2{Frame3D1, "Option3D2", -1, "CR  ( MAC )"};
  OptionButton Option3D3{Frame3D1, "Option3D3", -1, "LF  ( UNIX )"};
  Frame Frame3D2{*this, "Frame3D2", -1, "Symbols"};
  // The indices follow Text2; at index 1 the caption of Check3D2 does the labelling.
  ControlArray<Label> Label1{Frame3D2, "Label1", {0, 2}};
  // Index 0 is the gap symbol, 1 the matching symbol and 2 the missing-data symbol; Fields,
  // ShowFields and the key handler all rely on this order.
  ControlArray<TextBox> Text2{Frame3D2, "Text2", {0, 1, 2}};
  CheckBox Check3D2{Frame3D2, "Check3D2", -1, "Use Matching Symbol:"};
  CommandButton Command1{*this, "Command1", -1, "Cancel"};
  CommandButton Command3{*this, "Command3", -1, "Default"};
  CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  // Takes the texts as they stand, without judging them, so the result may be stored only after
  // CheckNexusOutputFields accepts it.
  NexusOutputFields Fields() const {
    NexusOutputFields f;
    f.interleaved = Check3D1(0).Value() == 1;
    f.block_width = Text1.Text();
    f.gap = Text2(0).Text();
    f.match = Text2(1).Text();
    f.missing = Text2(2).Text();
    f.use_match = Check3D2.Value() == 1;
    f.old_layout = Option3D4.Value();
    f.line_ending = Option3D1.Value() ? 1 : Option3D2.Value() ? 2 : Option3D3.Value() ? 3 : 0;
    return f;
  }

  void ShowFields(const NexusOutputFields& f) {
    Check3D1(0).SetValue(f.interleaved ? 1 : 0);
    // The enabled states are set here directly, so they agree with the check boxes whether or not
    // setting a value raises a click.
    Text1.SetEnabled(f.interleaved);
    Text1.SetText(f.block_width);
    Check3D2.SetValue(f.use_match ? 1 : 0);
    Text2(1).SetEnabled(f.use_match);
    Text2(0).SetText(f.gap);
    Text2(1).SetText(f.match);
    Text2(2).SetText(f.missing);
    Option3D4.SetValue(f.old_layout);
    Option3D5.SetValue(!f.old_layout);
    // Every button is written, so a line delimiter of 0 clears all three, and Fields reads that
    // back as 0.
    Option3D1.SetValue(f.line_ending == 1);
    Option3D2.SetValue(f.line_ending == 2);
    Option3D3.SetValue(f.line_ending == 3);
  }

  void Ok() {
    // One snapshot is both checked and stored, so the values that passed the check are exactly
    // those written.
    const NexusOutputFields f = Fields();
    if (const auto refused = CheckNexusOutputFields(f)) {
      // The user's changes are discarded: the fields show the stored settings again.
      ShowNexusOptionsError(*refused);
      ShowFields(StoredNexusOutputFields());
      return;
    }
    StoreNexusOutputFields(f);
    Unload();
  }
};
VELMO_REGISTER_FORM(Form2);

// --- Sequence format --------------------------------------------------------------------------

class Form16 final : public Form {
 public:
  static constexpr const char* kName = "Form16";
  static constexpr int kWidth = 5865;
  Form16() : Form(kName, "Nucleotide Sequence Format", kWidth, 4335) {
    Label4.Move(180, 165, 800, 255);
    Panel3D1.Move(1020, 135, 900, 270);
    Panel3D1.SetAlignment(Align::Left);
    Frame3D4.Move(180, 540, 2595, 1035);
    Option3D6.Move(420, 360, 2000, 255);
    Option3D7.Move(420, 660, 2000, 255);
    Frame3D3.Move(180, 1920, 2595, 1035);
    Option3D4.Move(360, 360, 2000, 255);
    Option3D5.Move(360, 660, 2000, 255);
    Frame3D1.Move(3060, 540, 2595, 2415);
    // The index of each button is the location code that Ok stores, so the order must not change.
    // The buttons stand 240 apart: the last one starts at 360 + 240 * 7 = 2040 and ends at 2280,
    // inside the frame's height of 2415.
    for (int i = 0; i < 8; ++i) {
      OptionButton& o = Option3D1.Add(i, &Frame3D1);
      o.SetCaption(ChromosomalLocationNames(i, 0));
      o.Move(300, 360 + 240 * i, 2200, 240);
    }
    Label3.Move(180, 3180, 5415, 495);
    Label3.SetWordWrap(true);
    Command1.Move(3180, 3780, 1200, 400);
    Command2.Move(4500, 3780, 1200, 400);
    Command1.SetDefault(true);
    Command1.SetCancel(true);
    StyleFormatDialog(*this);
    Command1.Click = [this] { Unload(); };
    Command2.Click = [this] { Ok(); };
  }

  void Load() override {
    ShowFilePanel(Panel3D1, DataFileShortName, kWidth);
    const SequenceFormatChoice c = StoredSequenceFormat();
    // Remembered before any change, because StoreSequenceFormat overwrites the stored flag and
    // needs the earlier one to tell whether the data view is stale.
    rna_at_load_ = FileIsRna(FileSlot());
    (c.rna ? Option3D7 : Option3D6).SetValue(true);
    (c.haploid ? Option3D5 : Option3D4).SetValue(true);
    // All buttons are cleared first, so a stored location without a button leaves none selected
    // instead of an earlier choice; the Has test guards the lookup.
    Option3D1.ForEach([](int, OptionButton& o) { o.SetValue(false); });
    if (Option3D1.Has(c.location)) Option3D1(c.location).SetValue(true);
    CentreOnMainWindow();
  }

  Label Label4{*this, "Label4", -1, "Data File:"};
  Panel Panel3D1{*this, "Panel3D1"};
  Frame Frame3D4{*this, "Frame3D4", -1, "Nucleotide Sequence"};
  OptionButton Option3D6{Frame3D4, "Option3D6", -1, "DNA"};
  OptionButton Option3D7{Frame3D4, "Option3D7", -1, "RNA"};
  Frame Frame3D3{*this, "Frame3D3", -1, "Genomic State"};
  OptionButton Option3D4{Frame3D3, "Option3D4", -1, "Diploid"};
  OptionButton Option3D5{Frame3D3, "Option3D5", -1, "Haploid"};
  Frame Frame3D1{*this, "Frame3D1", -1, "Chromosomal Location"};
  ControlArray<OptionButton> Option3D1{Frame3D1, "Option3D1"};
  Label Label3{*this, "Label3", -1,
               "If you want to store this information, save (or export) the active data file as a NEXUS file format"};
  CommandButton Command1{*this, "Command1", -1, "Cancel"};
  CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  void Ok() {
    SequenceFormatChoice c;
    c.rna = !Option3D6.Value();
    c.haploid = !Option3D4.Value();
    // Stays -1 when no button is selected, which tells StoreSequenceFormat to keep the stored
    // location.
    c.location = -1;
    Option3D1.ForEach([&c](int i, OptionButton& o) {
      if (o.Value()) c.location = static_cast<std::int16_t>(i);
    });
    // The call stores the choice whatever it returns; the result only says whether the diploid
    // question must be asked. Haploid data, or a location up to 4, closes the dialog at once.
    if (!StoreSequenceFormat(c, rna_at_load_)) {
      Unload();
      ReloadDataViewWindow(CurrentFileSlot);
      windows().BringMainToFront();
      return;
    }
    // A diploid genome outside the nucleus is confirmed first; Cancel keeps the dialog open, with
    // the choice already stored.
    if (ConfirmDiploidGenome()) {
      Unload();
      windows().BringMainToFront();
    }
  }

  std::int16_t rna_at_load_ = 0;
};
VELMO_REGISTER_FORM(Form16);

}  // namespace

void InstallDataForms() {
  // The form is reached only inside the function, when the dialog is opened, so registering it
  // runs no form code.
  RegisterDialog("Form2", [] { The<Form2>().Show(Modal); });
  RegisterDialog("Form16", [] { The<Form16>().Show(Modal); });
}

}  // namespace velmo
