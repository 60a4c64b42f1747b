/*
 * Draws the data viewer as a name grid plus one single-column grid for each site on the page, and
 * provides the dialog for its display options. Load builds a DataViewPage, lays the controls out
 * from its geometry and fills them. A scroll bar change first updates the page and then calls
 * Refresh, which rewrites the texts, repaints the filter and moves the selection marker. A click
 * goes through ClickCell to the page's Select, then to the marker and labels. The options dialog
 * writes the global display flags and reloads the viewer.
 */
#include "dialogs/forms/data_view_form.hpp"

#include <QColor>

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/host.hpp"
#include "platform/ui/help.hpp"
#include "platform/windows.hpp"
#include "shell/dialog_table.hpp"
#include "shell/output_header.hpp"

namespace velmo {
namespace {

// Trailing spaces are cut before underscores become spaces, so an underscore at the end of a name
// survives as a space.
std::string ShownName(std::int32_t sequence) {
  std::string name = SequenceNames[sequence].str();
  while (!name.empty() && name.back() == ' ') name.pop_back();
  return ReplaceUnderscoresWithSpaces(name);
}

// Splits 0xRRGGBB into its bytes: 0xFFFF00 gives red 255, green 255, blue 0.
QColor Rgb(std::uint32_t c) { return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF); }

// Distance between the left edges of neighbouring site grids. The grids are 225 wide, so each
// overlaps the next by 15.
constexpr int kColumnStep = 210;
constexpr int kNameColumn = 2170;

}  // namespace

DataViewForm::DataViewForm() : Form(kName, "Display Data", 9165, 5445, Kind::MdiChild) {
  SetBorderStyle(ui::BorderStyle::FixedSingle);
  SetBackColor(QColor(255, 255, 192));
  lblSS.Add(0, this).SetCaption("Site state:  ");
  lblSS.Add(1, this).SetCaption("Sequence name:");
  // Site grid 0 exists from construction on; Load finds it with Has and adds the others.
  grdPs.Add(0, &pan3Contenedor).SetVisible(false);
  pan3Nuc.SetBackColor(QColor(255, 0, 255));
  pan3Nuc.SetVisible(false);
  vsbVertical.SetTracking(false);
  hsbHoriz.SetTracking(false);
  for (ui::Label* l : {&lblCur, &lblPosicion, &lblSecuencia, &lblEstado, &Label1, &lblRango, &Label2})
    l->SetFont("Sans Serif", 8.25, true);
  lblSS(0).SetFont("Sans Serif", 8.25, true);
  lblSS(1).SetFont("Sans Serif", 8.25, true);
}

void DataViewForm::Load() {
  SetBusyIndicator(1);
  SetGaugePercent(100);
  DataViewOpen = 1;
  SetCaption("Display Data of: " + GetDataFileTitle(CurrentFileSlot));
  // A new page object resets scroll position and selection, and everything below reads its
  // geometry, so it must come first.
  page_ = std::make_unique<DataViewPage>(NumSequences, NumSites);
  const DataViewPage& p = *page_;
  const int rows = p.GridRows;
  const int grid_height = (row_height_ + 15) * rows + 25;

  grdPob.SetGridFont("Monospace", 8);
  grdPob.SetRows(rows);
  grdPob.SetCols(2);
  grdPob.SetFixedRows(1);
  grdPob.SetFixedCols(1);
  grdPob.SetColWidth(0, p.NumberColumnWidth);
  grdPob.SetColWidth(1, kNameColumn);
  for (int r = 0; r < rows; ++r) grdPob.SetRowHeight(r, row_height_);
  grdPob.Move(60, 60, p.NumberColumnWidth + 2220, grid_height);
  // Equals the right edge of the name grid: with a number column of 300 both come to 2580, so the
  // site grids join it without a gap.
  const int first_left = 60 + kNameColumn + p.NumberColumnWidth + 50;
  for (std::int32_t c = 0; c < p.SiteColumns; ++c) {
    ui::Grid& g = grdPs.Has(c) ? grdPs(c) : grdPs.Add(c, &pan3Contenedor);
    g.SetGridFont("Monospace", 8);
    g.SetRows(rows);
    g.SetCols(1);
    g.SetFixedRows(1);
    g.SetFixedCols(0);
    g.SetColWidth(0, 200);
    for (int r = 0; r < rows; ++r) g.SetRowHeight(r, row_height_);
    g.Move(first_left + kColumnStep * c, 60, 225, grid_height);
    // The column index is captured by value, so each grid reports its own position on the page,
    // not a site number.
    g.Click = [this, c] { ClickCell(c); };
    g.SetVisible(true);
  }
  const int right = first_left + kColumnStep * p.SiteColumns + 30;
  vsbVertical.SetVisible(p.VerticalBar);
  if (p.VerticalBar) {
    // Both bars start at 2 to agree with the page's initial VerticalPosition and
    // PreviousScrollPosition; another start value would offset the rows or the first scroll step.
    vsbVertical.SetRange(2, p.VerticalMax);
    vsbVertical.SetValue(2);
    vsbVertical.SetSmallChange(1);
    vsbVertical.SetLargeChange(1);
  }
  vsbVertical.Move(right, 60, 255, grid_height);
  hsbHoriz.SetVisible(p.HorizontalBar);
  if (p.HorizontalBar) {
    hsbHoriz.SetRange(2, p.HorizontalMax);
    hsbHoriz.SetValue(2);
    hsbHoriz.SetSmallChange(1);
    hsbHoriz.SetLargeChange(p.HorizontalPageStep);
  }
  hsbHoriz.Move(60, 80 + grid_height, right - 60, 255);
  pan3Contenedor.Move(60, 60, right + 315, grid_height + 420);
  vsbVertical.Change = [this] {
    page_->VerticalChange(vsbVertical.Value());
    Refresh(true);
  };
  // Scroll only notes that the thumb was dragged; the following Change uses that note to choose
  // between an absolute jump and a relative move.
  hsbHoriz.Scroll = [this] { page_->HorizontalScroll(); };
  hsbHoriz.Change = [this] {
    page_->HorizontalChange(hsbHoriz.Value());
    Refresh(false);
  };
  pan3Nuc.Move(0, 0, 225, 270);

  const int below = grid_height + 560;
  lblCur.Move(120, below, 1600, 255);
  lblPosicion.Move(1800, below, 1200, 255);
  lblSS(1).Move(120, below + 300, 1600, 255);
  // The site filter is as wide as its longest entry needs ("Variable (polymorphic) sites 3,4
  // nuc"), its right edge where the window's controls end; the range labels before it hold a
  // range of eight-digit sites, and the sequence name twenty capitals.
  lblSecuencia.Move(1800, below + 300, 2400, 255);
  lblSS(0).Move(120, below + 600, 1600, 255);
  lblEstado.Move(1800, below + 600, 3600, 510);
  Label1.Move(4260, below, 1500, 255);
  lblRango.Move(4260, below + 300, 1590, 255);
  Label2.Move(5910, below, 2500, 255);
  cboCodon.Move(5910, below + 300, 3090, 315);

  FillNames();
  FillRows(true);
  lblRango.SetCaption(p.RangeText());
  cboCodon.Click = [this] { Paint(cboCodon.ListIndex()); };
  cboCodon.Clear();
  for (const std::string& e : SiteFilterEntries()) cboCodon.AddItem(e);
  cboCodon.SetListIndex(0);
  // Paint records its entry in mark_choice_, so a value other than 0 here means that setting the
  // list index has not painted entry 0 and it must be done now.
  if (mark_choice_ != 0) Paint(0);
  grdPob.SetRow(0);
  grdPob.SetCol(0);
  Move(0, 0, 9165, 5445);
  help_context = 1100;
  // The first sequence's cell at site 1 selected, as a click would.
  grdPs(0).SetRow(1);
  ClickCell(0);
  SetBusyIndicator(0);
}

void DataViewForm::UnloadEvent(bool&) { DataViewOpen = 0; }

void DataViewForm::FillNames() {
  const DataViewPage& p = *page_;
  for (int r = 1; r < p.GridRows; ++r) {
    const std::int32_t q = p.SequenceOfRow(r);
    grdPob.SetTextMatrix(r, 0, std::to_string(q));
    grdPob.SetTextMatrix(r, 1, ShownName(q));
  }
  // With coding regions the header row holds the amino acids of the first sequence, so its name is
  // put beside them.
  if (FileCodingRegionsDefined[FileSlot()] == 1)
    grdPob.SetTextMatrix(0, 1, ShownName(1));
}

// Header letters depend on the site alone, so a vertical scroll passes false and leaves them as
// they are.
void DataViewForm::FillRows(bool header) {
  const DataViewPage& p = *page_;
  for (std::int32_t c = 0; c < p.SiteColumns; ++c) {
    const std::int32_t s = p.FirstSite + c;
    ui::Grid& g = grdPs(c);
    if (header) g.SetTextMatrix(0, 0, DataViewHeader(s));
    for (int r = 1; r < p.GridRows; ++r) g.SetTextMatrix(r, 0, DataViewCell(p, r, s));
  }
}

void DataViewForm::Paint(int entry) {
  // A list without a selected entry gives a negative index; the current colours and mark_choice_
  // then stay.
  if (entry < 0) return;
  mark_choice_ = entry;
  const DataViewPage& p = *page_;
  for (std::int32_t c = 0; c < p.SiteColumns; ++c) {
    const ColumnColors colours = SiteColumnColors(entry, p.FirstSite + c);
    ui::Grid& g = grdPs(c);
    for (int r = 1; r < p.GridRows; ++r) {
      // The colour setters act on the grid's current cell, so row and column are set before them.
      // Row 0, the header, is left uncoloured.
      g.SetRow(r);
      g.SetCol(0);
      g.SetCellBackColor(Rgb(colours.back));
      g.SetCellForeColor(Rgb(colours.fore));
    }
  }
}

// Call it after the page's change method. A vertical move changes names but not headers, a
// horizontal one the reverse. Colours are repainted because a grid keeps its place while the site
// it shows changes.
void DataViewForm::Refresh(bool vertical) {
  if (vertical) FillNames();
  FillRows(!vertical);
  Paint(mark_choice_);
  if (page_->FollowSelection()) {
    ShowMarker(page_->SelectedColumn);
    // The selected sequence and site are the same after a scroll, so the saved texts are put back
    // without being computed again. They outlive the time the cell is off the page.
    lblSecuencia.SetCaption(saved_sequence_);
    lblPosicion.SetCaption(saved_position_);
    lblEstado.SetCaption(saved_state_);
  } else {
    pan3Nuc.SetVisible(false);
    lblSecuencia.SetCaption("");
    lblPosicion.SetCaption("");
    lblEstado.SetCaption("");
  }
  lblRango.SetCaption(page_->RangeText());
}

void DataViewForm::ClickCell(int column) {
  const int row = grdPs(column).Row();
  if (!page_->Select(row, column)) return;  // the header row selects nothing
  ShowMarker(column);
  FillLabels(page_->SelectedSequence(), page_->SelectedSite());
}

void DataViewForm::ShowMarker(int column) {
  const DataViewPage& p = *page_;
  pan3Nuc.SetVisible(false);
  // SelectedRow shifts with every vertical scroll even when the reference row is selected, so row
  // 1 is forced in that case.
  const int row = p.ReferenceRowSelected ? 1 : p.SelectedRow;
  // Rows are taken as 270 high below the grids' top at 60: row 3 puts the marker at 870.
  pan3Nuc.Move(grdPs(column).Left(), 60 + 270 * row, 225, 270);
  pan3Nuc.SetCaption(DataViewMarker(p.SelectedSequence(), p.SelectedSite()));
  pan3Nuc.SetVisible(true);
}

void DataViewForm::FillLabels(std::int32_t sequence, std::int32_t site) {
  lblSecuencia.SetCaption(ShownName(sequence));
  lblPosicion.SetCaption(std::to_string(site));
  lblEstado.SetCaption(DescribeSiteClass(SiteClass[site], site));
  // Refresh blanks the labels when the cell leaves the page, so copies are kept to restore them.
  saved_sequence_ = lblSecuencia.Caption();
  saved_position_ = lblPosicion.Caption();
  saved_state_ = lblEstado.Caption();
}

VELMO_REGISTER_FORM(DataViewForm);

Form4::Form4() : Form(kName, "Display Data Options", 5400, 2700) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  Frame3D1.Move(120, 120, 5055, 1695);
  Check3D1.Move(240, 420, 255, 255);
  Panel3D1.Move(600, 300, 4300, 600);
  Check3D2.Move(240, 1140, 4000, 255);
  Command1.Move(2760, 1980, 1140, 375);
  Command2.Move(4020, 1980, 1140, 375);
  // Enter and Esc both cancel.
  Command1.SetDefault(true);
  Command1.SetCancel(true);
  // A click on the panel toggles the check box beside it, so the panel works as its caption.
  Panel3D1.Click = [this] { Check3D1.SetValue(Check3D1.Value() == 1 ? 0 : 1); };
  Command1.Click = [this] { Unload(); };
  Command2.Click = [this] {
    ShowIdentityDots = Check3D1.Value() == 1 ? 1 : 0;
    // The stale mark is set only if a flag differs from its value at load, and only if the array
    // has an element 1 to write. The reload below is requested in either case.
    if (ShowIdentityDots != dots_at_load_ && DataViewStale.Upper() >= 1) DataViewStale(1) = 1;
    PolymorphicLowerCase = Check3D2.Value() == 1 ? 1 : 0;
    if (PolymorphicLowerCase != lower_at_load_ && DataViewStale.Upper() >= 1) DataViewStale(1) = 1;
    Unload();
    ReloadDataViewWindow(CurrentFileSlot);
    windows().BringMainToFront();
  };
}

void Form4::Load() {
  Check3D1.SetValue(ShowIdentityDots == 1 ? 1 : 0);
  Check3D2.SetValue(PolymorphicLowerCase == 1 ? 1 : 0);
  // Kept for Command2, which compares the new choices with them.
  dots_at_load_ = ShowIdentityDots;
  lower_at_load_ = PolymorphicLowerCase;
  CentreOnMainWindow();
}

VELMO_REGISTER_FORM(Form4);

// Topic 1100 is the number Load assigns to help_context; the two must stay equal for the viewer to
// open this text.
const ui::HelpTopic help_data_view({1100, "View Data",
    "The alignment of the included sequences, 28 sites and 14 sequences at a time, with the first sequence\r\n"
    "fixed on top. A dot shows a nucleotide equal to that of the first sequence, and the nucleotides of\r\n"
    "polymorphic sites are in lower case (Display > View Data Options). With coding regions the top row\r\n"
    "shows the amino acids of the first sequence. Choose a class of sites or codons to colour their columns;\r\n"
    "click a cell to see its site, sequence and site state.",
    {"view data", "alignment", "identity", "polymorphic sites", "codons"}});

// The forms are looked up inside the lambdas, so registering does not touch them. Form4 is shown
// modally, the viewer is not.
void RegisterDataViewForms() {
  RegisterDialog("mulpop1", [] { ui::The<DataViewForm>().Show(); });
  RegisterDialog("Form4", [] { ui::The<Form4>().Show(ui::Modal); });
}

}  // namespace velmo
