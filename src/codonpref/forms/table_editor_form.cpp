/*
 * Shows the state of a CodonPreferenceTableEditor and passes user actions back to it. Nearly all
 * handlers follow one path: call the editor, then let ShowEditor redraw the controls from the
 * editor's fields, so the controls hold no state of their own. Two flags steer this: showing_
 * silences handlers while controls are being filled, and closing_ tells QueryUnload that OK or
 * Cancel has already settled the edit.
 */
#include "codonpref/forms/table_editor_form.hpp"

#include <QColor>

#include "codon/forms/codon_forms.hpp"
#include "codonpref/forms/name_dialogs.hpp"
#include "platform/paths.hpp"
#include "platform/ui/dialogs.hpp"
#include "shell/output_header.hpp"
#include "data/data_model.hpp"

namespace velmo {

namespace {
constexpr int kWidth = 9075;
constexpr int kHeight = 5130;
constexpr int kGridLeft = 120;
constexpr int kGridTop = 120;
constexpr int kColWidth = 1160;

// Rows 3, 7 and 11 are taller, which sets the rows off in groups of four. ShowStateList adds up
// the same heights, so grid and drop-down list stay aligned.
int RowHeightOf(int row) { return row == 3 || row == 7 || row == 11 ? 350 : 250; }
}  // namespace

TBPrefUnPref::TBPrefUnPref() : Form(kName, "Pref-UnPref Table", kWidth, kHeight) {
  StyleCodonDialog(*this);
  Grid1.Move(kGridLeft, kGridTop, 4770, 4855);
  Label1.Move(5040, 120, 3855, 255);
  Label3.Move(5040, 375, 3855, 300);
  Label3.SetBorder(true);
  Label2.Move(5040, 840, 3855, 255);
  Combo1.Move(5040, 1095, 3855, 315);
  Command3.Move(5040, 1560, 1860, 400);
  Command4.Move(7035, 1560, 1860, 400);
  Command4.SetVisible(false);
  Label4.Move(5040, 2085, 3855, 1335);
  Label4.SetBorder(true);
  Label4.SetBackColor(QColor(255, 255, 0));
  Check1.Move(5040, 3540, 3855, 300);
  Command1.Move(6360, 4200, 1200, 400);
  Command2.Move(7695, 4200, 1200, 400);
  Command2.SetDefault(true);
  Command5.Move(5040, 4200, 1200, 400);
  Command5.SetVisible(false);
  Command5.SetEnabled(false);
  Combo2.SetFont("Verdana", 6.75, true);
  Combo2.SetVisible(false);

  Combo1.Click = [this] {
    // ShowEditor sets the list index itself; without this test a Click raised by that would select
    // a table again and start another redraw.
    if (showing_) return;
    editor_.SelectTable(Combo1.ListIndex());
    ShowEditor();
  };
  Check1.Click = [this] {
    if (showing_) return;
    editor_.SetExport(Check1.Value() == 1);
    ShowEditor();
  };
  Command3.Click = [this] {
    editor_.ToggleEditMode();
    ShowEditor();
  };
  // The name comes back through transfername, which the naming dialog calls on this form.
  Command4.Click = [] { ui::The<Dialog>().Show(ui::Modal); };
  Grid1.Click = [this] {
    if (showing_) return;
    editor_.ClickCell(Grid1.Row(), Grid1.Col());
    ShowEditor();
  };
  Combo2.Click = [this] {
    if (showing_) return;
    editor_.ChooseState(Combo2.ListIndex());
    ShowEditor();
  };
  Command5.Click = [this] { LoadTableFromFile(); };
  Command2.Click = [this] {
    editor_.Ok();
    // Set before Unload, because QueryUnload would otherwise call Cancel after the edit had been
    // accepted.
    closing_ = true;
    Unload();
  };
  Command1.Click = [this] {
    editor_.Cancel();
    closing_ = true;
    Unload();
  };
}

// The grid gets its size and the editor is opened before ShowEditor, which writes every cell and
// reads the editor's fields.
void TBPrefUnPref::Load() {
  help_context = 1050;
  SetGridGeometry();
  editor_.Open();
  MoveCodonDialog(*this);
  SetCaption("Pref-UnPref Table for: " + GetDataFileTitle(CurrentFileSlot));
  Label3.SetCaption(CodonPreferenceTableEditor::GeneticCodeLabel());
  ShowEditor();
}

void TBPrefUnPref::QueryUnload(bool& cancel, ui::UnloadMode mode) {
  (void)mode;
  // The window closes only through OK and Cancel (it has no close box); any other closing is Cancel.
  if (!closing_) editor_.Cancel();
  // Closing is never refused; an unfinished edit has been cancelled by this point.
  cancel = false;
}

void TBPrefUnPref::SetGridGeometry() {
  Grid1.SetRows(CodonPreferenceTableEditor::kRows);
  Grid1.SetCols(CodonPreferenceTableEditor::kCols);
  Grid1.SetFixedRows(0);
  Grid1.SetFixedCols(0);
  Grid1.SetWidth(4770);
  Grid1.SetHeight(4855);
  for (int r = 0; r < CodonPreferenceTableEditor::kRows; ++r) Grid1.SetRowHeight(r, RowHeightOf(r));
  for (int c = 0; c < CodonPreferenceTableEditor::kCols; ++c) Grid1.SetColWidth(c, kColWidth);
  Grid1.SetScrollBars(false);
}

// Entry point for the naming dialog; the redraw brings the new name and any changed buttons into
// view while this window is still open behind it.
void TBPrefUnPref::transfername(const std::string& name) {
  editor_.transfername(name);
  ShowEditor();
}

void TBPrefUnPref::LoadTableFromFile() {
  ui::FileDialogRequest request;
  request.title = "Open Data File";
  request.filter = "VELMO Format (*.vlm)|*.vlm|All Files (*.*)|*.*";
  request.folder = ExecutableFolder();
  const std::optional<std::string> path = ui::ShowFileDialog(request);
  // A dismissed file dialog leaves the editor and the display as they were.
  if (!path || path->empty()) return;
  (void)editor_.LoadTableFile(*path);
  ShowEditor();
}

// Rebuilds the whole display from the editor after each action, so a handler need not know which
// controls its action affects. showing_ spans the entire refill.
void TBPrefUnPref::ShowEditor() {
  showing_ = true;
  Combo1.Clear();
  for (const std::string& e : editor_.entries) Combo1.AddItem(e);
  // Comes after the items are added, since the index refers to the refilled list.
  Combo1.SetListIndex(editor_.selected_entry);
  Check1.SetVisible(editor_.export_visible);
  Check1.SetValue(editor_.export_ticked ? 1 : 0);
  Command3.SetCaption(editor_.edit_caption);
  Command4.SetVisible(editor_.save_visible);
  Label4.SetCaption(editor_.legend);
  for (int r = 0; r < CodonPreferenceTableEditor::kRows; ++r)
    for (int c = 0; c < CodonPreferenceTableEditor::kCols; ++c)
      Grid1.SetTextMatrix(r, c, editor_.cells[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]);
  // The editor's current cell is put back so that the grid selection follows the editor.
  Grid1.SetRow(editor_.current_row);
  Grid1.SetCol(editor_.current_col);
  ShowStateList();
  showing_ = false;
}

// Places the drop-down list over the cell being edited, or hides it when the editor offers no
// choice.
void TBPrefUnPref::ShowStateList() {
  const auto& list = editor_.state_list;
  Combo2.Clear();
  if (!list.visible) {
    Combo2.SetVisible(false);
    return;
  }
  // For row 5 and column 2 the rows above add 3 * 250 + 350 + 250 = 1350, so top is 1470 and left
  // is 120 + 2 * 1160 = 2440.
  int top = kGridTop;
  for (int r = 0; r < list.row; ++r) top += RowHeightOf(r);
  Combo2.Move(kGridLeft + list.col * kColWidth, top, kColWidth + 70, 315);
  for (const std::string& e : list.entries) Combo2.AddItem(e);
  Combo2.SetVisible(true);
  // Selected last, once the entries exist; this runs within ShowEditor, so showing_ keeps the
  // Click handler from taking it as a user's choice.
  Combo2.SetListIndex(list.selected);
}

VELMO_REGISTER_FORM(TBPrefUnPref);

}  // namespace velmo
