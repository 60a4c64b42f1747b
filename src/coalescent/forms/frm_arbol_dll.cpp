/*
 * Lays out the two-tab coalescent dialog in the constructor, fills in defaults in Load, and turns
 * a press of Run into a simulation and its display. Run takes a CoalescentDialogBoxes snapshot of
 * the controls, has it checked, writes changed texts back, builds a request from it and puts the
 * results on the Output tab. The statistic chosen in Combo1 sets the captions and selected_code_,
 * which both the snapshot and the key filter of the observed value read. A failure sets
 * closing_after_failure_ before unloading, because UnloadEvent consults it.
 */
#include "coalescent/forms/frm_arbol_dll.hpp"

#include <QColor>

#include "coalescent/coalescent_run.hpp"
#include "coalescent/coalescent_state.hpp"
#include "coalescent/coalescent_test_harness.hpp"
#include "data/run_state.hpp"
#include "platform/clock.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "shell/run_helpers.hpp"
#include "shell/tool_reports.hpp"

namespace velmo {
namespace {

const QColor kYellow{255, 255, 0};
constexpr int kLabelLeft = 4900;
constexpr int kLabelWidth = 2550;
constexpr int kBoxLeft = 7500;
constexpr int kBoxWidth = 1000;
constexpr int kRowHeight = 315;

void Bold(ui::Control& c) { c.SetFont("MS Sans Serif", 8.25, true); }

// A yellow box of the Output tab: it shows a result, read-only, drawn as ordinary text.
void ResultBox(ui::TextBox& box) {
  box.SetLocked(true);
  box.SetBackColor(kYellow);
  box.SetAlignment(ui::Align::Right);
  Bold(box);
}

}  // namespace

frmArbolDLL::frmArbolDLL() : Form(kName, "The Coalescent", 9060, 5775) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  SSTab1.Move(60, 60, 8880, 5220);
  SSTab1.SetTabCaption(0, "Input");
  SSTab1.SetTabCaption(1, "Output");
  Bold(SSTab1);

  // Input tab.
  ui::TabStrip::Page& in = SSTab1.Tab(0);
  Frame5.Move(120, 120, 4600, 1000);
  SSOption1.Move(200, 300, 3000, 285);
  SSOption2.Move(200, 620, 3000, 285);
  Frame1.Move(120, 1250, 4600, 1350);
  SSOption3.Move(200, 300, 3200, 285);
  SSOption5.Move(200, 630, 3400, 285);
  TextRec.Move(3620, 600, 850, kRowHeight);
  SSOption4.Move(200, 960, 3200, 285);
  for (ui::Control* c : {static_cast<ui::Control*>(&Frame5), static_cast<ui::Control*>(&SSOption1),
                         static_cast<ui::Control*>(&SSOption2), static_cast<ui::Control*>(&Frame1),
                         static_cast<ui::Control*>(&SSOption3), static_cast<ui::Control*>(&SSOption5),
                         static_cast<ui::Control*>(&SSOption4), static_cast<ui::Control*>(&TextRec)}) {
    Bold(*c);
  }
  TextRec.SetMaxLength(8);
  TextRec.KeyPress = [](int& key) { DiscardRefusedKey(key, DecimalBoxKeyAccepted); };

  struct Row {
    int label;
    const char* caption;
    ui::TextBox* box;
  };
  // Numbers from 0 up are indexes into Label1; -1 and -2 are markers for Label2(0) and Label3(1).
  // Index 26 must stay with the theta row, since ThetaSwitched rewrites that caption by number.
  const Row rows[] = {{26, "Theta (per gene): ", &txttheta},       {27, "Sample size:", &txtSampleSize},
                      {-1, "D(obs), value:", &txtTajima},           {-2, "%  Confidence Interval:", &txtPerTajima},
                      {28, "No. Replicates:", &txtNumSimul},        {17, "Pseudorandom Number Seed:", &txtActualSeed}};
  int top = 150;
  for (const Row& r : rows) {
    ui::Label& label = r.label == -1 ? Label2.Add(0, &in) : r.label == -2 ? Label3.Add(1, &in) : Label1.Add(r.label, &in);
    label.SetCaption(r.caption);
    label.Move(kLabelLeft, top + 30, kLabelWidth, 285);
    Bold(label);
    r.box->Move(kBoxLeft, top, kBoxWidth, kRowHeight);
    r.box->SetAlignment(ui::Align::Right);
    Bold(*r.box);
    ui::SelectOnFocus(*r.box);
    top += 420;
  }
  ui::Label& sites = Label3.Add(0, &in);
  sites.SetCaption("No. Sites:");
  sites.Move(320, 2760, 1400, 285);
  Bold(sites);
  TextSites.Move(1760, 2730, 1000, kRowHeight);
  // Six rows of 420 starting at 150 leave top at 2670, so this pair forms a seventh row of the
  // same column.
  LabelVarios.Move(kLabelLeft, top + 30, kLabelWidth, 285);
  TextVarios.Move(kBoxLeft, top, kBoxWidth, kRowHeight);
  // Hidden here; Load shows the pair when InternalMode is 6.
  LabelVarios.SetVisible(false);
  TextVarios.SetVisible(false);
  for (ui::Control* c : {static_cast<ui::Control*>(&TextSites), static_cast<ui::Control*>(&LabelVarios),
                         static_cast<ui::Control*>(&TextVarios), static_cast<ui::Control*>(&Label6),
                         static_cast<ui::Control*>(&Combo1), static_cast<ui::Control*>(&Command2)}) {
    Bold(*c);
  }
  ui::MakeWholeNumberBox(txtSampleSize, 3);
  ui::MakeWholeNumberBox(txtNumSimul, 5);
  ui::MakeWholeNumberBox(txtActualSeed, 7);
  ui::MakeWholeNumberBox(TextSites, 7);
  ui::MakeWholeNumberBox(TextVarios, 3);
  ui::SelectOnFocus(TextSites);
  ui::SelectOnFocus(TextRec);
  ui::SelectOnFocus(TextVarios);
  txtTajima.SetMaxLength(8);
  txtPerTajima.SetMaxLength(7);
  txtPerTajima.KeyPress = [](int& key) { DiscardRefusedKey(key, DecimalBoxKeyAccepted); };
  // The option is read at each key press, so switching between theta and segregating sites changes
  // the accepted keys without installing another handler.
  txttheta.KeyPress = [this](int& key) {
    DiscardRefusedKey(key, SSOption1.Value() ? DecimalBoxKeyAccepted : NumberBoxKeyAccepted);
  };
  // Looks up the statistic at each key press: a minus sign makes sense for the observed value of
  // some statistics and not for others.
  txtTajima.KeyPress = [this](int& key) {
    DiscardRefusedKey(key, CoalescentObservedIsSigned(selected_code_) ? SignedDecimalBoxKeyAccepted : DecimalBoxKeyAccepted);
  };
  Label6.Move(120, 3250, 1500, 285);
  Combo1.Move(120, 3550, 4600, kRowHeight);
  Command2.Move(6000, 4080, 1200, 400);
  Command2.SetDefault(true);
  ui::CommandButton& cancel_in = Command1.Add(0, &in, "Cancel");
  cancel_in.Move(7380, 4080, 1200, 400);
  cancel_in.SetCancel(true);
  Bold(cancel_in);

  // Output tab: the frame of the results, whose yellow boxes are locked so that they take no input.
  ui::TabStrip::Page& out = SSTab1.Tab(1);
  Frame2.Move(120, 60, 8600, 3900);
  Label4.Move(150, 240, 8200, 300);
  Bold(Label4);
  ui::Label& interval = lbl5.Add(13, &Frame2, "Confidence Interval");
  interval.Move(150, 640, 4500, 285);
  ui::Label& lower = lbl5.Add(1, &Frame2, "Lower limit:");
  lower.Move(900, 1000, 1500, 285);
  ui::Label& upper = lbl5.Add(0, &Frame2, "Upper limit:");
  upper.Move(900, 1460, 1500, 285);
  for (ui::Label* l : {&interval, &lower, &upper}) Bold(*l);
  Label5.Move(400, 900, 400, 900);
  Label5.SetFont("MS Sans Serif", 36, false);
  txtPerTajimaInf.Move(2500, 970, 1400, kRowHeight);
  txtPerTajimaSup.Move(2500, 1430, 1400, kRowHeight);
  for (ui::TextBox* b : {&txtPerTajimaInf, &txtPerTajimaSup}) ResultBox(*b);
  struct OutRow {
    int label;
    const char* caption;
    ui::TextBox* box;
  };
  // The label numbers are used again later: StatisticChosen replaces captions 12 and 11, Run
  // copies 12, 11, 6 and 0 into the request, and label 0 is shown or hidden together with Text1.
  const OutRow outs[] = {{12, "P [D < D(obs)]:", &txtCanTajima},
                         {11, "Average value of D:", &txtResTajima},
                         {6, "Average value of Pi:", &txtMediaPI},
                         {0, "Effective Number of Replicates:", &Text1}};
  // The four rows start at 2000, 2440, 2880 and 3320; the last box ends at 3635, inside the
  // frame's height of 3900.
  top = 2000;
  for (const OutRow& r : outs) {
    ui::Label& label = Label1.Add(r.label, &Frame2, r.caption);
    label.Move(150, top + 30, 4550, 285);
    Bold(label);
    r.box->Move(4800, top, 1400, kRowHeight);
    ResultBox(*r.box);
    top += 440;
  }
  Label1(0).SetVisible(false);
  Text1.SetVisible(false);
  Command3.Move(3900, 4080, 1400, 400);
  Command4.Move(5400, 4080, 1400, 400);
  ui::CommandButton& cancel_out = Command1.Add(1, &out, "Cancel");
  cancel_out.Move(6900, 4080, 1200, 400);
  for (ui::Control* c : {static_cast<ui::Control*>(&Command3), static_cast<ui::Control*>(&Command4),
                         static_cast<ui::Control*>(&cancel_out)}) {
    Bold(*c);
  }

  Combo1.Click = [this] { StatisticChosen(); };
  SSOption1.Click = [this] { ThetaSwitched(); };
  SSOption2.Click = [this] { ThetaSwitched(); };
  SSOption3.Click = [this] { RecombinationChosen(); };
  SSOption4.Click = [this] { RecombinationChosen(); };
  SSOption5.Click = [this] { RecombinationChosen(); };
  Command2.Click = [this] { Run(); };
  // One handler serves the Cancel buttons of both tabs, so the index it receives is ignored.
  Command1.OnClick([this](int) { Cancel(); });
  Command3.Click = [] { PrintDialogResult(); };
  Command4.Click = [] { SaveDialogResult(); };
}

void frmArbolDLL::Load() {
  // Run treats a nonzero AnalysisFailed as a failure of its own run, so a value left by an earlier
  // analysis has to be cleared first.
  AnalysisFailed = 0;
  Command3.SetEnabled(false);
  Command4.SetEnabled(false);
  help_context = AnalysisCode + 10000;
  // StatisticChosen looks entries up by combo index with the same InternalMode, so the items must
  // keep the order of this list.
  for (const CoalescentStatisticEntry& e : CoalescentStatisticList(InternalMode)) Combo1.AddItem(e.entry);
  LabelVarios.SetVisible(InternalMode == 6);
  TextVarios.SetVisible(InternalMode == 6);
  Combo1.SetListIndex(0);
  CentreOnMainWindow();
  ThetaSwitched();
  txtSampleSize.SetText("10");
  // Kept equal to the text set next, because ThetaSwitched derives the box's text from last_theta_
  // and not from the box.
  last_theta_ = 12;
  txttheta.SetText("12");
  txtNumSimul.SetText("1000");
  txtTajima.SetText("0");
  txtPerTajima.SetText("95");
  TextRec.SetText("10");
  TextSites.SetText("2000");
  TextVarios.SetText("2");
  // Matches the default of no recombination set below; RecombinationChosen enables both boxes for
  // the intermediate option.
  TextRec.SetEnabled(false);
  TextSites.SetEnabled(false);
  SSOption1.SetValue(true);
  SSOption3.SetValue(true);
  txtActualSeed.SetText(InitialCoalescentSeed());
  host().SetStatusText("The Coalescent");
  SSTab1.SetCurrent(0);
}

// Cancel, Esc and the window manager's close: the status shows the output again. After a failed
// run the status keeps what the run left.
void frmArbolDLL::UnloadEvent(bool&) {
  if (!closing_after_failure_) ShowAnalysisNameInStatus();
}

void frmArbolDLL::Cancel() { Unload(); }

// Copies the texts as typed, without parsing, so that checking and conversion work on one
// consistent snapshot. The selected code and the last theta come from members, since no control
// holds them.
CoalescentDialogBoxes frmArbolDLL::Boxes() const {
  CoalescentDialogBoxes b;
  b.theta_given = SSOption1.Value();
  // Intermediate is what remains when neither of the other two options is set.
  b.recombination = SSOption3.Value() ? kCoalNoRecombination : SSOption4.Value() ? kCoalFreeRecombination : kCoalIntermediate;
  b.recombination_enabled = TextRec.Enabled();
  b.theta = txttheta.Text();
  b.sample_size = txtSampleSize.Text();
  b.observed = txtTajima.Text();
  b.percent = txtPerTajima.Text();
  b.replicates = txtNumSimul.Text();
  b.seed = txtActualSeed.Text();
  b.r = TextRec.Text();
  b.sites = TextSites.Text();
  b.haplotype_limit = TextVarios.Text();
  b.selected_code = selected_code_;
  b.last_theta = last_theta_;
  return b;
}

// Puts back the four texts that the check may have changed and leaves a box alone when its text is
// already equal. last_theta_ is taken over in every case, so a later switch of the theta option
// starts from the checked value.
void frmArbolDLL::ShowWrittenBack(const CoalescentDialogBoxes& b) {
  if (txttheta.Text() != b.theta) txttheta.SetText(b.theta);
  if (txtTajima.Text() != b.observed) txtTajima.SetText(b.observed);
  if (txtPerTajima.Text() != b.percent) txtPerTajima.SetText(b.percent);
  if (TextRec.Text() != b.r) TextRec.SetText(b.r);
  last_theta_ = b.last_theta;
}

void frmArbolDLL::StatisticChosen() {
  const int index = Combo1.ListIndex();
  // A negative index means no entry is selected, and there is nothing to look up.
  if (index < 0) return;
  CoalescentDialogBoxes b = Boxes();
  // Works on the snapshot b, so its new observed text and code must be copied back to the control
  // and the member by hand.
  const bool changed = SelectCoalescentStatistic(b, index);
  txtTajima.SetText(b.observed);
  const CoalescentStatisticEntry e = CoalescentStatisticChosen(InternalMode, index);
  Label4.SetCaption(e.title);
  Label1(12).SetCaption(e.probability);
  Label1(11).SetCaption(e.average);
  Label2(0).SetCaption(e.observed);
  selected_code_ = b.selected_code;
  // The results on the Output tab belong to the previous statistic; choosing the same one again
  // keeps them.
  if (changed) ClearResults();
}

// Sets the length limit before the text, so that the new text is entered under the limit that
// belongs to the chosen option.
void frmArbolDLL::ThetaSwitched() {
  const ThetaBoxView v = CoalescentThetaBox(SSOption1.Value(), last_theta_);
  txttheta.SetMaxLength(v.max_length);
  txttheta.SetText(v.text);
  Label1(26).SetCaption(v.caption);
}

void frmArbolDLL::RecombinationChosen() {
  const bool intermediate = SSOption5.Value();
  TextRec.SetEnabled(intermediate);
  TextSites.SetEnabled(intermediate);
}

void frmArbolDLL::ClearResults() {
  for (ui::TextBox* b : {&txtPerTajimaInf, &txtPerTajimaSup, &txtResTajima, &txtCanTajima, &txtMediaPI}) b->SetText("");
  Text1.SetVisible(false);
  Label1(0).SetVisible(false);
}

// Checks, captions, request, run and display follow one another in that order. The request is
// complete before ClearResults, and the Output tab comes to the front after a run that succeeded.
void frmArbolDLL::Run() {
  // Taken before any work, so that the WaitForNextSecond calls below get the moment Run was
  // pressed and not the end of the simulation.
  const double noted = Timer();
  try {
    CoalescentDialogBoxes b = Boxes();
    const std::int32_t refusal = CheckCoalescentInputs(b);
    // Done before the refusal is tested, so the user sees the adjusted texts even when the run
    // does not go ahead.
    ShowWrittenBack(b);
    if (refusal != 0) {
      ShowCoalescentInputError(refusal);
      return;
    }
    // These two captions quote the interval and the observed value from the boxes, so they must
    // follow ShowWrittenBack. They must also come before the request copies its labels, or the
    // report would carry the captions of the previous run.
    lbl5(13).SetCaption(ConfidenceCaption(txtPerTajima.Text()));
    Label1(12).SetCaption(RewriteProbabilityCaption(Label1(12).Caption(), txtTajima.Text()));
    CoalescentRunRequest request = BuildCoalescentRequest(b);
    request.statistic_name = Combo1.Text();
    request.results_title = Label4.Caption();
    request.probability_label = Label1(12).Caption();
    request.average_label = Label1(11).Caption();
    request.pi_label = Label1(6).Caption();
    request.effective_label = Label1(0).Caption();
    ClearResults();
    // A run leaves nothing of the last one to print or save until it has its own results.
    Command3.SetEnabled(false);
    Command4.SetEnabled(false);
    // In this mode the harness replaces the simulation. RunHarness gives false once it has
    // unloaded the dialog, and then there is nothing to wait for.
    if (InternalMode == 5) {
      if (RunHarness(request)) WaitForNextSecond(noted);
      return;
    }
    const CoalescentRunResult r = RunCoalescentSimulation(request);
    // Either sign of failure closes the dialog. The flag goes first because UnloadEvent reads it
    // to leave the status text as the run left it.
    if (r.failed || AnalysisFailed != 0) {
      closing_after_failure_ = true;
      Unload();
      return;
    }
    txtPerTajimaInf.SetText(r.lower_box);
    txtPerTajimaSup.SetText(r.upper_box);
    txtCanTajima.SetText(r.probability_box);
    txtResTajima.SetText(r.average_box);
    txtMediaPI.SetText(r.pi_box);
    // ClearResults has hidden this pair, so it reappears just for runs that ask for it.
    if (r.show_effective) {
      Label1(0).SetVisible(true);
      Text1.SetVisible(true);
      Text1.SetText(r.effective_box);
    }
    Command3.SetEnabled(true);
    Command4.SetEnabled(true);
    // The request already holds the seed that was used; the box now offers the one for the next
    // run. Until this point a failed or refused run leaves the user's seed in place.
    txtActualSeed.SetText(r.proposed_seed);
    SSTab1.SetCurrent(1);
    WaitForNextSecond(noted);
    // Comes last, when the boxes and the Output tab already show the finished run.
    if (OutputLogActive == 1) LogDialogResult(OutputLogFileNumber);
  } catch (const std::exception&) {
    // Any standard exception from the check to the log ends here. Unlike the failure path above,
    // this one sets the status text itself, because UnloadEvent skips that once the flag is set.
    MsgBox("Error in the Coalescent Simulations Module", MsgButtons::OK, MsgIcon::Exclamation);
    ShowAnalysisNameInStatus();
    closing_after_failure_ = true;
    Unload();
  }
}

// The test harness in place of the driver, with the dialog's values.
bool frmArbolDLL::RunHarness(const CoalescentRunRequest& q) {
  CoalescentHarnessInputs in;
  // The harness takes 16-bit values for the mode, the statistic and the sample size; a sample size
  // of at most 500 fits without loss.
  in.recombination_mode = static_cast<std::int16_t>(q.recombination_mode);
  in.sites = q.sites;
  in.recombination_r = q.r;
  in.statistic_code = static_cast<std::int16_t>(q.statistic_code);
  in.sample_size = static_cast<std::int16_t>(q.n);
  in.theta = q.theta;
  in.observed = q.observed;
  in.confidence_percent = q.confidence_percent;
  in.replicates = q.replicates;
  in.seed = q.seed;
  RunCoalescentTestHarness(in);
  // The harness returns no result object, so the global flag is the sole sign of failure read
  // here.
  if (AnalysisFailed != 0) {
    closing_after_failure_ = true;
    Unload();
    return false;
  }
  // The harness reports nothing: the output page shows with its result boxes empty.
  SSTab1.SetCurrent(1);
  return true;
}

VELMO_REGISTER_FORM(frmArbolDLL);

}  // namespace velmo
