/*
 * Runs one modal options dialog that serves several generators, with AnalysisCode modulo 1000
 * deciding which controls appear and what OK does. Load clears the shared run flags, fills the
 * data set list and lays the dialog out for the current code. OK turns the option buttons into
 * numbers and passes them on with the site boxes as plain text, together with a callback that
 * closes the dialog; a rejected entry comes back through InputRejected and causes a new layout.
 * Concatenation differs: its dialog stays open from file to file and is driven through a small
 * view object. The outcome is left in RunOutcome, and the help topics for these dialogs stand at
 * the end.
 */
#include "export/forms/form9b.hpp"

#include <exception>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "dialogs/single_set_layout.hpp"
#include "export/concatenation.hpp"
#include "export/generator_options.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"
#include "platform/ui/help.hpp"
#include "seqsets/positions_filter.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

// Shared by the three number boxes. The key arrives by reference, so a refused keystroke can be
// dropped before the box takes it.
void SiteKey(int& key) {
  DiscardRefusedKey(key, NumberBoxKeyAccepted);
}

// The concatenation steps shown in this dialog.
class ConcatenationView final : public ConcatenationDialogView {
 public:
  // The view holds nothing but the form reference, so Ok and Cancel each make a fresh one on the
  // stack. What must last from one file to the next cannot be kept here.
  explicit ConcatenationView(Form9b& f) : f_(f) {}
  void SetCaption(const std::string& caption) override { f_.SetCaption(caption); }
  void SetOkCaption(const std::string& caption) override { f_.Command2.SetCaption(caption); }
  void SetLastIncludedFile(const std::string& text) override { f_.Label2.SetCaption(text); }
  void SetRegionBoxes(const std::string& from, const std::string& to) override {
    f_.Text1.SetText(from);
    f_.Text2.SetText(to);
  }
  // Disabling leaves the values alone, so FixedLengthSelected still reads the choice made before
  // the lock.
  void LockLengthChoice() override {
    // The list type is written out because the controls are of different classes: a bare braced
    // list of their addresses would have no common type to deduce.
    for (ui::Control* c : std::initializer_list<ui::Control*>{&f_.SSFrame1, &f_.SSOption5, &f_.SSOption6, &f_.Text3})
      c->SetEnabled(false);
  }
  // This repeats the whole layout. For code 32 that empties both region boxes and selects Real
  // Length again, so region text has to be set after this call, not before it.
  void LayOutAgain() override { f_.ConfigureFileOptionsDialog(); }
  bool FixedLengthSelected() const override { return f_.SSOption5.Value(); }

 private:
  Form9b& f_;
};

}  // namespace

// Sets starting places and defaults that do not depend on the analysis code. Frames that belong to
// only some codes start hidden, and the layout for a code shows the ones it needs.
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
  Text3.Move(2050, 370, 850, 285);
  Text3.SetVisible(false);
  SSFrame2.Move(4200, 550, 3855, 1095);
  SSFrame2.SetVisible(false);
  SSOption1.Move(240, 480, 3135, 255);
  SSOption2.Move(240, 720, 3300, 255);
  SSOption3.Move(240, 240, 3135, 255);
  SSOption4.Move(240, 840, 3135, 255);
  SSOption3.SetVisible(false);
  SSOption4.SetVisible(false);
  // These defaults are set while no Click handler is attached yet, so the handlers further down
  // cannot run on a half-built form.
  Option3D1.SetValue(true);
  SSOption5.SetValue(true);
  SSOption1.SetValue(true);

  for (ui::TextBox* box : {&Text1, &Text2, &Text3}) {
    box->SetAlignment(ui::Align::Right);
    box->SetMaxLength(7);
    box->KeyPress = SiteKey;
    ui::SelectOnFocus(*box);
  }
  Command2.SetDefault(true);
  Command1.SetCancel(true);
  Command2.Click = [this] { Ok(); };
  Command1.Click = [this] { Cancel(); };
  // A negative list index, meaning no selection, becomes 0, so the stored class always names an
  // entry of the list.
  Combo1.Click = [this] { SelectedPositionClass = static_cast<std::int16_t>(std::max(0, Combo1.ListIndex())); };
  Option3D1.Click = [this] { GapOptionClicked(); };
  Option3D2.Click = [this] { GapOptionClicked(); };
  Option3D3.Click = [this] { GapOptionClicked(); };
  SSOption5.Click = [this] { InvariableOptionClicked(); };
  SSOption6.Click = [this] { InvariableOptionClicked(); };
}

// Keeps the substitution classes tied to the gap choice for code 21: they can be picked only while
// gaps are excluded and classes are offered. Each change of the gap option that gets past the
// early returns puts the choice back to SSOption4, all substitutions.
void Form9b::GapOptionClicked() {
  if (AnalysisCode != 21) return;
  const bool excluded = Option3D1.Value();
  const bool classes = excluded && SubstitutionClassesOffered();
  // Nothing is left to do here: without offered classes the layout has already disabled the three
  // buttons and selected SSOption4.
  if (excluded && !SubstitutionClassesOffered()) return;
  for (ui::OptionButton* o : {&SSOption1, &SSOption2, &SSOption3}) {
    o->SetEnabled(classes);
    // Ok asks these three buttons before SSOption4, so a mark left on a disabled one could be
    // taken ahead of it.
    if (!classes) o->SetValue(false);
  }
  SSOption4.SetValue(true);
}

// For code 30 the Roehl file needs invariable sites removed, so choosing to include them disables
// that file kind. For code 32 the length box is open only while Fixed Length is selected.
void Form9b::InvariableOptionClicked() {
  if (AnalysisCode % 1000 == 30) {
    SSOption2.SetEnabled(SSOption5.Value());
    // Moves the choice off the Roehl button that was just disabled. Going back to removed sites
    // enables that button again but leaves NEXUS selected.
    if (SSOption6.Value()) SSOption1.SetValue(true);
  } else if (AnalysisCode % 1000 == 32) {
    Text3.SetEnabled(SSOption5.Value());
  }
}

// The flags are cleared first so that nothing from an earlier run is read as the result of this
// one. An exception during set-up ends in a message box and does not leave Load; the dialog is
// still centred afterwards.
void Form9b::Load() {
  try {
    InputRejected = 0;
    AnalysisFailed = 0;
    RunOutcome = 0;
    SetCaption(GeneratorOptionsCaption(AnalysisCode));
    // The concatenation state is global to the dialog's clicks, so it is cleared once per opening
    // and not in the layout, which can run again between files.
    if (AnalysisCode % 1000 == 32) ResetConcatenation();
    // A starting height, kept by layouts that set none of their own, such as that of code 20.
    SetHeight(3510);
    FillDataSetCombo();
    ConfigureFileOptionsDialog();
    help_context = GeneratorHelpContext(AnalysisCode);
  } catch (const std::exception&) {
    MsgBox(std::string("Unexpected Error in Dialogue Box 9b") + kCr, MsgButtons::OK, MsgIcon::Exclamation);
  }
  // Comes after the layout because that step changes the height and, for some codes, the width.
  CentreOnMainWindow();
}

void Form9b::Activate() { Text1.SetFocus(); }

// cancelling_ is the pass for a close the dialog started itself. A user close without it is
// refused, and Cancel then starts its own unload, which sets the flag first and so gets through.
void Form9b::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  // Without a close box a window-manager close still reaches here: it acts as Cancel.
  if (mode == ui::UnloadMode::User && !cancelling_) {
    cancel = true;
    Cancel();
  }
}

// Marks every unload with 1. Cancel therefore writes its 2 after Unload has returned; written
// earlier, it would be replaced here.
void Form9b::UnloadEvent(bool&) { RunOutcome = 1; }

// Ok passes the list index on as the data set number, so the entries must stay in data set order.
// Clearing first prevents doubled entries when the dialog is loaded again.
void Form9b::FillDataSetCombo() {
  Combo2.Clear();
  for (const std::string& entry : OptionsDataSetEntries()) Combo2.AddItem(entry);
  Combo2.SetListIndex(0);
}

// The row in the list is the filter kind itself, 0 to 7, so the loop order must not change.
// SelectedPositionClass is set directly as well, so it does not depend on SetListIndex raising
// Click.
void Form9b::Combo9bDefecto() {
  Combo1.Clear();
  for (std::int16_t k = 0; k <= 7; ++k) Combo1.AddItem(std::string(FilterKindName(k)));
  Combo1.SetListIndex(0);
  SelectedPositionClass = 0;
}

// Runs at loading, after a rejected entry and when the concatenation asks for it, so it must give
// a full layout from whatever state the controls are in. Typed sites are replaced by the bounds of
// the selected region.
void Form9b::ConfigureFileOptionsDialog() {
  std::int32_t from = 0;
  // The last site is the return value; the first one comes back through the argument, so this call
  // must precede the use of from.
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
    // Overrides the excluded default set above, so for code 26 an untouched dialog sends gap
    // option 3 from Ok.
    Option3D2.SetValue(true);
    Option3D3.Move(240, 1160, 3495, 255);
    Option3D3.SetCaption("included if there is a polymorphism");
    SSFrame1.Move(4340, 1900, 3855, 1095);
    SSFrame1.SetVisible(true);
    // The full code is compared here, not its remainder. Code 1026 also gives 26 modulo 1000 but
    // is not 26, so SSOption6 is selected and Ok sends WriteFile as true; plain 26 selects
    // SSOption5 and sends false. The other button is disabled, so the user cannot switch between
    // the two.
    const bool remove = AnalysisCode == 26;
    SSOption5.SetEnabled(remove);
    SSOption6.SetEnabled(!remove);
    (remove ? SSOption5 : SSOption6).SetValue(true);
    Command1.Move(5640, 3150, 1200, 400);
    Command2.Move(6960, 3150, 1200, 400);
    SetHeight(4090);
  } else {
    LayOutCode(static_cast<std::int16_t>(AnalysisCode % 1000));
  }
  Text2.SetToolTip("Last nt. = " + CStr(NumSites));
}

// Takes the code already reduced modulo 1000. Each case moves the shared controls and gives them
// captions, so the same button means different things under different codes, and Ok must read it
// accordingly.
void Form9b::LayOutCode(std::int16_t code) {
  const auto buttonsAt = [this](int top, int cancelLeft = 5640, int okLeft = 6960) {
    Command1.Move(cancelLeft, top, 1200, 400);
    Command2.Move(okLeft, top, 1200, 400);
  };
  switch (code) {
    case 20:
      Frame3D4.Move(4320, 550, 3855, 1400);
      Frame3D4.SetCaption("Sites with Alignment Gaps are...");
      Frame3D4.SetVisible(true);
      Option3D1.SetCaption("excluded");
      Option3D2.Move(240, 660, 3400, 255);
      Option3D2.SetCaption("considered (gap as the fifth state)");
      Option3D3.Move(240, 990, 3495, 255);
      Option3D3.SetCaption("excluded only in pairwise comparisons");
      Frame3D1.SetHeight(1200);
      break;
    case 21: {
      Frame3D4.Move(150, 1950, 3855, 1400);
      Frame3D4.SetCaption("Sites with Alignment Gaps are...");
      Frame3D4.SetVisible(true);
      Option3D1.SetCaption("excluded");
      Option3D1.SetValue(true);
      Option3D2.Move(240, 660, 3400, 255);
      Option3D2.SetCaption("included");
      Option3D3.Move(240, 990, 3495, 255);
      Option3D3.SetCaption("included if there is a polymorphism");
      Frame3D1.SetHeight(1250);
      SSFrame2.Move(4320, 550, 3855, 1650);
      SSFrame2.SetCaption("Substitutions Considered");
      SSFrame2.SetVisible(true);
      SSOption4.Move(240, 300, 3400, 255);
      SSOption4.SetCaption("All Substitutions");
      SSOption1.Move(240, 600, 3400, 255);
      SSOption1.SetCaption("Silent (Synonymous && Noncoding)");
      SSOption2.Move(240, 900, 3400, 255);
      SSOption2.SetCaption("Only Synonymous");
      SSOption3.Move(240, 1200, 3400, 255);
      SSOption3.SetCaption("Only Nonsynonymous");
      SSOption3.SetVisible(true);
      SSOption4.SetVisible(true);
      // The classes are cleared and enabled or disabled as a group before SSOption4 is selected,
      // which gives the same state GapOptionClicked produces for excluded gaps.
      const bool classes = SubstitutionClassesOffered();
      for (ui::OptionButton* o : {&SSOption1, &SSOption2, &SSOption3}) {
        o->SetValue(false);
        o->SetEnabled(classes);
      }
      SSOption4.SetValue(true);
      // Tab: the last gap option, then the substitution classes from the top down.
      ui::SetTabOrder({&Option3D3, &SSOption4, &SSOption1, &SSOption2, &SSOption3});
      buttonsAt(2970);
      SetHeight(3970);
      break;
    }
    case 22:
    case 25:
    case 27:
      Combo2.Move(150, 400, 3855, 315);
      Frame3D1.Move(150, code == 25 ? 950 : 1000, 3855, 1200);
      Frame3D4.SetVisible(false);
      SSFrame2.SetVisible(false);
      // The dialog is narrowed to 4250 here, so the usual button places at 5640 and 6960 would lie
      // outside it. With OK at 2800 and a width of 1200 its right edge is at 4000.
      buttonsAt(code == 25 ? 2800 : 2700, 1450, 2800);
      SetHeight(code == 25 ? 3780 : 3670);
      SetWidth(4250);
      if (code == 25) {
        Label2.Move(180, 2300, 3800, 255);
        Label2.SetCaption(GeneticCodeLabelText());
        Label2.SetVisible(true);
      }
      break;
    // The choice between removed and included invariable sites is not reset here, so it outlasts a
    // rejected entry, while the gap option has already gone back to Option3D1. That is why the
    // preselection below has to test SSOption5.
    case 30:
      Frame3D4.Move(150, 1900, 3855, 1600);
      Frame3D4.SetCaption("Sites with alignment gaps...");
      Frame3D4.SetVisible(true);
      Option3D1.Move(240, 400, 3400, 255);
      Option3D1.SetCaption("Not considered");
      Option3D2.Move(240, 780, 3400, 255);
      Option3D2.SetCaption("Considered");
      Option3D3.Move(240, 1160, 3495, 255);
      Option3D3.SetCaption("Only gaps are considered");
      Frame3D1.SetHeight(1250);
      SSFrame1.Move(4320, 550, 3855, 1250);
      SSFrame1.SetCaption("Invariable Sites...");
      SSFrame1.SetVisible(true);
      SSOption5.Move(240, 370, 3255, 255);
      SSOption5.SetCaption("Removed");
      SSOption6.Move(240, 700, 3495, 255);
      SSOption6.SetCaption("Included");
      SSFrame2.Move(4320, 1900, 3855, 1095);
      SSFrame2.SetCaption("Generate...");
      SSFrame2.SetVisible(true);
      SSOption1.Move(240, 300, 3495, 255);
      SSOption1.SetCaption("NEXUS Data File");
      SSOption2.Move(240, 650, 3495, 255);
      SSOption2.SetCaption("Roehl Data File (Network software)");
      // The Roehl file is preselected from its export item, but never with invariable sites included.
      if (DialogArgument == 2 && SSOption5.Value()) SSOption2.SetValue(true);
      buttonsAt(3150);
      SetHeight(4120);
      break;
    case 32:
      Label2.Move(180, 2300, 3800, 255);
      Label2.SetCaption("");
      Label2.SetVisible(true);
      Frame3D1.Move(150, 650, 3855, 1250);
      Frame3D4.SetVisible(false);
      SSFrame2.SetVisible(false);
      SSFrame1.Move(4320, 650, 3855, 1250);
      SSFrame1.SetCaption("Individual Data Files...");
      SSFrame1.SetVisible(true);
      SSOption6.Move(240, 370, 3495, 255);
      SSOption6.SetCaption("Real Length");
      SSOption6.SetValue(true);
      SSOption5.Move(240, 700, 3495, 255);
      // The run of blanks leaves room for Text3, which is placed at the same height inside the
      // caption. Changing the wording means moving the box too.
      SSOption5.SetCaption("Fixed Length of                   nucs");
      Text3.Move(2050, 700, 850, 285);
      Text3.SetText("5000");
      Text3.SetVisible(true);
      Text3.SetEnabled(false);
      Command1.Move(3700, 2200, 2100, 600);
      Command1.SetCaption("Finish / Cancel");
      Command2.Move(6050, 2200, 2100, 600);
      Command2.SetCaption("Generate Output File");
      SetHeight(3500);
      Combo2.SetEnabled(false);
      // Removes the region bounds just filled in by the caller; in this dialog the boxes are
      // filled through the view's SetRegionBoxes.
      Text1.SetText("");
      Text2.SetText("");
      break;
    default:
      break;
  }
}

// Reads the buttons by their meaning under the current code and starts the matching step. The
// sites go on as typed text, and a refusal is seen afterwards in InputRejected.
void Form9b::Ok() {
  const std::int16_t code = static_cast<std::int16_t>(AnalysisCode % 1000);
  if (code == 21 || code == 22 || code == 25 || code == 27 || code == 30) {
    GeneratorDialogChoice c;
    c.FromSite = Text1.Text();
    c.ToSite = Text2.Text();
    c.DataSet = static_cast<std::int16_t>(std::max(0, Combo2.ListIndex()));
    if (code == 21) {
      // The numbers do not follow the button order: included is 3, and included if polymorphic is
      // 2. Code 30 below numbers the same three buttons 1, 2, 3, so the two lines cannot be
      // merged.
      c.OptionA = Option3D1.Value() ? 1 : Option3D2.Value() ? 3 : Option3D3.Value() ? 2 : 0;
      // From the top of the frame down, the choices give 3 for all, 2 for silent, 0 for synonymous
      // and 1 for nonsynonymous. With no button marked the result is also 0, the same as
      // synonymous, so one button must always be selected.
      c.OptionB = SSOption1.Value() ? 2 : SSOption2.Value() ? 0 : SSOption3.Value() ? 1 : SSOption4.Value() ? 3 : 0;
    } else if (code == 30) {
      c.OptionA = Option3D1.Value() ? 1 : Option3D2.Value() ? 2 : Option3D3.Value() ? 3 : 0;
      c.OptionB = SSOption5.Value() ? 1 : SSOption6.Value() ? 2 : 0;
      c.FileKind = SSOption1.Value() ? 1 : SSOption2.Value() ? 2 : 0;
    }
    (void)GeneratorFileOpt(code, c, [this] {
      // Must be set before Unload, so that QueryUnload does not take this close for one by the
      // user.
      cancelling_ = true;
      Unload();
    });
  } else if (code == 32) {
    ConcatenationView view(*this);
    ConcatenaDataFilesOpt_inicio(view, Text1.Text(), Text2.Text(), Text3.Text());
    // Cleared here, with an early return, so the general reset at the end is skipped. That reset
    // would empty the region boxes and bring back Real Length in the middle of a series of files.
    InputRejected = 0;
    return;
  } else if (code == 26) {
    FilterDialogChoice c;
    c.FromSite = Text1.Text();
    c.ToSite = Text2.Text();
    c.DataSet = static_cast<std::int16_t>(std::max(0, Combo2.ListIndex()));
    c.Kind = SelectedPositionClass;
    // Uses the same numbers as code 21: 1 excluded, 3 included, 2 included if there is a
    // polymorphism.
    c.GapOption = Option3D1.Value() ? 1 : Option3D2.Value() ? 3 : Option3D3.Value() ? 2 : 0;
    c.WriteFile = SSOption6.Value();
    (void)FilterPositionsFileOpt(c, [this] {
      cancelling_ = true;
      Unload();
    });
  }
  // After a refusal the dialog stays open with its layout restored and the flag cleared for the
  // next OK. A dialog that is already closing is left alone.
  if (InputRejected == 1 && !IsUnloading()) {
    InputRejected = 0;
    ConfigureFileOptionsDialog();
  }
}

// For code 32 this button completes the work, so the outcome stays 1; for the other codes it
// abandons the dialog with 2.
void Form9b::Cancel() {
  if (AnalysisCode % 1000 == 32) {
    // Finish / Cancel: what was appended is written and reported before the dialog goes.
    ConcatenationView view(*this);
    // Has to come before Unload, since the view writes its captions and texts into this form's
    // controls.
    FinishConcatenation(view);
    cancelling_ = true;
    Unload();
    RunOutcome = 1;
    return;
  }
  cancelling_ = true;
  Unload();
  // Set last because UnloadEvent has just written 1.
  RunOutcome = 2;
}

VELMO_REGISTER_FORM(Form9b);

// The topic numbers in this group are 10000 plus the reduced analysis code, so 10026 belongs to
// code 26. The texts describe what the options do and need changing together with them.
const ui::HelpTopic help_filter_positions({10026, "Remove Positions and Filtered Positions Data File",
    "Choose the data set, the region and one kind of positions: coding, noncoding, first, second or third\r\n"
    "codon positions, or zero-, two- or four-fold degenerate positions. Positions with alignment gaps are\r\n"
    "excluded, included, or included only where the codon (or the site) is polymorphic.\r\n"
    "Remove Positions keeps only the chosen positions in memory; the codon positions and the character\r\n"
    "sets are renumbered for the kept positions. Filtered Positions Data File writes the chosen positions\r\n"
    "of the data set to a new NEXUS file with its sets, codon settings and codon-preference tables.\r\n"
    "The report gives the number of positions kept.",
    {"filter", "positions", "remove", "degenerate", "codon positions", "NEXUS"}});

// The promise that nothing is written before Finish rests on Cancel, which calls
// FinishConcatenation for code 32 before it closes the dialog.
const ui::HelpTopic help_concatenation({10032, "Concatenate Data Files",
    "Generate > Concatenate Data Files (a command the menus do not show) joins the same sequences of\r\n"
    "several data files end to end into one NEXUS file. Choose Real Length (each file's region as it is)\r\n"
    "or Fixed Length (each region cut to that many sites, or filled with ? up to it), then Generate Output\r\n"
    "File names the new file. Include adds the region of the open file; Open File opens the next one.\r\n"
    "Every file must hold as many sequences as the first, in the same order: sequences are matched by\r\n"
    "their position in the file, and the taxon labels are those of the last file included. Finish writes\r\n"
    "the file: the rows, one character set per file (named after the file, with its sites and, in\r\n"
    "brackets, the positions of its block), the sequence and character sets of the first file, and a\r\n"
    "report. Nothing is written to the chosen file before Finish, and nothing when no file was included.",
    {"concatenate", "join", "data files", "NEXUS", "character sets"}});

const ui::HelpTopic help_hbk({10020, "Shuttle to: HBK Test",
    "The options of a command that is not reachable in this version: the data set, the region and the\r\n"
    "treatment of sites with alignment gaps. OK does nothing; Cancel closes the dialog.",
    {"HBK"}});

// The condition about excluded gaps and assigned coding regions is the one GapOptionClicked and
// the layout of code 21 apply to the class buttons.
const ui::HelpTopic help_polymorphic_sites_file({10021, "Polymorphic Sites Data File",
    "Writes a NEXUS file that holds only the polymorphic sites of the region, for the sequences of the\r\n"
    "data set. Each column is labelled with its site number in the data file (nt_...). Sites with\r\n"
    "alignment gaps are excluded, included, or included only when at least two nucleotides occur there.\r\n"
    "With gaps excluded and coding regions assigned, the table can keep only the sites of synonymous,\r\n"
    "nonsynonymous or silent (synonymous and noncoding) changes; a codon with both kinds counts for both.\r\n"
    "The sequence sets and character sets go to the SETS block, renumbered for the file. The report\r\n"
    "gives the number of sites in the table.",
    {"polymorphic sites", "segregating sites", "NEXUS", "synonymous", "nonsynonymous"}});

// By these rules the row ACG-T is read backwards as T-GCA and written as A-CGT, the gap keeping
// its symbol at the mirrored place.
const ui::HelpTopic help_reverse_complement({10022, "Reverse Complement Data File",
    "Writes a NEXUS file with the reverse complement of the region of every sequence of the data set:\r\n"
    "the sites from the last to the first, A as T (U in an RNA file), T as A, C as G and G as C; gaps and\r\n"
    "missing data keep their symbols. The character sets are renumbered to the reversed places, the\r\n"
    "sequence sets and the genetic code are kept; the codon positions are not written.",
    {"reverse complement", "complement", "NEXUS"}});

// Under the standard code, for example, ATG---TAA becomes M-*: a whole gap codon gives one gap,
// and the stop is written as a letter.
const ui::HelpTopic help_protein_file({10025, "Translate to Protein Data File",
    "Translates the codons of the coding sites of the region of every sequence of the data set under the\r\n"
    "data file's genetic code, shown in the dialog, and writes a NEXUS file of PROTEIN data: one letter\r\n"
    "per codon, \"*\" for a stop codon (the translation goes on), \"-\" for a codon of three gaps and \"?\" for\r\n"
    "a codon with missing data. A codon with one or two gaps in any sequence changes the reading frame:\r\n"
    "then no file is written. Velmo itself does not read protein files.",
    {"protein", "translation", "amino acids", "NEXUS"}});

// Counting nucleotides means that in a row beginning A-TG the G stands at alignment site 4 but is
// reported as position 3.
const ui::HelpTopic help_submission_sheet({10027, "EMBL/GenBank Submission File",
    "Writes a text sheet with, for every sequence of the data set, its number and its strain name, the\r\n"
    "start codon (an ATG at the first coding base) and the stop codon that ends the coding region, the\r\n"
    "exon boundaries, the length and the nucleotides of the region without gaps (\"?\" as N), 70 a line.\r\n"
    "All positions count the nucleotides of that sequence, not the alignment sites. The stop codons are\r\n"
    "those of the data file's genetic code.",
    {"EMBL", "GenBank", "submission", "exons", "start codon", "stop codon"}});

// The rule that a Roehl file has invariable sites removed is kept in the dialog by
// InvariableOptionClicked and by the preselection test in the layout of code 30.
const ui::HelpTopic help_haplotype_file({10030, "Haplotype Data File",
    "Groups the sequences of the data set into haplotypes over the region and writes either a NEXUS file\r\n"
    "with one taxon per haplotype (Hap_1, Hap_2, ... numbered by their first sequence, and TaxSet lines\r\n"
    "naming the haplotypes each sequence set carries) or a Roehl data file for the NETWORK program, with\r\n"
    "the site numbers written downwards, each haplotype's bases and frequency and the position weights.\r\n"
    "Sites with alignment gaps are not considered, considered (gaps and missing data compared as\r\n"
    "characters) or the only ones considered. Invariable sites are removed or included; a Roehl file\r\n"
    "always has them removed. With gaps considered, or only gaps considered, and invariable sites removed,\r\n"
    "two haplotypes that differ only where one has missing data (no gap) are two taxa whose written rows\r\n"
    "are the same, since that site is compared but not written. A Roehl file cannot hold a frequency above\r\n"
    "999, more than 9999 haplotypes or site numbers above 999999: Velmo then writes none. The report lists\r\n"
    "the haplotypes with their frequencies and sequences, and the haplotype diversity.",
    {"haplotypes", "haplotype diversity", "Roehl", "NETWORK", "NEXUS"}});

// Registering stores only the function; the form is asked for when the dialog is opened by its
// name. Being modal, it holds the caller until it closes.
void InstallExportForms() {
  RegisterDialog("Form9b", [] { ui::The<Form9b>().Show(ui::Modal); });
}

}  // namespace velmo
