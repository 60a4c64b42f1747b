/*
 * Runs the options dialog for analyses of a single data set. Load fills the data set list and
 * calls LayoutAnalysisOptions, which writes the defaults and then shows, captions and places the
 * groups that ArrangeSingleSetDialog names for the current AnalysisCode. While laying_out_ is set,
 * the click handlers ignore the changes the layout makes itself. Ok copies the controls into a
 * SingleSetDialogChoice for SingleSetOk, and the run code can show, rearrange, refill or unload
 * the form through single_set_dialog_hooks. The help topics of the single-set analyses and the
 * openers of Form9 and Form17 are registered here as well.
 */
#include "dialogs/forms/form9.hpp"

#include <exception>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dialogs/forms/form17.hpp"
#include "dialogs/single_set_run.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"
#include "platform/ui/help.hpp"
#include "shell/dialog_table.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

namespace {

// Whole-number boxes take the keys of number boxes, the parameter boxes those of decimal boxes.
void WholeNumberKey(int& key) {
  DiscardRefusedKey(key, NumberBoxKeyAccepted);
}
void FilterRealKey(int& key) {
  DiscardRefusedKey(key, DecimalBoxKeyAccepted);
}

constexpr int kWide = 7300;
constexpr int kNarrow = 3700;
// The region frame ends at 120 + 3300 = 3420, which leaves 180 between the two groups.
constexpr int kRight = 3600;  // left edge of a group beside the region frame
constexpr int kTop = 700;      // top of the region frame and of a group beside it
// The region frame ends at 700 + 1200 = 1900, which leaves 150 above the lower group.
constexpr int kBelow = 2050;   // top of a group under the region frame

}  // namespace

// Builds the controls that the analyses draw on. Several groups are given the same place under the
// region frame; LayoutAnalysisOptions later decides which are visible and moves them.
Form9::Form9() : Form(kName, "Options", kWide, 4700) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  Label1.Move(240, 260, 900, 255);
  Combo1.Move(1200, 200, 3800, 315);
  Frame1.Move(120, kTop, 3300, 1200);
  Label2.Move(150, 400, 1100, 255);
  Text1.Move(1350, 350, 1000, 315);
  Label3.Move(150, 800, 1100, 255);
  Text2.Move(1350, 750, 1000, 315);
  Frame2.Move(kRight, kTop, 3500, 1950);
  Check3D2.Move(150, 300, 1500, 255);
  Label4.Move(150, 700, 1400, 255);
  Text3.Move(1600, 650, 800, 315);
  Label5.Move(2500, 700, 600, 255);
  Label10.Move(150, 1100, 1400, 255);
  Text4.Move(1600, 1050, 800, 315);
  Label11.Move(2500, 1100, 600, 255);
  Frame3.Move(120, kBelow, 3300, 1500);
  Check3D1.Move(150, 300, 3000, 255);
  Check1JC.Move(150, 650, 3000, 255);
  Check3D3.Move(150, 1000, 3000, 255);
  // Label6 and Text6 share a row with Check1JC. The captions in the arrangement decide which of
  // them is visible.
  Label6.Move(150, 700, 1500, 255);
  Text6.Move(1700, 650, 800, 315);
  Frame3D4.Move(120, kBelow, 3300, 1500);
  Option3D1.Move(150, 300, 3000, 255);
  Option3D2.Move(150, 650, 3000, 255);
  // The parameter group sits inside the choice frame and ends at 1000 + 1300 = 2300, so that frame
  // needs extra height when the group is shown.
  SSFrame1.Move(150, 1000, 3100, 1300);
  SSFrame2.Move(120, kBelow, 3300, 1500);
  SSOption1.Move(150, 300, 3000, 255);
  Label8.Move(450, 560, 2600, 255);
  SSOption2.Move(150, 850, 3000, 255);
  Label9.Move(450, 1110, 2600, 255);
  // Elements 0 to 2 pair a label with its box: Theta initial, Theta final, and Tau or the time, as
  // the write_parameters hook and Ok also assume. The last box ends at 900 + 315 = 1215, inside
  // the 1300 of its frame.
  for (int i = 0; i <= 2; ++i) {
    ui::Label& l = Label7.Add(i, &SSFrame1);
    l.Move(150, 250 + i * 350, 1500, 255);
    ui::TextBox& t = Text5.Add(i, &SSFrame1);
    t.Move(1700, 200 + i * 350, 900, 315);
    t.SetMaxLength(7);
    t.SetAlignment(ui::Align::Right);
    ui::SelectOnFocus(t);
  }
  // Element 3 of Label7 is not a parameter label but the gap note in the sliding window frame, so
  // loops over the parameters stop at 2.
  ui::Label& gaps = Label7.Add(3, &Frame2);
  gaps.Move(150, 1500, 3150, 285);
  gaps.SetBorder(true);
  Command1.Move(kWide - 2800, 4000, 1200, 375);
  Command2.Move(kWide - 1500, 4000, 1200, 375);

  for (ui::TextBox* box : {&Text1, &Text2, &Text3, &Text4}) {
    box->SetAlignment(ui::Align::Right);
    box->KeyPress = WholeNumberKey;
    ui::SelectOnFocus(*box);
  }
  Text1.SetMaxLength(7);
  Text2.SetMaxLength(7);
  Text3.SetMaxLength(6);
  Text4.SetMaxLength(6);
  // One handler serves the whole array. The index is ignored because the three boxes accept the
  // same keys.
  Text5.OnKeyPress([](int, int& key) { FilterRealKey(key); });
  Text6.SetMaxLength(6);
  Text6.SetAlignment(ui::Align::Right);
  Text6.KeyPress = FilterRealKey;
  ui::SelectOnFocus(Text6);

  Command2.SetDefault(true);
  Command1.SetCancel(true);
  // Ok does not unload the form; closing or showing it again is up to the run code through the
  // hooks.
  Command2.Click = [this] { Ok(); };
  Command1.Click = [] { SingleSetCancel(); };

  // The check boxes of DNA Polymorphism exclude each other as the layout model says.
  Check3D1.Click = [this] {
    if (laying_out_ || AnalysisCode != 2) return;
    checks_.ClickVariance(Check3D1.Value() == 1);
    ApplyChecks();
  };
  // As with the other two option boxes, the click goes to checks_, which works out what may stay
  // enabled, and ApplyChecks carries the result to the controls. Codes other than 2 reuse these
  // boxes with captions of their own, so the exclusions must not apply there.
  Check1JC.Click = [this] {
    if (laying_out_ || AnalysisCode != 2) return;
    checks_.ClickJukesCantor(Check1JC.Value() == 1);
    ApplyChecks();
  };
  Check3D3.Click = [this] {
    if (laying_out_ || AnalysisCode != 2) return;
    checks_.ClickMissing(Check3D3.Value() == 1);
    ApplyChecks();
  };
  // No test for code 2 here: the length and step boxes have to follow this box in every analysis
  // that shows the window group.
  Check3D2.Click = [this] {
    if (laying_out_) return;
    checks_.ClickWindow(Check3D2.Value() == 1);
    ApplyChecks();
  };
  // Covers a click that selects the button and one that clears it: mode 1 when it is now on,
  // otherwise 2. The handler of Option3D2 mirrors this.
  Option3D1.Click = [this] {
    if (laying_out_) return;
    EnableModelParameters(Option3D1.Value() ? 1 : 2);
    FollowSpectrumLabel();
  };
  Option3D2.Click = [this] {
    if (laying_out_) return;
    EnableModelParameters(Option3D2.Value() ? 2 : 1);
    FollowSpectrumLabel();
  };
  // Shared by both analysis buttons. Each switch writes the proposed parameters of the analysis
  // now selected, which replaces what was typed in the three boxes.
  const auto analysis_click = [this] {
    if (laying_out_) return;
    if (SSOption1.Value())
      ShowPairwiseParameters();
    else
      ShowSegregatingParameters();
    FollowSpectrumLabel();
  };
  SSOption1.Click = analysis_click;
  SSOption2.Click = analysis_click;
}

// Data set and analysis are reset here and not in LayoutAnalysisOptions, so a relayout through the
// hook keeps what the user chose for both, while a fresh Load starts from the first entry and
// pairwise differences.
void Form9::Load() {
  try {
    InputRejected = 0;
    AnalysisFailed = 0;
    RunOutcome = 0;
    SetCaption(AnalysisTitles(AnalysisCode) + ". Options");
    SSOption1.SetValue(true);
    FillOptionsDataSetCombo();
    LayoutAnalysisOptions();
    // Code 2 gives 10002, the number of its topic below.
    help_context = 10000 + AnalysisCode;
    // The hooks capture this form and are assigned at each Load. They let the run code drive the
    // dialog without including its header.
    single_set_dialog_hooks.show_again = [this] { Show(ui::Modal); };
    single_set_dialog_hooks.relayout = [this] { LayoutAnalysisOptions(); };
    single_set_dialog_hooks.unload = [this] { Unload(); };
    // Puts the parameter texts held in Form9Choice back into the boxes, in the same element order
    // in which Ok reads them.
    single_set_dialog_hooks.write_parameters = [this] {
      Text5(0).SetText(Form9Choice.ThetaInitial);
      Text5(1).SetText(Form9Choice.ThetaFinal);
      Text5(2).SetText(Form9Choice.Tau);
      Text6.SetText(Form9Choice.GcPercentage);
    };
  } catch (const std::exception&) {
    // A standard exception during the setup ends in this message and goes no further; the form is
    // still centred afterwards.
    MsgBox(std::string("Unexpected Error in Dialogue Box 9") + kCr, MsgButtons::OK, MsgIcon::Exclamation);
  }
  CentreOnMainWindow();
}

void Form9::Activate() { Text1.SetFocus(); }

// Selecting entry 0 at once means that Ok reads a valid index even if the user never opens the
// list.
void Form9::FillOptionsDataSetCombo() {
  Combo1.Clear();
  for (const std::string& entry : OptionsDataSetEntries()) Combo1.AddItem(entry);
  Combo1.SetListIndex(0);
}

// Mode 1 is the constant size model, which takes no parameters, and mode 2 is growth-decline,
// which needs all three. Any other value changes nothing. The labels and boxes are switched along
// with their frame.
void Form9::EnableModelParameters(int mode) {
  if (mode != 1 && mode != 2) return;
  const bool on = mode == 2;
  SSFrame1.SetEnabled(on);
  for (int i = 0; i <= 2; ++i) {
    Label7(i).SetEnabled(on);
    Text5(i).SetEnabled(on);
  }
}

// Proposes parameters for the mismatch analysis: the estimates left by an earlier run when there
// are some, otherwise fixed starting values.
void Form9::ShowPairwiseParameters() {
  Label7(2).SetCaption("Tau = 2ut");
  // Both estimates must be 0 for the fixed values 2, 200 and 5 to be used. With an initial theta
  // of 0 and a Tau of 3, for example, the estimates are shown, the 0 included.
  if (EstimatedThetaInitial == 0 && EstimatedTau == 0) {
    Text5(0).SetText("2");
    Text5(1).SetText("200");
    Text5(2).SetText("5");
  } else {
    Text5(0).SetText(CStr(EstimatedThetaInitial));
    Text5(1).SetText(CStr(EstimatedThetaFinal));
    Text5(2).SetText(CStr(EstimatedTau));
  }
}

// The third box changes meaning here, from Tau to a time in N units, so its caption and value have
// to change together. The proposals are fixed and ignore the estimates.
void Form9::ShowSegregatingParameters() {
  Label7(2).SetCaption("Time in N units");
  Text5(0).SetText("0");
  Text5(1).SetText("1");
  Text5(2).SetText("0.6");
}

// Label9 names the frequency spectrum, which does not describe the result of segregating sites
// under growth-decline. It is hidden for that one combination and visible in the other three;
// codes other than 15 leave it alone.
void Form9::FollowSpectrumLabel() {
  if (AnalysisCode != 15) return;
  Label9.SetVisible(!(Option3D2.Value() && SSOption2.Value()));
}

// Copies the enabled states from checks_ to the controls. The check marks themselves are not
// touched, so the values Ok reads stay as they were clicked.
void Form9::ApplyChecks() {
  Check3D1.SetEnabled(checks_.variance_enabled);
  Check1JC.SetEnabled(checks_.jukes_cantor_enabled);
  Check3D3.SetEnabled(checks_.missing_enabled);
  Frame3.SetEnabled(checks_.options_frame_enabled);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Text3, &Text4, &Label4, &Label5, &Label10, &Label11})
    c->SetEnabled(checks_.window_boxes_enabled);
}

// Called by Load and by the relayout hook. It first writes defaults common to all codes, then
// applies the arrangement of the current one, and finally sets the size and the buttons. Typed
// bounds, window values and check marks are lost in a relayout.
void Form9::LayoutAnalysisOptions() {
  laying_out_ = true;
  std::int32_t from = 0;
  const std::int32_t to = GetSelectedRegionBounds(from);
  Text1.SetText(CStr(from));
  Text2.SetText(CStr(to));
  AnalysisNumSites = NumSites;
  // The window defaults are derived from the length of the whole alignment, not from the region
  // selected above.
  const WindowDefaults window = WindowDefaultsFor(NumSites);
  Text3.SetText(CStr(window.length));
  Text4.SetText(CStr(window.step));
  Label7(3).SetCaption(WindowGapLabel());
  // The handlers are silent now, so clearing the boxes does not reach checks_. The model is
  // therefore replaced by a fresh one below and applied to the controls, or the enabled states
  // could contradict the cleared boxes.
  for (ui::CheckBox* c : {&Check3D2, &Check1JC, &Check3D3, &Check3D1}) c->SetValue(0);
  Option3D1.SetValue(true);
  checks_ = Code2Checks{};
  ApplyChecks();
  // Comes after ApplyChecks on purpose: it overrides the frame state just copied from the model,
  // so the options group starts out enabled.
  Frame3.SetEnabled(true);

  const SingleSetArrangement a = ArrangeSingleSetDialog(AnalysisCode);
  // A hidden group only loses its visibility and keeps its old position. A group on the right is
  // 3500 wide at 3600, 700, and one below is 3300 wide at 120, 2050.
  const auto place = [](ui::Frame& f, Place p, int height) {
    f.SetVisible(p != Place::Hidden);
    if (p == Place::Right) f.Move(kRight, kTop, 3500, height);
    if (p == Place::Below) f.Move(120, kBelow, 3300, height);
  };
  Frame2.SetVisible(a.sliding_window);
  place(Frame3, a.options, 1500);
  Frame3.SetCaption(a.options_caption);
  const std::pair<ui::CheckBox*, const std::string*> checks[] = {
      {&Check3D1, &a.check1}, {&Check1JC, &a.check_jc}, {&Check3D3, &a.check3}};
  // An empty caption in the arrangement means that the analysis does not use the box. The box was
  // cleared above, so a hidden one reaches Ok as 0.
  for (const auto& [box, caption] : checks) {
    box->SetVisible(!caption->empty());
    box->SetCaption(*caption);
  }
  Label6.SetVisible(!a.gc_label.empty());
  Text6.SetVisible(!a.gc_label.empty());
  Label6.SetCaption(a.gc_label);
  Text6.SetText(a.gc_text);
  // Code 15 needs 2450 because the parameter group inside the frame ends at 2300; 1100 is enough
  // for the two option buttons, the lower of which ends at 905.
  place(Frame3D4, a.choice, AnalysisCode == 15 ? 2450 : 1100);
  Frame3D4.SetCaption(a.choice_caption);
  Option3D1.SetCaption(a.option1);
  Option3D2.SetCaption(a.option2);
  // Overrides the selection of Option3D1 made with the defaults above.
  if (a.option2_selected) Option3D2.SetValue(true);
  SSFrame1.SetVisible(AnalysisCode == 15);
  place(SSFrame2, a.analysis, 1500);
  SSFrame2.SetCaption(a.analysis_caption);
  if (AnalysisCode == 15) {
    Label8.SetCaption("(Mismatch Distribution)");
    Label9.SetCaption("(Frequency Spectrum)");
    Label7(0).SetCaption(a.parameter_labels[0]);
    Label7(1).SetCaption(a.parameter_labels[1]);
    // A relayout after a refusal keeps the analysis chosen and proposes its parameters again.
    if (SSOption2.Value()) {
      ShowSegregatingParameters();
    } else {
      SSOption1.SetValue(true);
      ShowPairwiseParameters();
    }
    // Option3D1 was selected while its handler was silent, so the state that goes with the
    // constant size model has to be applied by hand.
    EnableModelParameters(1);
    FollowSpectrumLabel();
  }
  // The narrow form has a single column: the list moves under its label, the region frame ends at
  // 2200 and the buttons follow at 2400.
  if (a.narrow) {
    SetWidth(kNarrow);
    Combo1.Move(240, 550, 3100, 315);
    Frame1.Move(120, 1000, 3300, 1200);
    Command1.Move(240, 2400, 1200, 375);
    Command2.Move(1800, 2400, 1200, 375);
    SetHeight(3400);
  } else {
    SetWidth(kWide);
    // Tall when a group stands below the region frame. Code 15 counts as tall in any case, since
    // its choice frame placed on the right ends at 700 + 2450 = 3150, past the short button row at
    // 2850.
    const bool tall = a.options == Place::Below || a.choice == Place::Below || a.analysis == Place::Below ||
                      AnalysisCode == 15;
    // A 1500 high group below ends at 3550, so its buttons go to 3800 and the form becomes 4700
    // high. Without one the window group ends at 2650, the buttons stand at 2850 and the height is
    // 3750.
    const int buttons = tall ? 3800 : 2850;
    Command1.Move(kWide - 2800, buttons, 1200, 375);
    Command2.Move(kWide - 1500, buttons, 1200, 375);
    SetHeight(buttons + 900);
  }
  Frame1.SetLeft(120);
  Frame3D4.SetLeft(a.choice == Place::Right ? kRight : 120);
  Text2.SetToolTip("Last nt. = " + CStr(NumSites));
  if (InternalMode == 6) {
    // The internal fragment search: the missing-data box starts it, the window-length box holds
    // its target number of haplotypes.
    Check3D3.SetCaption("Extras: N. SS contiguos");
    Text3.SetText("4");
  }
  // Must be reached on every path: while the flag is up, the check boxes and option buttons do not
  // react to the user. A return added above would have to lower it too.
  laying_out_ = false;
}

// Collects the state of all groups, whether or not the current analysis shows them. The numbers
// stay text and are not checked here, so the receiver has to validate the ones it uses.
void Form9::Ok() {
  SingleSetDialogChoice c;
  c.FromSite = Text1.Text();
  c.ToSite = Text2.Text();
  c.WindowLength = Text3.Text();
  c.StepSize = Text4.Text();
  c.DataSet = static_cast<std::int16_t>(Combo1.ListIndex());
  c.SlidingWindow = Check3D2.Value() == 1 ? 1 : 0;
  c.VarianceOfPi = Check3D1.Value() == 1 ? 1 : 0;
  c.JukesCantor = Check1JC.Value() == 1 ? 1 : 0;
  c.MissingData = Check3D3.Value() == 1 ? 1 : 0;
  c.FirstOption = Option3D1.Value() ? 1 : 0;
  c.CodingAndNoncoding = Option3D2.Value() ? 1 : 0;
  // 0 stands for the other analysis, segregating sites.
  c.PairwiseDifferences = SSOption1.Value() ? 1 : 0;
  c.ThetaInitial = Text5(0).Text();
  c.ThetaFinal = Text5(1).Text();
  c.Tau = Text5(2).Text();
  c.GcPercentage = Text6.Text();
  SingleSetOk(c);
}

VELMO_REGISTER_FORM(Form9);

// Each topic below is a constant whose constructor runs during static initialisation. Its number
// has to be 10000 plus the analysis code, because Load builds help_context that way; a new
// analysis needs a topic numbered by the same rule.
const ui::HelpTopic help_polymorphic_sites({10001, "Polymorphic Sites",
    "Choose the data set (all included sequences or one sequence set) and the region, then press OK.\r\n"
    "The report counts the sites with alignment gaps or missing data, the invariable sites and the\r\n"
    "variable sites, splits these into singleton and parsimony-informative sites with two, three and four\r\n"
    "nucleotides, gives the total number of mutations and lists the positions (up to 1000 variable sites).\r\n"
    "With coding regions assigned it adds the genetic code, the coding and noncoding stretches, the codons\r\n"
    "with gaps or complex paths and the synonymous and replacement changes with their sites.",
    {"polymorphic sites", "singleton", "parsimony informative", "mutations", "synonymous", "replacement"}});
const ui::HelpTopic help_codon_usage({10023, "Codon Usage Bias",
    "Choose the data set and the region, how codons and sites with alignment gaps are excluded (in the\r\n"
    "sequence that has them, or in all sequences), whether the scaled chi-square uses Yates' correction,\r\n"
    "and the G+C percentage of the expected codon usage (strictly between 0 and 100), then press OK.\r\n"
    "The table window lists each sequence with its effective number of codons (ENC), codon bias index\r\n"
    "(CBI), scaled chi-square (SChi2) and G+C contents (noncoding sites, second positions, synonymous\r\n"
    "third positions, coding sites, the whole region); n/a marks a value that cannot be computed. The\r\n"
    "report gives the averages, weighted by the codons of amino acids with more than one codon. The codon\r\n"
    "usage table shows the count and the relative synonymous codon usage of every codon of one sequence:\r\n"
    "click a sequence's \"CU Table\" cell to see its table.",
    {"codon usage", "ENC", "CBI", "scaled chi-square", "G+C content", "RSCU"}});
// The sentence about proposed values describes ShowPairwiseParameters, which shows the stored
// estimates once there are any. The text and that method have to change together.
const ui::HelpTopic help_size_changes({10015, "Population Size Changes",
    "Choose the data set and the region, the analysis (the pairwise number of differences, that is the\r\n"
    "mismatch distribution, or the segregating sites) and the model (constant size, or growth-decline with\r\n"
    "Theta initial, Theta final and Tau or the time in N generations), then press OK.\r\n"
    "The mismatch report gives k with its observed and expected variances, the raggedness r, the mean\r\n"
    "absolute error, R2 and the moment estimates of Theta initial and Tau, which the next growth-decline run\r\n"
    "proposes. The segregating-sites report gives the folded spectrum, or Sn(t) after the change. The table\r\n"
    "holds the observed and expected values, also as graph data.",
    {"mismatch", "population size", "expansion", "raggedness", "R2", "segregating sites", "Sn(t)"}});
const ui::HelpTopic help_intraspecific_overview({10024, "DNA Polymorphism Analysis",
    "Overview > Intraspecific Data. Choose the data set and the region, then press OK.\r\n"
    "One report gives S and Eta, the G+C content (at coding and noncoding positions when coding regions\r\n"
    "are assigned), the haplotypes and their diversity, Pi with its sampling variance, k and the thetas,\r\n"
    "Tajima's D, Fu and Li's D* and F*, Fu's Fs and Strobeck's S with their significance. Whether S or\r\n"
    "Eta is used follows the last choice made for Tajima's or Fu and Li's tests.",
    {"overview", "intraspecific", "G+C", "Tajima", "Fu and Li", "Fs", "Strobeck"}});
const ui::HelpTopic help_multi_domain({10033, "Multiblock Analysis. Provisional",
    "Overview > MultiDomain Analysis (a command the menus do not show). Choose the data set and the region,\r\n"
    "then press OK. The grid holds one row per character set (domain) of the data file with a site in the\r\n"
    "region, and a last row Total_included for the sites of all domains together: the data file, the data\r\n"
    "set, the domain, its first and last site in the region (\"-\" when it holds every site between them,\r\n"
    "\"..\" when not), n, the sites and the net sites (without gaps or missing data), S, Eta, the\r\n"
    "haplotypes, Hd and its variance, Pi, theta per site and per sequence, k, Tajima's D, Fu and Li's D*\r\n"
    "and F* with their significance marks, Fu's Fs and the G+C content at noncoding, coding and all sites.\r\n"
    "n.a. marks a value that cannot be computed (no polymorphism; Fs above 500 sequences), n.d. one that is\r\n"
    "not determined (the tests need four sequences; VarPi, SilMuts and NoSynMut are never computed). A\r\n"
    "character set without sites has no row. The text window gives S and Pi of the whole region; printing\r\n"
    "and saving add the grid as tab-separated lines. A file without character sets gets one set, Total,\r\n"
    "over every site; it stays defined, so a later export or Update NEXUS Data File writes it.",
    {"multi-domain", "domains", "character sets", "overview", "Tajima", "Fu and Li", "Fs", "G+C"}});
// The options described here are the check boxes whose mutual exclusions are kept in checks_ and
// apply to code 2 only.
const ui::HelpTopic help_dna_polymorphism({10002, "DNA Polymorphism",
    "Choose the data set (all included sequences or one sequence set) and the region, then press OK.\r\n"
    "The report gives the number of segregating sites S, the total number of mutations Eta, the number of\r\n"
    "haplotypes h and the haplotype diversity Hd with its variance, the nucleotide diversity Pi, and\r\n"
    "Watterson's and the finite-sites estimates of theta with the variances of theta and of k.\r\n"
    "Options: the sampling variance of Pi and Pi with the Jukes and Cantor correction (n.a. when no pair\r\n"
    "of sequences can be corrected).\r\n"
    "Sliding window: Pi, Theta and S for each window go to the table (Window, Midpoint, Pi, Theta, S) and\r\n"
    "to the graph data. The Data menu chooses whether sites with gaps count in the window length.",
    {"polymorphism", "haplotype", "nucleotide diversity", "theta", "sliding window", "Jukes"}});
const ui::HelpTopic help_tajima({10005, "Tajima's Test",
    "Choose the data set and the region, and whether the test uses the total number of mutations or the\r\n"
    "number of segregating sites, then press OK. At least four sequences are needed.\r\n"
    "The report gives k, Pi, theta and Tajima's D with its significance (critical values of Tajima 1989;\r\n"
    "not determined above 1200 sequences).\r\n"
    "Sliding window: D and its significance mark for each window go to the table (Window, Midpoint, D,\r\n"
    "Sign) and to the graph data.",
    {"Tajima", "neutrality", "D", "sliding window"}});
const ui::HelpTopic help_synonymous({10008, "Synonymous and NonSynonymous Substitutions",
    "Choose the data set and the region, and whether silent substitutions are counted in the coding regions\r\n"
    "only or in the coding and noncoding regions, then press OK.\r\n"
    "The report gives the codons analysed, the synonymous and nonsynonymous sites (Nei and Gojobori), Pi(s)\r\n"
    "and Pi(a) with their Jukes and Cantor values, Theta(s) and Theta(a) with their mutations, the Pi of\r\n"
    "silent sites, and the sites of every sequence. Changes between codons are counted along the\r\n"
    "evolutionary pathways that avoid stop codons. The table gives for every pair of sequences the\r\n"
    "differences, sites, Ks and Ka (n.a. when the Jukes and Cantor correction does not apply); above\r\n"
    "16290 pairs it can be written to a file.",
    {"synonymous", "nonsynonymous", "Ks", "Ka", "silent", "codon"}});

const ui::HelpTopic help_linkage({10004, "Linkage Disequilibrium",
    "Choose the data set and the region, all two-variant sites or only the parsimony-informative ones,\r\n"
    "and Fisher's exact test, the chi-square test, both or neither, then press OK.\r\n"
    "The report gives the number of sites and pairs analysed, the significant pairs with and without the\r\n"
    "Bonferroni procedure, ZnS, Za, ZZ, Wall's B and Q and the regression of |D|, |D'| and r^2 on the\r\n"
    "distance in kb. The table lists every pair of sites with its distance, D, D', R and the tests.\r\n"
    "Sites with three or four nucleotides and sites with gaps do not enter. More than 16290 pairs are\r\n"
    "written to a file of your choice, or left out.",
    {"linkage", "disequilibrium", "ZnS", "Wall", "Fisher", "chi-square", "Bonferroni"}});
const ui::HelpTopic help_recombination({10007, "Recombination",
    "Choose the data set and the region, then press OK.\r\n"
    "The report gives Hudson's (1987) estimate of the recombination parameter R per gene and between\r\n"
    "adjacent sites, and Hudson and Kaplan's (1985) minimum number of recombination events Rm, with the\r\n"
    "pairs of sites that show four gametic types and the intervals where recombination must have\r\n"
    "happened. Rm uses the sites with two nucleotides only.",
    {"recombination", "Rm", "Hudson", "four gametes"}});

// Form17 gets its opener here too, which is why its header is included. Both forms are shown
// modally, and ui::The is called when an opener runs, not at registration.
void RegisterPolymorphismDialogs() {
  RegisterDialog("Form9", [] { ui::The<Form9>().Show(ui::Modal); });
  RegisterDialog("Form17", [] { ui::The<Form17>().Show(ui::Modal); });
}

}  // namespace velmo
