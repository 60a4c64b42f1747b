/*
 * Runs the child windows that show an analysis's output, one for the text report and two for
 * grids, and gives the writers a read-only view of what they hold. Loading a window sets its open
 * flag, caption and help context from the shared analysis code, so the code has to be set first.
 * The grid windows load outside the visible area, and the placement functions bring them into view
 * once their grids have their final size. Unloading reports to the tracking hook and then clears
 * the flag.
 */
#include "shell/forms/output_forms.hpp"

#include <QLayout>
#include <QMdiArea>
#include <algorithm>
#include <QPainter>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/text_fit.hpp"
#include "platform/ui/units.hpp"
#include "platform/window_placement.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_window_rules.hpp"
#include "shell/output_windows_view.hpp"

namespace velmo {
namespace {

// Codes that differ by whole thousands share a title: 1023 and 23 both give entry 23. A negative
// code or one beyond the table gives an empty title.
std::string TitleOf(std::int16_t code) {
  const long c = code % 1000;
  return c >= 0 && c <= AnalysisTitles.Upper() ? AnalysisTitles[c] : std::string();
}

// Does nothing while no hook is installed, so the windows can also close without the main window's
// shell.
void Track(std::int16_t closing) {
  if (output_hooks().track_output_windows) output_hooks().track_output_windows(closing);
}

// The main window's client area in twips, its top-left corner at (0, 0). Its layout is brought
// up to date first: the start-up picture may have been hidden in this same event.
WindowBox ClientArea() {
  QMdiArea* area = ui::MainMdiArea();
  // Without a main window a fixed area is used, so the placement arithmetic still has a size to
  // work with.
  if (!area) return {0, 0, 12000, 5370};
  if (QWidget* holder = area->parentWidget(); holder && holder->layout()) holder->layout()->activate();
  return {0, 0, ui::Twips(area->viewport()->width()), ui::Twips(area->viewport()->height())};
}

WindowBox BoxOf(const ui::Form& f) { return {f.Left(), f.Top(), f.Width(), f.Height()}; }

// Opens the window at `place`. Where it is smaller than the window, what fills the window (the
// report box, the grid) shrinks with it; a grid then scrolls.
void OpenAt(ui::Form& f, const WindowBox& place, ui::Control& content) {
  // Both cuts are taken before the window moves, while it still has its old size. A window 8640
  // wide put in a place 7000 wide gives 1640, so a report box of 8415 shrinks to 6775, or further
  // if the client area ends sooner.
  const int narrower = std::max(0, f.Width() - place.width);
  const int lower = std::max(0, f.Height() - place.height);
  f.Move(place.left, place.top, place.width, place.height);
  // What fills the window also ends inside its client area, which the window's frame keeps
  // smaller than the window.
  if (QLayout* layout = f.Window()->layout()) {
    layout->invalidate();  // a hidden window lays its client area out anew only when asked
    layout->activate();
  }
  const int width = std::min(content.Width() - narrower, f.ScaleWidth() - content.Left());
  const int height = std::min(content.Height() - lower, f.ScaleHeight() - content.Top());
  // Content that already fits keeps its size, and a grid keeps its scroll bar setting.
  if (width >= content.Width() && height >= content.Height()) return;
  // Noted before the content is resized, because afterwards its width no longer shows whether it
  // was cut.
  const bool thinner = width < content.Width();
  content.Move(content.Left(), content.Top(), std::min(width, content.Width()), std::min(height, content.Height()));
  auto* grid = dynamic_cast<ui::Grid*>(&content);
  if (!grid) return;
  grid->SetScrollBars(true);
  // A grid made only shorter now scrolls down: its vertical scroll bar must not cover the end of
  // its last column. It widens by the bar, keeping the place's right edge.
  if (thinner) return;
  // Whatever width the window has gained over its place is taken off its left position: a place at
  // 5000 with 250 gained moves to 4750. It stops at 0, the left edge of the area.
  grid->WidenToColumns();
  const int grown = f.Width() - place.width;
  if (grown > 0) f.Move(std::max(0, place.left - grown), place.top);
}

// A small square marker: an outline, filled when selected.
QPixmap Marker(bool selected) {
  QPixmap p(12, 12);
  p.fill(Qt::transparent);
  QPainter g(&p);
  g.setPen(QColor(0, 0, 128));
  g.setBrush(selected ? QColor(0, 0, 128) : QColor(255, 255, 255));
  // With the one-pixel pen the square covers pixels 1 to 10 of 12, which leaves a transparent
  // pixel on each side.
  g.drawRect(1, 1, 9, 9);
  return p;
}

// The grid of a loaded window as the writers read it: the stored bytes of every cell.
class FormGridView final : public GridView {
 public:
  // Holds references only, so it must not be used after the form is gone.
  FormGridView(const ByteGrid& grid, const ui::Form& form) : grid_(grid), form_(form) {}
  long Rows() const override { return grid_.Rows(); }
  long Cols() const override { return grid_.Cols(); }
  std::string Cell(long row, long col) const override { return grid_.Bytes(static_cast<int>(row), static_cast<int>(col)); }
  std::string Tag() const override { return form_.tag; }
  std::string Caption() const override { return form_.Caption(); }

 private:
  const ByteGrid& grid_;
  const ui::Form& form_;
};

// Looks the text window and its two grid windows up anew at each call, so it follows windows that
// open and close between calls. A window that is not loaded gives an empty text or a null grid.
class FormsView final : public OutputWindowsView {
 public:
  std::string_view Text() const override {
    auto* f = static_cast<Form5*>(ui::LoadedForm(Form5::kName));
    return f ? std::string_view(f->Text1.Text()) : std::string_view();
  }
  const GridView* ResultGrid() const override { return Grid<Form10>(result_); }
  const GridView* PolDivGrid() const override { return Grid<Form10b>(poldiv_); }
  // The gene-flow pair window belongs to the gene-flow analysis; it sets its grid as the source.
  const GridView* PermutationGrid() const override { return PairGridSource(); }

 private:
  template <class F>
  const GridView* Grid(std::optional<FormGridView>& slot) const {
    auto* f = static_cast<F*>(ui::LoadedForm(F::kName));
    if (!f) return nullptr;
    // Each call builds the view again in the same slot, so callers should fetch the pointer when
    // they need it and not keep one from an earlier call.
    slot.emplace(f->Grid1, *f);
    return &*slot;
  }
  mutable std::optional<FormGridView> result_, poldiv_;
};

FormsView g_forms_view;

// The help of the output windows, one topic per analysis code.
const int kOutputCodes[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17,
                            18, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33};
// The initialiser only queues the setup function; the topics and their titles are made when the
// main window is set up.
const bool g_help_registered = [] {
  ui::AddMainWindowSetup([](ui::MainWindow&) {
    for (int code : kOutputCodes) {
      const std::string title = TitleOf(static_cast<std::int16_t>(code));
      // Topic numbers are 10000 plus the code, so code 23 has topic 10023. A topic that already
      // exists under its number is kept.
      if (ui::FindHelpTopic(10000 + code)) continue;
      ui::RegisterHelpTopic({10000 + code, title,
                             "The output of " + title + ".\r\n\r\nThe text window holds the report; the table window "
                             "at the right holds the results by row, and its Graph button shows them as a graph. "
                             "File > Save Current Output writes the report and the tables to a file, File > Print "
                             "Output prints them, and File > Send All Output to File keeps every output of the "
                             "session in one file.",
                             {"output", "save", "print"}});
    }
  });
  return true;
}();

}  // namespace

Form5::Form5() : Form(kName, "Output. Text", 8640, 5370, Kind::MdiChild) {
  Panel3D1.Move(120, 60, 705, 315);
  Text1.Move(120, 435, 8415, 4815);
  Text1.SetBackColor(ui::Rgb(0, 255, 255));
  Text1.SetFont("Monospace", 9);
}

// The widths depend on AnalysisNumSites, which therefore has to be set before the window loads.
void Form5::Load() {
  TextOutputOpen = 1;
  const WindowBox area = ClientArea();
  const TextWindowWidths w = TextWindowWidthsFor(AnalysisNumSites);
  Move(50, 0, w.window, area.height);
  // The box is first given its full size, because OpenAt shrinks it from there. In an area 5370
  // high it is 4410 high and ends at 4845, which leaves 525 below it for the margin and the frame.
  Text1.Move(120, 435, w.text, area.height - 960);
  OpenAt(*this, TextWindowPlace(w.window, area), Text1);
  SetCaption(TextWindowCaption(AnalysisCode));
  help_context = OutputHelpContext(AnalysisCode);
  Text1.help_context = help_context;
}

void Form5::UnloadEvent(bool&) {
  // The hook runs while the flag is still 1, so it sees the state before the close.
  Track(1);
  TextOutputOpen = 0;
}

Form10::Form10() : Form(kName, "Output. Grid", 7725, 5955, Kind::MdiChild) {
  Grid1.Move(240, 600, 3195, 5100);
  Grid1.SetGridFont("Monospace", 9);
  Panel3D1.Move(225, 120, 960, 315);
  Command3.Move(2460, 120, 855, 315);
  Command3.Click = [this] { GraphClick(); };
  Grid1.Click = [this] { GridClick(); };
}

void Form10::Load() {
  // At 7725 wide the window ends at -4275, out of view until PlaceResultsGridWindow moves it.
  Move(-12000, 500);
  Panel3D1.SetCaption(TitleOf(AnalysisCode));
  GridOutputOpen = 1;
  SetCaption(GridWindowCaption(AnalysisCode));
  help_context = OutputHelpContext(AnalysisCode);
}

void Form10::UnloadEvent(bool&) {
  Track(1);
  GridOutputOpen = 0;
  // For this kind of output Save goes off with the grid window: state 56 greys its button and
  // disables it.
  if (OutputKind == 18 && output_hooks().set_toolbar_state) output_hooks().set_toolbar_state(56);
}

void Form10::GraphClick() {
  // The window is counted only when the flag goes from 0 to 1, so further clicks while it is open
  // do not raise the count again.
  if (GraphWindowOpen == 0) {
    GraphWindowOpen = 1;
    ++OpenOutputWindowCount;
  }
  if (output_hooks().open_graph_window) output_hooks().open_graph_window();
}

// Acts only for output kind 23 and column 1. A row from 1 to the sample size is marked and its
// codon table asked for; a click on another row just brings the table window to the front.
void Form10::GridClick() {
  if (OutputKind != 23 || Grid1.Col() != 1) return;
  const int row = Grid1.Row();
  if (row >= 1 && row <= AnalysisSampleSize && row < Grid1.Rows()) {
    Form6& pictures = ui::The<Form6>();
    // All rows go back to the plain marker first, so that only the clicked one ends up selected.
    for (int r = 1; r <= AnalysisSampleSize && r < Grid1.Rows(); ++r) Grid1.SetCellPicture(r, 1, pictures.PlainMarker());
    Grid1.SetCellPicture(row, 1, pictures.SelectedMarker());
    Grid1.SetCol(4);
    // Shown before the hook runs, so that the hook finds the table window open.
    ui::The<Form10b>().Show();
    if (output_hooks().show_codon_usage_table)
      output_hooks().show_codon_usage_table(static_cast<std::int16_t>(row), Grid1.Bytes(row, 4));
  }
  Form10b& table = ui::The<Form10b>();
  table.Show();
  table.BringToFront();
}

Form10b::Form10b() : Form(kName, "Output.PolDiv", 6090, 5955, Kind::MdiChild) {
  Grid1.Move(240, 600, 3015, 5090);
  Grid1.SetGridFont("Monospace", 9);
  Panel3D1.Move(225, 120, 960, 315);
}

void Form10b::Load() {
  Move(-10000, 250);
  Panel3D1.SetCaption(TitleOf(AnalysisCode));
  PolDivOutputOpen = 1;
  // This changes the shared code, not a copy. The caption, the switch and the help context below
  // all read the result.
  if (AnalysisCode == 0) AnalysisCode = OutputKind;
  const std::string caption = PolDivWindowCaption(AnalysisCode);
  switch (AnalysisCode % 1000) {
    case 17: SetCaption(caption); break;
    case 23:
      SetCaption(caption);
      Move(Left(), 250, Width(), 6100);
      Grid1.SetBackColor(ui::Rgb(255, 255, 192));
      // The order matters. The grid starts as 2 by 2 and drops text written outside its size, so
      // it must become 16 by 4 before it is filled; the placement then reads the width set here.
      SetupCodonGrid();
      FillCodonTableGrid();
      PlaceGridWindowForm10b();
      ++OpenOutputWindowCount;
      break;
    case 29:
      SetCaption(caption);
      Panel3D1.SetCaption("Frequency Distribution");
      break;
    default: break;
  }
  help_context = OutputHelpContext(AnalysisCode);
}

void Form10b::UnloadEvent(bool&) {
  Track(1);
  PolDivOutputOpen = 0;
}

// Each marker is drawn once and kept, because every newly drawn pixmap has its own cache key and a
// cell's picture is told by that key.
Form6::Form6() : Form(kName, "Pictures", 2000, 1000), plain_(Marker(false)), selected_(Marker(true)) {
  SSCommand2(3).SetPicture(plain_);
  SSCommand2(2).SetPicture(selected_);
}

// Call this after the results grid has its final width, from which the window's width and the
// button's position are worked out. The second grid window comes last because its place depends on
// where the first one ended up.
void PlaceResultsGridWindow() {
  Form10& grid = ui::The<Form10>();
  const ResultsGridPlacement p = PlaceResultsGrid(grid.Grid1.Width(), AnalysisCode);
  grid.Move(grid.Left(), grid.Top(), p.window_width, grid.Height());
  grid.Command3.SetLeft(p.button_left);
  grid.Command3.SetVisible(GraphButtonVisible(AnalysisCode, AnalysisSubMode));
  // The window opens as wide as its captions need too, and holds its grid whole.
  ui::FitTexts(grid);
  ui::HoldControls(grid);
  const WindowBox area = ClientArea();
  OpenAt(grid, AtRightEdge(BoxOf(grid), 500, area), grid.Grid1);
  // OpenAt may have changed the window's width, so the button is set again from the right edge: in
  // a window 5000 wide it starts at 3880.
  grid.Command3.SetLeft(grid.Width() - 1120);
  if (PolDivOutputOpen == 1) {
    Form10b& second = ui::The<Form10b>();
    // The grid starts at 240, so 490 extra leaves 250 to its right: a grid 3015 wide gives a
    // window of 3505.
    second.Move(second.Left(), second.Top(), second.Grid1.Width() + 490, second.Height());
    ui::FitTexts(second);
    ui::HoldControls(second);
    // The report's window, or where it opens when the run writes its report after its tables.
    auto* text = static_cast<Form5*>(ui::LoadedForm(Form5::kName));
    const WindowBox report = text && text->Visible() ? BoxOf(*text)
                                                     : TextWindowPlace(TextWindowWidthsFor(AnalysisNumSites).window, area);
    OpenAt(second, SecondGridPlace(BoxOf(second), BoxOf(grid), &report, area), second.Grid1);
  }
}

// Zero or a negative height leaves that height as it is. Call it before PlaceResultsGridWindow,
// which may cut the heights to fit the area; setting them later would undo the cut.
void SetResultsGridHeights(long window_height, long grid_height) {
  Form10& f = ui::The<Form10>();
  if (window_height > 0) f.SetHeight(static_cast<int>(window_height));
  if (grid_height > 0) f.Grid1.SetHeight(static_cast<int>(grid_height));
}

void PlaceGridWindowForm10b() {
  if (AnalysisCode != 23) return;
  Form10b& f = ui::The<Form10b>();
  f.Move(f.Left(), f.Top(), f.Grid1.Width() + 490, f.Height());
  ui::FitTexts(f);
  ui::HoldControls(f);
  OpenAt(f, AtRightEdge(BoxOf(f), 300, ClientArea()), f.Grid1);
}

void SetupCodonGrid() {
  ByteGrid& g = ui::The<Form10b>().Grid1;
  g.SetRows(16);
  g.SetCols(4);
  g.SetFixedRows(0);
  g.SetFixedCols(0);
  g.SetWidth(7280);
  g.SetHeight(4800);
  g.SetScrollBars(false);
  g.SetGridFont("Courier New", 9);
  // Rows 4, 8 and 12 are taller, which sets off blocks of four. The heights add up to 3 * 400 + 13
  // * 270 = 4710 and the columns to 7200, so all cells fit in 7280 by 4800 without scroll bars.
  for (int r = 0; r < 16; ++r) g.SetRowHeight(r, r == 4 || r == 8 || r == 12 ? 400 : 270);
  for (int c = 0; c < 4; ++c) {
    g.SetColWidth(c, 1800);
    g.SetColAlignment(c, 2);
  }
}

void FillCodonTableGrid() {
  ByteGrid& g = ui::The<Form10b>().Grid1;
  for (int r = 0; r < 16; ++r)
    for (int c = 0; c < 4; ++c) g.SetTextMatrix(r, c, CodonTableCell(r, c));
}

// The view is a static object, so the pointer handed over stays valid while the program runs.
void InstallOutputWindowsOfForms() { InstallOutputWindows(&g_forms_view); }

VELMO_REGISTER_FORM(Form5);
VELMO_REGISTER_FORM(Form10);
VELMO_REGISTER_FORM(Form10b);
VELMO_REGISTER_FORM(Form6);

}  // namespace velmo
