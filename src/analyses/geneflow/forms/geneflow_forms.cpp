/*
 * Builds the three gene-flow windows and ties them to rules that know nothing of Qt.
 * InstallGeneflowForms registers the options dialog, the pair window target and the hooks. OK in
 * Form9c hands its boxes to ApplyGeneFlowOptions, a finished table arrives in
 * Output_form::LoadGrid, and the export button there opens SelectStatistic, whose choices go
 * straight into the shared distance_export state. The hooks that act on a form do so only while it
 * is loaded.
 */
#include "analyses/geneflow/forms/geneflow_forms.hpp"

#include <QMdiArea>
#include <algorithm>

#include "analyses/geneflow/distance_export.hpp"
#include "analyses/geneflow/geneflow_report.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/keys.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/units.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/output_hooks.hpp"
#include "shell/set_counters.hpp"

namespace velmo {
namespace {

// Refuses keys through NumberBoxKeyAccepted and selects the whole text on focus, so that typing
// replaces the old number.
void DigitsOnly(ui::TextBox& box) {
  box.KeyPress = [](int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); };
  box.GotFocus = [&box] {
    box.SetSelStart(0);
    box.SetSelLength(static_cast<int>(box.Text().size()));
  };
}

// The main window's client width in twips.
int MainWidth() {
  QMdiArea* area = ui::MainMdiArea();
  // Without a main window area a width of 12000 twips is assumed, so callers can still compute a
  // position.
  return area ? ui::Twips(area->viewport()->width()) : 12000;
}

}  // namespace

// ----- Form9c -----

Form9c::Form9c() : Form(kName, "Options", 6900, 5520) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Label4.Move(240, 200, 3000, 255);
  Panel3D1.Move(3300, 150, 600, 330);
  Label5.Move(240, 620, 3000, 285);
  Label5.SetBorder(true);
  Label5.SetAutoSize(true);
  Frame1.Move(240, 1050, 6420, 700);
  Label1.Move(200, 320, 1000, 255);
  Text1.Move(1250, 280, 1000, 315);
  Label2.Move(2500, 320, 500, 255);
  Text2.Move(3050, 280, 1000, 315);
  for (ui::TextBox* box : {&Text1, &Text2}) {
    // Seven characters keep a site number at 9999999 or less, which fits the 32-bit region bounds.
    box->SetMaxLength(7);
    box->SetAlignment(ui::Align::Right);
    DigitsOnly(*box);
    box->LostFocus = [box] { box->SetSelLength(0); };
  }
  Frame2.Move(240, 1850, 6420, 1200);
  static const char* const kGapOptions[3] = {"excluded", "considered (gap as the fifth state)",
                                             "excluded only in pairwise comparisons"};
  // The button index is the gap mode itself, 1 to 3, while the captions count from 0. The tops
  // fall at 250, 540 and 830 twips.
  for (int i = 1; i <= 3; ++i) {
    ui::OptionButton& o = Option3D1.Add(i, &Frame2);
    o.Move(250, 250 + 290 * (i - 1), 5800, 255);
    o.SetCaption(kGapOptions[i - 1]);
  }
  Frame3.Move(240, 3150, 6420, 1250);
  check3d2.Move(200, 300, 3500, 255);
  check3d2.SetCaption("Perform the Permutation Test");
  Label6.Move(200, 750, 1500, 255);
  txtNumSimul.Move(1750, 710, 900, 315);
  txtNumSimul.SetMaxLength(5);
  Label7.Move(2900, 750, 2300, 255);
  txtActualSeed.Move(5250, 710, 1000, 315);
  txtActualSeed.SetMaxLength(7);
  for (ui::TextBox* box : {&txtNumSimul, &txtActualSeed}) {
    box->SetAlignment(ui::Align::Right);
    DigitsOnly(*box);
  }
  check3d2.Click = [this] { EnableTest(check3d2.Value() == 1); };
  Command3.Move(240, 4600, 3100, 420);
  Command1.Move(4000, 4600, 1200, 420);
  Command2.Move(5460, 4600, 1200, 420);
  Command1.SetCancel(true);
  Command2.SetDefault(true);
  Command1.Click = [this] { Unload(); };
  // OK does not close the dialog here: ApplyGeneFlowOptions hides and unloads it through the hooks
  // once the input has passed, so refused input leaves it open.
  Command2.Click = [this] { ApplyGeneFlowOptions(Boxes()); };
  Command3.Click = [this] {
    RunCommand("MenuActivarPopulations");
    // Counted again after the command, since it can change which active sets have more than one
    // included sequence.
    Panel3D1.SetCaption(GeneFlowPopulationPanel(CountActiveSetsWithMoreIncludedThan(1)));
  };
}

void Form9c::Load() {
  // The flags of an earlier run are cleared, because ApplyGeneFlowOptions reads InputRejected and
  // AnalysisFailed after its own run and would take old values for new ones.
  InputRejected = 0;
  AnalysisFailed = 0;
  RunOutcome = 0;
  Panel3D1.SetCaption(GeneFlowPopulationPanel(DialogArgument));
  SetCaption((28 <= AnalysisTitles.Upper() ? AnalysisTitles(28) : std::string()) + ". Options");
  DeactivateSingleSequenceSets();
  ResetGeneFlowOptions();
  // Code 28 gives 10028, the number under which the gene-flow help topic is registered.
  help_context = 10000 + AnalysisCode;
  CentreOnMainWindow();
}

void Form9c::Activate() { Text1.SetFocus(); }

void Form9c::QueryUnload(bool&, ui::UnloadMode) {}

// Only the enabling changes; the texts stay, so switching the test off and on again brings back
// the same numbers.
void Form9c::EnableTest(bool on) {
  for (ui::Control* c : std::initializer_list<ui::Control*>{&txtNumSimul, &txtActualSeed, &Label6, &Label7})
    c->SetEnabled(on);
}

void Form9c::ResetGeneFlowOptions() {
  ShowBoxes(GeneFlowDefaults());
  if (AnalysisCode == 28) Label5.SetCaption(GenomeText());
  Text2.SetToolTip(GeneFlowLastSiteTip());
}

void Form9c::ShowBoxes(const GeneFlowBoxes& b) {
  check3d2.SetValue(b.test ? 1 : 0);
  // Called outright, so the state of the test's boxes does not depend on SetValue raising a Click.
  EnableTest(b.test);
  Text1.SetText(b.from);
  Text2.SetText(b.to);
  for (int i = 1; i <= 3; ++i) Option3D1(i).SetValue(b.gap_mode == i);
  txtNumSimul.SetText(b.replicates);
  txtActualSeed.SetText(b.seed);
}

GeneFlowBoxes Form9c::Boxes() const {
  GeneFlowBoxes b;
  b.from = Text1.Text();
  b.to = Text2.Text();
  // Mode 1 stands if no button is set.
  b.gap_mode = 1;
  for (int i = 1; i <= 3; ++i)
    if (Option3D1(i).Value()) b.gap_mode = static_cast<std::int16_t>(i);
  b.test = check3d2.Value() == 1;
  b.replicates = txtNumSimul.Text();
  b.seed = txtActualSeed.Text();
  return b;
}

// ----- Output_form -----

class Output_form::View final : public GridView {
 public:
  // The view keeps a reference and reads the grid as it is at each call, so it must not outlive
  // the form. The form owns it and takes it out of PairGridSource before it is destroyed.
  explicit View(const Output_form& f) : f_(f) {}
  long Rows() const override { return f_.Grid1.Rows(); }
  long Cols() const override { return f_.Grid1.Cols(); }
  std::string Cell(long row, long col) const override { return f_.Grid1.Bytes(static_cast<int>(row), static_cast<int>(col)); }
  std::string Tag() const override { return f_.tag; }
  std::string Caption() const override { return f_.Caption(); }

 private:
  const Output_form& f_;
};

Output_form::Output_form() : Form(kName, "Output. Permutation test", 11240, 5200, Kind::MdiChild) {
  SetBorderStyle(ui::BorderStyle::FixedSingle);
  Panel3D1.Move(240, 120, 4200, 330);
  Panel3D1.SetCaption("Genetic Differentiation Among Populations");
  Grid1.Move(240, 600, 10650, 3920);
  Grid1.SetGridFont("Monospace", 9);
  Command3.Move(7640, 100, 3200, 375);
  Command3.Click = [this] {
    // The order matters: the preparation fills the lists and choices that Refill copies into the
    // controls, and both must be done before the modal dialog appears.
    PrepareDistanceExport(data_);
    ui::The<SelectStatistic>().Refill();
    ui::The<SelectStatistic>().Show(ui::Modal);
  };
  view_ = std::make_unique<View>(*this);
}

Output_form::~Output_form() {
  // Withdrawn only if it is still this form's view, so a source set by someone else stays. view_
  // is destroyed after this body, so the pointer is still valid here.
  if (PairGridSource() == view_.get()) SetPairGridSource(nullptr);
}

void Output_form::Load() {
  PermutationOutputOpen = 1;
  // A new load may be counted once more when it closes.
  counted_ = false;
  SetPairGridSource(view_.get());
  help_context = 10028;
}

// Both QueryUnload and UnloadEvent come here; counted_ lets the window tracking run only once for
// each load, while clearing PermutationOutputOpen twice does no harm.
void Output_form::ClosedOnce() {
  if (!counted_ && output_hooks().track_output_windows) output_hooks().track_output_windows(1);
  counted_ = true;
  PermutationOutputOpen = 0;
}

void Output_form::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  Grid1.SetRows(2);
  Grid1.SetCols(1);
  // A close by the user becomes a hide: the form stays loaded with data_, but its grid has already
  // been cut to two rows and one column.
  if (mode == ui::UnloadMode::User) {
    cancel = true;
    Hide();
  }
  ClosedOnce();
}

void Output_form::UnloadEvent(bool&) {
  ClosedOnce();
  // The view is withdrawn here and not in QueryUnload, so a window that was only hidden stays the
  // registered source.
  if (PairGridSource() == view_.get()) SetPairGridSource(nullptr);
}

void Output_form::LoadGrid(const PairGridLayout& g, const GeneFlowPairData& data) {
  Grid1.Clear();
  Grid1.SetRows(2);
  Grid1.SetCols(2);
  Grid1.SetRows(static_cast<int>(g.rows));
  Grid1.SetCols(static_cast<int>(g.cols));
  Grid1.SetFixedRows(1);
  Grid1.SetFixedCols(static_cast<int>(g.fixed_cols));
  Grid1.SetWidth(static_cast<int>(g.grid_width));
  // A height of 0 in the layout means "keep the present one", for the grid here and for the window
  // below.
  if (g.grid_height > 0) Grid1.SetHeight(static_cast<int>(g.grid_height));
  Move(Left(), Top(), static_cast<int>(g.window_width), g.window_height > 0 ? static_cast<int>(g.window_height) : Height());
  Grid1.SetScrollBars(g.scroll_bars);
  Grid1.SetRowHeight(0, 225);
  // The headers centred over their columns, as the other result grids have them; the values
  // centred in their cells (the names keep the general alignment, left and centred in height).
  for (long c = 0; c < g.cols; ++c) {
    Grid1.SetColWidth(static_cast<int>(c), static_cast<int>(g.col_widths[static_cast<std::size_t>(c)]));
    Grid1.SetFixedAlignment(static_cast<int>(c), 3);
    if (c >= 2) Grid1.SetColAlignment(static_cast<int>(c), 4);
  }
  for (long r = 0; r < g.rows; ++r)
    for (long c = 0; c < g.cols; ++c) {
      const std::string& text = g.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
      // Empty texts can be skipped because Clear has already emptied the grid.
      if (!text.empty()) Grid1.SetTextMatrix(static_cast<int>(r), static_cast<int>(c), text);
    }
  // loadvar: the kept copies, handed to the export.
  data_ = data;
  // Done at once and not only on the button, so the export state matches the table on show.
  PrepareDistanceExport(data_);
  Show();
  // Places the window 350 twips from the right edge but never left of 0: a main width of 12000 and
  // a window of 11240 give 410.
  const int left = std::max(0, MainWidth() - Width() - 350);
  Move(left, 400, Width(), Height());
  // Keeps the button at the same distance from the right edge: a width of 11240 gives 7640, its
  // place in the constructor.
  Command3.SetLeft(Width() - 3600);
}

// ----- SelectStatistic -----

SelectStatistic::SelectStatistic() : Form(kName, "Select Statistic ", 6225, 2250) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Frame1.Move(120, 60, 2900, 700);
  Combo1.Move(150, 280, 2600, 315);
  Frame2.Move(3150, 60, 2950, 700);
  Combo2.Move(150, 280, 2650, 315);
  Frame3.Move(120, 900, 2900, 700);
  Text1.Move(150, 280, 600, 315);
  Text1.SetAlignment(ui::Align::Right);
  // Five characters can still hold up to 99999; the export itself refuses a number above 32767.
  Text1.SetMaxLength(5);
  DigitsOnly(Text1);
  Label1.Move(850, 320, 1200, 255);
  Command1.Move(3300, 1100, 1200, 375);
  Command2.Move(4700, 1100, 1200, 375);
  Command2.SetDefault(true);
  Command2.SetCancel(true);
  Combo1.Click = [this] {
    // The guard keeps a Click raised while Refill empties and fills the list from overwriting the
    // stored choice. ListIndex counts from 0 and the choice from 1, so no selection (-1) is stored
    // as 0.
    if (!filling_) distance_export.statistic_choice = Combo1.ListIndex() + 1;
  };
  Combo2.Click = [this] {
    if (!filling_) distance_export.format_choice = Combo2.ListIndex() + 1;
  };
  Text1.Change = [this] { distance_export.decimals = Text1.Text(); };
  // Cancel only hides: the lists and the decimals were stored as they changed, so they are still
  // there for the next export.
  Command1.Click = [this] { Hide(); };
  Command2.Click = [] {
    distance_export.decimals = ui::The<SelectStatistic>().Text1.Text();
    ExportGeneticDistances();
  };
}

void SelectStatistic::Load() {
  help_context = 10028;
  CentreOnMainWindow();
}

void SelectStatistic::Activate() {
  ActivateDistanceExport();
  // Set only when different, so an unchanged box raises no needless Change.
  if (Text1.Text() != distance_export.decimals) Text1.SetText(distance_export.decimals);
}

void SelectStatistic::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  if (mode == ui::UnloadMode::User) {
    // The form is kept and hidden, as with Cancel, so its controls last until the next Refill.
    cancel = true;
    Hide();
  }
}

void SelectStatistic::Refill() {
  filling_ = true;
  Combo1.Clear();
  for (const std::string& s : distance_export.statistic_list) Combo1.AddItem(s);
  Combo1.SetListIndex(distance_export.statistic_choice - 1);
  Combo2.Clear();
  for (const std::string& s : distance_export.format_list) Combo2.AddItem(s);
  Combo2.SetListIndex(distance_export.format_choice - 1);
  filling_ = false;
  // The default has to be in the state before the box is filled from it, or an empty box would be
  // shown.
  ActivateDistanceExport();
  Text1.SetText(distance_export.decimals);
}

VELMO_REGISTER_FORM(Form9c);
VELMO_REGISTER_FORM(Output_form);
VELMO_REGISTER_FORM(SelectStatistic);

namespace {

// The analysis sees only PairWindowTarget; this adapter passes each call on to the one
// Output_form.
class FormPairWindow final : public PairWindowTarget {
 public:
  void SetCaption(const std::string& caption) override { ui::The<Output_form>().SetCaption(caption); }
  void Load(const PairGridLayout& grid, const GeneFlowPairData& data) override {
    ui::The<Output_form>().LoadGrid(grid, data);
  }
};
// Has static storage because InstallPairWindow is given its address.
FormPairWindow g_pair_window;

}  // namespace

void InstallGeneflowForms() {
  RegisterDialog("Form9c", [] { ui::The<Form9c>().Show(ui::Modal); });
  InstallPairWindow(&g_pair_window);
  // Serves two cases: the defaults after refused input and the accepted boxes before the run. It
  // renews the genome caption and the last-site tip as ResetGeneFlowOptions does.
  gene_flow_dialog_hooks.show_boxes = [](const GeneFlowBoxes& b) {
    if (ui::IsLoaded<Form9c>()) {
      Form9c& f = ui::The<Form9c>();
      f.ShowBoxes(b);
      if (AnalysisCode == 28) f.Label5.SetCaption(GenomeText());
      f.Text2.SetToolTip(GeneFlowLastSiteTip());
    }
  };
  gene_flow_dialog_hooks.hide = [] {
    if (ui::IsLoaded<Form9c>()) ui::The<Form9c>().Hide();
  };
  gene_flow_dialog_hooks.unload = [] {
    if (ui::IsLoaded<Form9c>()) ui::The<Form9c>().Unload();
  };
  distance_export_hooks.ask_path = [](const std::string& title, const std::string& name, const std::string& filter) {
    ui::FileDialogRequest r;
    r.save = true;
    r.title = title;
    r.file_name = name;
    std::string qt_filter = filter;
    r.filter = qt_filter;
    // The question about replacing a file belongs to the file dialog; the export asks nothing more
    // before it writes.
    r.ask_overwrite = true;
    return ui::ShowFileDialog(r);
  };
  distance_export_hooks.move_grid_column = [](std::int16_t column) {
    // Makes the exported statistic's column the current one in the pair grid.
    if (ui::IsLoaded<Output_form>()) ui::The<Output_form>().Grid1.SetCol(column);
  };
  distance_export_hooks.hide = [] {
    if (ui::IsLoaded<SelectStatistic>()) ui::The<SelectStatistic>().Hide();
  };
}

}  // namespace velmo
