/*
 * Runs the options dialog for analyses that compare two sequence sets. The constructor places the
 * controls and wires their handlers; Load then fills the two set lists and arranges the window for
 * the current AnalysisCode. The arrangement comes from ArrangeTwoSetDialog as plain data, which
 * the form copies into captions, visibility and geometry. At OK the controls are copied into a
 * TwoSetDialogChoice for TwoSetOk, and the run code reaches back to the form through
 * two_set_dialog_hooks. The lists must be filled before the arrangement selects entries in them.
 * Help topics for two-set analyses are registered here too.
 */
#include "dialogs/forms/form11b.hpp"

#include <algorithm>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "dialogs/two_set_run.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"
#include "platform/ui/help.hpp"
#include "data/sequence_sets.hpp"
#include "shell/dialog_table.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

namespace {

void WholeNumberKey(int& key) {
  DiscardRefusedKey(key, NumberBoxKeyAccepted);
}

// Geometry in twips: the region frame across the top, the data sets and the sliding window side
// by side under it, the options frame across under them, the buttons at the bottom right.
constexpr int kWidth = 8100;
// Width inside the margins: 8100 - 360 = 7740. The sets frame (4000), one gap (120) and the window
// frame (3620) fill it exactly.
constexpr int kInner = kWidth - 360;
constexpr int kGap = 120;
constexpr int kSetsWidth = 4000;
constexpr int kSetsHeight = 2050;
constexpr int kColumn = kInner / 2;

}  // namespace

// Only what does not depend on the analysis is settled here. Controls that some codes do without
// start hidden, and the height of 6000 is provisional because ArrangeGeometry sets the real one.
Form11b::Form11b() : Form(kName, "Options", kWidth, 6000) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  // The order fixes the option numbers: position i is option i + 1 in the layout's selected field
  // and in the record built by Choice, and it also indexes kCode1016Arguments. Reordering the
  // array would change what each button stands for.
  options_ = {&Option3D1, &Option3D2, &Option3d3, &option3d4, &Option3d5, &Option3d6};

  const int row_label = 360, row_box = 300;
  Label1.Move(150, row_label, 2250, 255);
  Label1bis.Move(3600, row_label, 500, 255);
  Label2.Move(150, row_label + 400, 2250, 255);
  Label2bis.Move(3600, row_label + 400, 500, 255);
  // Elements 1 and 2 of the two arrays are the bounds of region 1 and region 2. They must be added
  // before any later use of Text1(i) or Text2(i).
  for (int i = 1; i <= 2; ++i) {
    ui::TextBox& from = Text1.Add(i, &Frame1);
    from.Move(2450, row_box + (i - 1) * 400, 1000, 315);
    ui::TextBox& to = Text2.Add(i, &Frame1);
    to.Move(4150, row_box + (i - 1) * 400, 1000, 315);
    for (ui::TextBox* box : {&from, &to}) box->SetMaxLength(7);
  }

  Label4.Move(150, 300, kSetsWidth - 300, 255);
  Combo1.Move(150, 570, kSetsWidth - 300, 315);
  SSCheck1.Move(150, 1000, kSetsWidth - 300, 255);
  // The box starts checked and FillPopulationCombos enables Combo2. The click handler below
  // toggles Combo2 instead of copying the box's value, so the two have to start in step.
  SSCheck1.SetValue(1);
  SSCheck1.SetVisible(false);
  // Label5 and SSCheck1 occupy the same place; the arrangement shows one or the other.
  Label5.Move(150, 1000, kSetsWidth - 300, 255);
  Combo2.Move(150, 1270, kSetsWidth - 300, 315);
  // The elements of Label7 belong to different frames: 0 is the outgroup note, 1 the units, 2 the
  // note under Check3D1 and 3 the gap note.
  ui::Label& outgroup = Label7.Add(0, &Frame2);
  outgroup.Move(150, 1680, kSetsWidth - 300, 255);
  outgroup.SetCaption("Outgroup: First sequence");
  outgroup.SetVisible(false);

  const int window_width = kInner - kSetsWidth - kGap;
  Check3D2.Move(150, 280, 1500, 255);
  Label6.Move(150, 650, 1500, 255);
  Text3.Move(1700, 600, 800, 315);
  Label6bis.Move(2600, 650, 700, 255);
  Label3.Move(150, 1030, 1500, 255);
  Text4.Move(1700, 980, 800, 315);
  Label3bis.Move(2600, 1030, 700, 255);
  ui::Label& gaps = Label7.Add(3, &Frame3);
  gaps.Move(150, 1380, window_width - 300, 285);
  gaps.SetBorder(true);
  ui::Label& units = Label7.Add(1, &Frame3);
  units.Move(150, 1720, window_width - 300, 255);
  units.SetCaption("Units: Silent sites");
  units.SetVisible(false);
  Frame3.SetVisible(false);
  Text3.SetMaxLength(6);
  Text4.SetMaxLength(6);

  // Three rows to a column: index 4 falls in column 1, row 1, so its left is 150 + 3870 = 4020 and
  // its top 300 + 340 = 640.
  for (int i = 0; i < kTwoSetOptions; ++i)
    options_[static_cast<std::size_t>(i)]->Move(150 + (i / 3) * kColumn, 300 + (i % 3) * 340, kColumn - 300, 255);
  for (int i = 2; i < kTwoSetOptions; ++i) options_[static_cast<std::size_t>(i)]->SetVisible(false);
  // Check3D1 takes the spot of the first option button and its note nearly that of the second, so
  // an arrangement has room for one kind or the other.
  Check3D1.Move(150, 300, kColumn - 150, 255);
  Check3D1.SetVisible(false);
  ui::Label& jc = Label7.Add(2, &Frame4);
  jc.Move(450, 620, kColumn - 450, 255);
  jc.SetVisible(false);
  Frame4.SetVisible(false);

  for (ui::TextBox* box : {&Text1(1), &Text1(2), &Text2(1), &Text2(2), &Text3, &Text4}) {
    box->SetAlignment(ui::Align::Right);
    box->KeyPress = WholeNumberKey;
    ui::SelectOnFocus(*box);
  }

  Command2.SetDefault(true);
  Command1.SetCancel(true);
  Command2.Click = [this] { Ok(); };
  Command1.Click = [] { TwoSetCancel(); };

  Check3D2.Click = [this] {
    const bool on = Check3D2.Value() == 1;
    Text3.SetEnabled(on);
    Text4.SetEnabled(on);
  };
  // laying_out_ holds back only the relabelling, not the toggle. That is why
  // ConfigureAnalysisOptionsDialog sets Combo2 explicitly after it clears this box.
  SSCheck1.Click = [this] {
    Combo2.SetEnabled(!Combo2.Enabled());
    if (!laying_out_ && AnalysisCode == 1016) NombreComboLabelsOp16();
  };
  Combo1.Click = [this] {
    if (AnalysisCode == 1016) NombreComboLabelsOp16();
  };
  for (int i = 0; i < kTwoSetOptions; ++i) {
    // The Value test lets only the button that holds the selection write the units and gap
    // captions; a click reported by a button being cleared would otherwise overwrite them.
    options_[static_cast<std::size_t>(i)]->Click = [this, i] {
      if (AnalysisCode == 1016 && options_[static_cast<std::size_t>(i)]->Value())
        NombreLabels_Op16(kCode1016Arguments[static_cast<std::size_t>(i)]);
    };
  }
}

// The entries must be in the combos before ConfigureAnalysisOptionsDialog picks the default sets
// by index. The rejection and failure flags are cleared so that the outcome of an earlier run does
// not carry over.
void Form11b::Load() {
  AnalysisOptionA = 0;
  FillPopulationCombos();
  ConfigureAnalysisOptionsDialog();
  InputRejected = 0;
  AnalysisFailed = 0;
  // Code 1016 gives 10000 + 16 = 10016, the number of its topic in the table below.
  help_context = 10000 + AnalysisCode % 1000;
  // The hooks capture this form, so the run code can lay it out again, hide it or unload it
  // without knowing its type. Each Load assigns them anew.
  two_set_dialog_hooks.relayout = [this] { ConfigureAnalysisOptionsDialog(); };
  two_set_dialog_hooks.hide = [this] { Hide(); };
  two_set_dialog_hooks.unload = [this] { Unload(); };
  CentreOnMainWindow();
  Text2(1).SetToolTip(AnalysisCode == 1009 ? std::string() : "Last nt. = " + CStr(NumSites));
}

void Form11b::Activate() { Text1(1).SetFocus(); }

// Both lists get the same entries in the same order, so an index means the same set in either
// combo. Clearing first keeps a repeated call from appending duplicates.
void Form11b::FillPopulationCombos() {
  Combo1.Clear();
  Combo2.Clear();
  for (const std::string& entry : TwoSetEntries()) {
    Combo1.AddItem(entry);
    Combo2.AddItem(entry);
  }
  Combo2.SetEnabled(true);
  if (AnalysisCode == 1016) NombreComboLabelsOp16();
}

void Form11b::NombreComboLabelsOp16() {
  const int i = Combo1.ListIndex();
  const std::string entry = i >= 0 ? Combo1.List(i) : std::string();
  // A single-sequence entry is told by its ending, and the space matters: an ending of "= 1)"
  // matches, "= 11)" does not. With nothing selected the entry is empty, and the size test keeps
  // the subtraction from wrapping round and compare from throwing.
  const bool one = entry.size() >= 3 && entry.compare(entry.size() - 3, 3, " 1)") == 0;
  const Code1016Labels l = RelabelCode1016(SSCheck1.Value() == 1, one);
  Option3d6.SetCaption(l.ratios_option);
  Label4.SetCaption(l.label4);
  SSCheck1.SetCaption(l.set_check);
}

// The argument is a value taken from kCode1016Arguments, not the index of the option button;
// callers translate first.
void Form11b::NombreLabels_Op16(int argument) {
  const Code1016Units u = UnitsOfCode1016(argument);
  Label7(1).SetCaption(u.units);
  Label7(3).SetCaption(u.gap_note);
}

// Runs at Load and again through the relayout hook, so it cannot assume that the controls still
// hold their initial state. The relabelling for code 1016 waits until laying_out_ is down and the
// set choices are settled.
void Form11b::ConfigureAnalysisOptionsDialog() {
  laying_out_ = true;
  const std::int16_t code = AnalysisCode;
  Label7(3).SetCaption(WindowGapLabel());
  std::int32_t from = 0;
  // The last site is the return value and the first is written into from, so the call has to come
  // before from is read.
  const std::int32_t to = GetSelectedRegionBounds(from);
  Text1(1).SetText(CStr(from));
  Text2(1).SetText(CStr(to));
  Check3D2.SetValue(0);
  Text3.SetEnabled(false);
  Text4.SetEnabled(false);
  AnalysisNumSites = NumSites;
  const TwoSetDefaultChoice sets = DefaultTwoSetChoice();
  Combo1.SetListIndex(sets.set1);
  Combo2.SetListIndex(sets.set2);

  const TwoSetArrangement a = ArrangeTwoSetDialog(code);
  SetCaption(a.caption);
  Label4.SetCaption(a.label4);
  Label5.SetCaption(a.label5);
  Label5.SetVisible(!a.set_check);
  SSCheck1.SetVisible(a.set_check);
  // Code 1016 gets this caption from NombreComboLabelsOp16 instead, because there it depends on
  // the chosen set.
  if (code == 1017) SSCheck1.SetCaption(a.set_check_caption);
  Label7(0).SetVisible(a.outgroup_label);
  Frame1.SetCaption(a.region_caption);
  Label1.SetCaption(a.label1);
  Label1bis.SetCaption(a.label1bis);
  for (ui::Control* c : std::initializer_list<ui::Control*>{&Label2, &Text1(2), &Label2bis, &Text2(2)})
    c->SetVisible(a.two_regions);
  // The two halves replace the selected bounds written above, so that both regions start out
  // filled.
  if (a.two_regions) {
    const HkaHalves h = HkaHalvesOf(AnalysisNumSites);
    Text1(1).SetText(CStr(h.from1));
    Text2(1).SetText(CStr(h.to1));
    Text1(2).SetText(CStr(h.from2));
    Text2(2).SetText(CStr(h.to2));
  }
  // Without a window the frame is hidden while Check3D2 is still 0 from above, so Choice reports
  // no sliding window.
  Frame3.SetVisible(a.window);
  Label7(1).SetVisible(a.units_label);
  if (a.window) {
    Check3D2.SetValue(0);
    const WindowDefaults w = TwoSetWindowDefaults(code, AnalysisNumSites);
    Text3.SetText(CStr(w.length));
    Text4.SetText(CStr(w.step));
  }
  Frame4.SetVisible(a.options);
  Frame4.SetCaption(a.options_caption);
  for (std::size_t i = 0; i < options_.size(); ++i) {
    ui::OptionButton& o = *options_[i];
    o.SetValue(false);
    o.SetCaption(a.option_captions[i]);
    o.SetVisible(a.option_visible[i]);
    o.SetEnabled(a.option_enabled[i]);
  }
  Check3D1.SetVisible(a.variances);
  Check3D1.SetCaption(a.variances_caption);
  Check3D1.SetValue(0);
  Label7(2).SetVisible(a.variances);
  Label7(2).SetCaption(a.variances_note);
  // Here the second set is locked off. Combo2 is disabled after the box is cleared, because a
  // click raised by the clearing would toggle it. Choice then passes Set2Enabled as false.
  if ((code == 1016 || code == 1017) && SequenceSets.Upper() == 1) {
    SSCheck1.SetValue(0);
    SSCheck1.SetEnabled(false);
    Combo2.SetEnabled(false);
  }
  laying_out_ = false;
  if (code == 1016) NombreComboLabelsOp16();
  // selected counts from 1, and a value below 1 means no default: 4 selects options_[3].
  if (a.selected >= 1) options_[static_cast<std::size_t>(a.selected - 1)]->SetValue(true);
  // Set directly, so the captions are right whether or not selecting the button raised its click.
  if (code == 1016 && a.selected >= 1) NombreLabels_Op16(kCode1016Arguments[static_cast<std::size_t>(a.selected - 1)]);
  ArrangeGeometry(a);
}

// Stacks the frames downwards, with top as the next free position. With one region, a window and
// three option rows: Frame1 ends at 900, the sets begin at 1020, the options at 3190 with height
// 1470, top becomes 4780, the buttons stand at 4840 and the form is 5815 high.
void Form11b::ArrangeGeometry(const TwoSetArrangement& a) {
  int top = kGap;
  Frame1.Move(kGap, top, kInner, a.two_regions ? 1150 : 780);
  top += Frame1.Height() + kGap;
  Frame2.Move(kGap, top, a.window ? kSetsWidth : kInner, kSetsHeight);
  Frame3.Move(kGap + kSetsWidth + kGap, top, kInner - kSetsWidth - kGap, kSetsHeight);
  for (ui::ComboBox* c : {&Combo1, &Combo2}) c->SetWidth(a.window ? kSetsWidth - 300 : kColumn);
  top += kSetsHeight + kGap;
  if (a.options) {
    // The height follows the lowest visible row, not the number of buttons: with only indexes 0
    // and 4 visible, rows is 2.
    int rows = 0;
    for (std::size_t i = 0; i < options_.size(); ++i)
      if (a.option_visible[i]) rows = std::max(rows, static_cast<int>(i % 3) + 1);
    if (a.variances) rows = 2;
    Frame4.Move(kGap, top, kInner, 300 + rows * 340 + 150);
    top += Frame4.Height() + kGap;
  }
  Command1.Move(kWidth - 2900, top + 60, 1200, 375);
  Command2.Move(kWidth - 1580, top + 60, 1200, 375);
  SetHeight(top + 60 + 375 + 600);
}

// Box contents go out as text, unconverted and unchecked, so whoever reads the record has to judge
// the numbers. Values of hidden controls are included too.
TwoSetDialogChoice Form11b::Choice() const {
  TwoSetDialogChoice c;
  c.Set1 = static_cast<std::int16_t>(Combo1.ListIndex());
  c.Set2 = static_cast<std::int16_t>(Combo2.ListIndex());
  c.Set2Enabled = Combo2.Enabled();
  c.From1 = Text1(1).Text();
  c.To1 = Text2(1).Text();
  c.From2 = Text1(2).Text();
  c.To2 = Text2(2).Text();
  c.WindowLength = Text3.Text();
  c.StepSize = Text4.Text();
  c.SlidingWindow = Check3D2.Value() == 1 ? 1 : 0;
  c.Variances = Check3D1.Value() == 1 ? 1 : 0;
  // With no button selected, Option keeps the value the record starts with.
  for (std::size_t i = 0; i < options_.size(); ++i)
    if (options_[i]->Value()) c.Option = static_cast<std::int16_t>(i + 1);
  c.UnitsCaption = Label7(1).Caption();
  return c;
}

// The form does not close itself here; hiding and unloading are left to the run code through the
// hooks.
void Form11b::Ok() { TwoSetOk(Choice()); }

VELMO_REGISTER_FORM(Form11b);

// The lambda runs during static initialisation, so the topics exist before any dialog opens. The
// constant is there only to trigger it. Each number must equal 10000 plus the last three digits of
// the analysis code, or Load points to a topic that is not there.
[[maybe_unused]] const bool help_two_set_topics = [] {
  const ui::HelpTopicText topics[] = {
    {10003, "DNA Divergence Between Populations",
     "Choose the two populations (sequence sets) and the region, then press OK.\r\n"
     "The report gives, for each population, its polymorphic sites, mutations, k and Pi; the same for the\r\n"
     "pooled data; the fixed differences, the mutations private to each population and the shared ones;\r\n"
     "and the average number of differences, Dxy and Da between the populations.\r\n"
     "Options: Pi, Dxy and Da with the Jukes and Cantor correction and their standard deviations.\r\n"
     "Sliding window: Pi(1), Pi(2), Dxy and Da for each window go to the table and to the graph data.",
     {"divergence", "Dxy", "Da", "populations", "Jukes", "sliding window"}},
    {10006, "Gene Conversion",
     "Choose the two populations (sequence sets) and the region, and optionally a sliding window, then press OK.\r\n"
     "One population needs at least three included sequences and the other at least five.\r\n"
     "The report gives the region and its sites without alignment gaps, the two populations and their sizes,\r\n"
     "and every gene conversion tract found: the sequence and its population, the first and last converted\r\n"
     "sites, and the nucleotide distance without gaps. It ends with Psi, the average number of informative\r\n"
     "nucleotide sites per site, and the number of sites with information.\r\n"
     "Without a sliding window the table lists every site with information and its weight (Site, Psi).\r\n"
     "With a sliding window the table gives Psi for each window with its midpoint (Window, Midpoint, Psi),\r\n"
     "and the same values go to the graph data.",
     {"gene conversion", "Psi", "tracts", "populations", "sliding window"}},
    {10012, "Fu and Li's Tests with an Outgroup",
     "Choose the intraspecific data and the outgroup (its first sequence), the region and the sites used.",
     {"Fu and Li", "outgroup"}},
    {10014, "McDonald and Kreitman Test",
     "Choose the intraspecific data (species 1), the data of the second species, the region, and where the silent\r\n"
     "substitutions come from, then press OK.\r\n"
     "Substitutions in Coding Regions: the synonymous row of the table counts the synonymous changes of the\r\n"
     "coding regions only. In Coding and Noncoding Regions: it also counts every change at the noncoding sites\r\n"
     "(the silent row).\r\n"
     "The table crosses fixed differences between the species and polymorphic changes within them against\r\n"
     "synonymous (or silent) and nonsynonymous changes. The report gives the Neutrality Index,\r\n"
     "NI = (Pn x Ds) / (Dn x Ps), Fisher's exact test (two tailed) and the G test of independence, plain and\r\n"
     "with Williams' and Yates' corrections; a margin of 0 leaves the table without tests, a cell of 0 without\r\n"
     "the G tests.\r\n"
     "Conservative criteria. Codons with a gap or missing data in either species are not analysed. Where two\r\n"
     "codons of one species differ at two positions, the order of the two changes is taken from the codons of\r\n"
     "the other species when exactly one of the two intermediate codons occurs there. Two codons of the same\r\n"
     "amino acid count only synonymous changes. Three codons whose tree can be drawn two ways take the tree\r\n"
     "with more synonymous changes, and the first tree on a tie. Four codons forming a square under a nuclear\r\n"
     "code take each position's class from the square's sides. Other codons with several varying positions\r\n"
     "are complex: they are listed and not counted. Where pathways still disagree the sites are listed under\r\n"
     "\"Some codons with multiple evolutionary paths were detected.\"",
     {"McDonald", "Kreitman", "neutrality index", "Fisher", "G test", "silent", "complex codons"}},
    {10016, "Polymorphism and Divergence",
     "Choose the intraspecific data and, optionally, the interspecific data, the region, the sites considered and\r\n"
     "optionally a sliding window.",
     {"polymorphism", "divergence"}},
    {10017, "Polymorphism and Divergence in Functional Regions",
     "Choose the intraspecific data and, optionally, the interspecific data and the region.",
     {"functional regions"}},
    {10018, "VOV Aveziz", "Choose the intraspecific data, the outgroup, the region and the substitutions considered.",
     {"VOV Aveziz"}},
  };
  for (const ui::HelpTopicText& t : topics) ui::RegisterHelpTopic(t);
  return true;
}();

// ui::The<Form11b>() stands inside the lambda, so registering does not touch the form; that
// happens when the opener runs.
void RegisterTwoSetDialog() {
  RegisterDialog("Form11b", [] { ui::The<Form11b>().Show(ui::Modal); });
}

}  // namespace velmo
