/*
 * Builds and runs the options dialog shared by the preferred codon analysis and the mutational
 * analysis (code 1031). The constructor sets the fixed layout and the handlers; Load then adapts
 * the form to the current analysis and number of sets, fills the lists and applies the defaults.
 * On OK the form does not interpret the input itself: Choice copies the state of the controls into
 * a plain structure and hands it to UnPrefPrefOk. The analysis code, the set count and the region
 * come from shared state, so they must be set before the dialog opens.
 */
#include "analyses/preferred/forms/unpref_pref_options.hpp"

#include <exception>
#include <initializer_list>

#include "data/codon_preference_tables.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"
#include "platform/ui/help.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"

namespace velmo {
namespace {

constexpr int kWidth = 9300;
constexpr int kHeight = 4770;
constexpr int kLeftColumn = 120;
constexpr int kLeftWidth = 4300;
// The columns fit the form width: the left one ends at 120 + 4300 = 4420, and the right one at
// 4560 + 4620 = 9180, leaving a margin of 120 at the edge of 9300. Change these numbers together.
constexpr int kRightColumn = 4560;
constexpr int kRightWidth = 4620;
constexpr int kPictureWidth = 1455;
constexpr int kPictureHeight = 1215;

// Reads from the resources built into the program. QImage gives a null image, not an exception,
// when the name is not found.
QImage Diagram(const char* name) { return QImage(QString(":/preferred/") + name); }

// The handlers keep a reference to the box, so it must outlive them; here they belong to the box
// itself. Selecting the text on focus lets typing replace the old number.
void NumberBox(ui::TextBox& box) {
  ui::MakeWholeNumberBox(box, 7);
  box.GotFocus = [&box] { box.SelectAll(); };
  box.LostFocus = [&box] { box.SetSelLength(0); };
}

}  // namespace

// Sets up what does not depend on the data. The enabled states given here match the design with
// one outgroup, which Load selects.
UnPrefPrefOptions::UnPrefPrefOptions()
    : Form(kName, "Preferred / Unpreferred Codons. Options", kWidth, kHeight) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);

  Frame3D1.Move(kLeftColumn, 120, kLeftWidth, 900);
  Label1bisA.Move(200, 420, 1000, 255);
  Text1.Move(1250, 380, 1000, 315);
  Label1bis.Move(2400, 420, 400, 255);
  Text2.Move(2850, 380, 1000, 315);
  for (ui::TextBox* box : {&Text1, &Text2}) NumberBox(*box);

  Frame2.Move(kLeftColumn, 1140, kLeftWidth, 2700);
  Label1.Move(200, 330, 3900, 255);
  Combo1.Move(200, 600, 3900, 315);
  Label2.Move(200, 1050, 3900, 255);
  Combo2.Move(200, 1320, 3900, 315);
  Label3.Move(200, 1770, 3900, 255);
  Combo3.Move(200, 2040, 3900, 315);
  // The third set has a use just in the design with two outgroups, so it starts disabled.
  Combo3.SetEnabled(false);
  Label3.SetEnabled(false);

  Frame1.Move(kRightColumn, 120, kRightWidth, 1900);
  SSOption1.Move(150, 360, 2900, 255);
  SSOption2.Move(150, 760, 2900, 255);
  SSOption3.Move(150, 1160, 2900, 255);
  Picture1.Move(kRightWidth - kPictureWidth - 120, 420, kPictureWidth, kPictureHeight);
  // Each diagram is drawn into a box of the shown picture's size, so that it is kept whole.
  for (ui::PictureBox* p : {&Picture2, &Picture4, &Picture5}) {
    p->Move(0, 0, kPictureWidth, kPictureHeight);
    p->SetVisible(false);
  }
  Picture2.SetPicture(Diagram("two_outgroups.png"));
  Picture4.SetPicture(Diagram("one_outgroup.png"));
  Picture5.SetPicture(Diagram("one_population.png"));

  Frame3D4.Move(kRightColumn, 2100, kRightWidth, 1050);
  SSCheck1.Move(600, 360, 3000, 255);
  SSCheck1.SetValue(1);
  static const char* const kPositions[] = {"Non Coding Positions", "Coding Positions", "All Positions"};
  // The index i doubles as the value of Choice().positions, so the order of the captions has
  // meaning. The buttons sit at 300, 660 and 1020, and the last ends at 1275, which is why
  // InitOptionControls enlarges the frame when they are shown.
  for (int i = 0; i <= 2; ++i) {
    ui::OptionButton& o = SSOption4.Add(i, &Frame3D4);
    o.Move(240, 300 + i * 360, 3000, 255);
    o.SetCaption(kPositions[i]);
  }
  SSOption4(0).SetValue(true);

  Label5.Move(kRightColumn, 3270, kRightWidth, 315);
  Label5.SetBorder(true);
  Command3.Move(kRightColumn, 3800, 2000, 375);
  Command1.Move(kWidth - 2700, 3800, 1150, 375);
  Command2.Move(kWidth - 1400, 3800, 1150, 375);
  Command1.SetCancel(true);
  Command2.SetDefault(true);

  // The design handlers do more than change the look: Choice passes on whether Combo2 and Combo3
  // are enabled, so these states must stay in step with the selected design.
  SSOption1.Click = [this] {
    Combo1.SetEnabled(true);
    Combo2.SetEnabled(true);
    Label2.SetEnabled(true);
    Combo3.SetEnabled(false);
    Label3.SetEnabled(false);
    ShowDiagram(Picture4);
  };
  SSOption2.Click = [this] {
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Combo1, &Combo2, &Combo3, &Label2, &Label3})
      c->SetEnabled(true);
    ShowDiagram(Picture2);
  };
  // Without an outgroup only the intraspecific set is needed. The other lists are disabled but
  // keep their selection.
  SSOption3.Click = [this] {
    Combo1.SetEnabled(true);
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Combo2, &Label2, &Combo3, &Label3}) c->SetEnabled(false);
    ShowDiagram(Picture5);
  };
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] { UnPrefPrefOk(Choice()); };
  // The command opens the table editor, after which another table may be current, so the label is
  // read anew.
  Command3.Click = [this] {
    RunCommand("MenuGCPreferentTable");
    RefreshTableLabel();
  };
}

// Adapts the form on opening. The lists must be filled before InitOptionControls, because that
// ends in RelayoutChoices, which selects entries in them.
void UnPrefPrefOptions::Load() {
  try {
    // DialogArgument carries the number of sets into the dialog and is cleared once read, so a
    // later reader does not take it for its own.
    IncludedSetCount = DialogArgument;
    DialogArgument = 0;
    const bool mutational = AnalysisCode == 1031;
    SSOption3.SetVisible(mutational);
    // Two outgroups and the intraspecific data make three sets, so fewer rule this design out.
    SSOption2.SetEnabled(IncludedSetCount >= 3);
    SSOption1.SetValue(true);
    InputRejected = 0;
    AnalysisFailed = 0;
    // The last three digits select title and help page: 1031 gives 31, hence title 31 and help
    // context 10031.
    const std::int16_t code = static_cast<std::int16_t>(AnalysisCode % 1000);
    // A code outside the title array yields an empty title instead of an index error.
    SetCaption((code >= 0 && code <= AnalysisTitles.Upper() ? AnalysisTitles(code) : std::string()) + ". Options");
    FillSetCombos();
    InitOptionControls();
    help_context = 10000 + code;
    // The hooks let code outside the form lay out, hide or unload it. They capture this form, so
    // they may be called just while it exists.
    pref_options_hooks.relayout = [this] { RelayoutChoices(); };
    pref_options_hooks.hide = [this] { Hide(); };
    pref_options_hooks.unload = [this] { Unload(); };
    CentreOnMainWindow();
  } catch (const std::exception&) {
    MsgBox(std::string("Unexpected Error in Dialogue PrefUnPref") + kCr, MsgButtons::OK, MsgIcon::Exclamation);
    Unload();
  }
}

void UnPrefPrefOptions::Activate() { Text1.SetFocus(); }

// Clears the lists first, so loading again does not double the entries. With fewer than three sets
// Combo3 holds a single placeholder text instead of set names.
void UnPrefPrefOptions::FillSetCombos() {
  Combo1.Clear();
  Combo2.Clear();
  Combo3.Clear();
  for (const std::string& item : PrefSetItems()) {
    Combo1.AddItem(item);
    Combo2.AddItem(item);
    if (IncludedSetCount >= 3) Combo3.AddItem(item);
  }
  if (IncludedSetCount < 3) Combo3.AddItem(kNoPopulationDefined);
}

// The two analyses share Frame3D4: the mutational one shows the three position buttons and hides
// the codon table controls, the other shows the noncoding check box and hides the buttons.
void UnPrefPrefOptions::InitOptionControls() {
  if (AnalysisCode == 1031) {
    SSOption3.SetCaption("Intraspecific Variation Only");
    for (ui::Control* c : std::initializer_list<ui::Control*>{&Command3, &Label5, &SSCheck1}) c->SetVisible(false);
    Frame3D4.SetHeight(1500);
  } else {
    for (int i = 0; i <= 2; ++i) SSOption4(i).SetVisible(false);
    SSCheck1.SetLeft(240);
    Frame3D4.SetHeight(1050);
  }
  ShowDiagram(Picture4);
  RelayoutChoices();
}

// Puts region and set choices back to their defaults, so anything typed or picked before is
// overwritten. It runs on loading and again through the relayout hook.
void UnPrefPrefOptions::RelayoutChoices() {
  RefreshTableLabel();
  AnalysisNumSites = NumSites;
  std::int32_t first = 0;
  // The call returns the last site and writes the first one into its argument.
  const std::int32_t last = GetSelectedRegionBounds(first);
  Text1.SetText(CStr(first));
  Text2.SetText(CStr(last));
  const PrefDefaultSets d = DefaultPrefSets(IncludedSetCount);
  Combo1.SetListIndex(d.set1);
  Combo2.SetListIndex(d.set2);
  // With two sets or fewer Combo3 holds just the placeholder, so no default is selected there.
  if (IncludedSetCount > 2) Combo3.SetListIndex(d.set3);
  Text2.SetToolTip("Last nt. = " + CStr(NumSites));
}

void UnPrefPrefOptions::RefreshTableLabel() {
  Label5.SetCaption(" Pref/Unpref Table: " + CurrentCodonPreferenceTable->name() + " ");
}

void UnPrefPrefOptions::ShowDiagram(const ui::PictureBox& picture) { Picture1.SetPicture(picture.Image()); }

// Takes a snapshot of the controls without checking it: the region limits stay text as typed, and
// the sets are list positions.
PrefOptionsChoice UnPrefPrefOptions::Choice() const {
  PrefOptionsChoice c;
  c.from = Text1.Text();
  c.to = Text2.Text();
  c.set1 = static_cast<std::int16_t>(Combo1.ListIndex());
  c.set2 = static_cast<std::int16_t>(Combo2.ListIndex());
  c.set3 = static_cast<std::int16_t>(Combo3.ListIndex());
  c.set2_enabled = Combo2.Enabled();
  c.set3_enabled = Combo3.Enabled();
  // The intraspecific design counts only under code 1031, the analysis that shows its button. One
  // outgroup is the fallback when neither other case holds.
  c.design = SSOption2.Value() ? PrefDesign::TwoOutgroups
             : SSOption3.Value() && AnalysisCode == 1031 ? PrefDesign::IntraspecificOnly
                                                          : PrefDesign::OneOutgroup;
  c.noncoding = SSCheck1.Value() == 1;
  // If no button is selected, positions keeps the default of PrefOptionsChoice.
  for (int i = 0; i <= 2; ++i)
    if (SSOption4(i).Value()) c.positions = static_cast<std::int16_t>(i);
  return c;
}

VELMO_REGISTER_FORM(UnPrefPrefOptions);

// The topic number must equal the help context set in Load, 10000 plus the last three digits of
// the analysis code; here that means 29. Nothing refers to the object by name, hence maybe_unused.
[[maybe_unused]] const ui::HelpTopic help_preferred{{
    10029, "Preferred and Unpreferred Synonymous Substitutions",
    "Choose the region, the intraspecific data and its outgroup (One Species with an Outgroup), or a close and a\r\n"
    "distant outgroup (One Species with two Outgroups), tick Non Coding Positions to analyse the noncoding sites\r\n"
    "too, and press OK. The outgroups hold one included sequence each. Pref/Unpref Tables... opens the table\r\n"
    "editor; the analysis uses the current table, named in the dialog.\r\n"
    "The diagrams: node O is the most recent common ancestor of the intraspecific sequences; with two\r\n"
    "outgroups, node A is the ancestor of the intraspecific data and the close outgroup, and the distant\r\n"
    "outgroup places a difference from the close outgroup on one of the two lineages.\r\n"
    "Codons with gaps or missing data, with more than one segregating site or a site of three or four\r\n"
    "variants, and codons whose ancestral state is ambiguous are listed and not classified. Each remaining\r\n"
    "change is classified by the preference of its ancestral and derived codon: preferred to preferred (P->P),\r\n"
    "preferred to unpreferred (P->U), unpreferred to preferred (U->P), unpreferred to unpreferred (U->U),\r\n"
    "a codon of unknown preference (?), a stop codon (Stop), or nonsynonymous.\r\n"
    "The text window gives the data, the codons sorted out, the invariable codons by preference class, the\r\n"
    "changes by class (with two outgroups, polymorphisms O -> tips and fixed differences A -> O) and a\r\n"
    "Mann-Whitney test of the derived-allele frequencies of the P->U against the U->P changes.\r\n"
    "The grid window lists every classified change: its sites, ancestral and derived codon with amino acids,\r\n"
    "the frequency of the derived state, its status (polymorphic or fixed) and its class. The second grid\r\n"
    "window gives the number of unpreferred and preferred changes for each number of sequences carrying the\r\n"
    "derived state (Fixed: the fixed differences).",
    {"preferred", "unpreferred", "codon preference", "synonymous", "Mann-Whitney", "outgroup"}}};

// Belongs to code 1031 by the same rule: 10000 + 31.
[[maybe_unused]] const ui::HelpTopic help_mutational{{
    10031, "Mutational Process. Provisional",
    "Choose the region, the intraspecific data and its outgroups, the design and the positions, then press OK.\r\n"
    "\r\n"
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
    {"mutational", "mutational matrix", "transition", "transversion", "equilibrium", "outgroup"}}};

// Must run before the dialog is requested by name. The lambda fetches the form when called, not at
// registration, and shows it modally.
void InstallPreferredForms() {
  RegisterDialog(UnPrefPrefOptions::kName, [] { ui::The<UnPrefPrefOptions>().Show(ui::Modal); });
}

}  // namespace velmo
