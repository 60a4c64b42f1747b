/*
 * Runs the window that tests a 2 x 2 table. The text boxes hold the data: Boxes gathers them into
 * an IndependenceBoxes, a tool function works on that copy, and ShowBoxes writes it back. Leaving
 * a cell makes this round trip to refresh the totals, and OK makes it to run the tests. Load fills
 * in the example and keeps Print Output and Save Output disabled until a run succeeds.
 */
#include "tools/forms/form12.hpp"

#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "shell/run_helpers.hpp"
#include "shell/tool_reports.hpp"
#include "tools/forms/tool_form_style.hpp"

namespace velmo {
namespace {

using namespace tool_style;

constexpr int kBoxWidth = 850;
constexpr int kBoxHeight = 285;

// The places of the totals by the index of Text4: N, a+c, b+d, a+b, c+d.
constexpr int kTotalPlaces[5][2] = {{3000, 1140}, {720, 1140}, {1800, 1140}, {3000, 240}, {3000, 600}};
// Cells 1 to 4 are a, b, c and d, read row by row. Cells 1 and 3 share the left edge 720, and
// their sum a+c stands below them at the same left edge.
constexpr int kCellPlaces[4][2] = {{720, 240}, {1800, 240}, {720, 600}, {1800, 600}};

void ResultBox(ui::TextBox& box, int height) {
  // Heights are given from the top of the tab control, so the box lands at 900 - 360 = 540 on its
  // page.
  box.Move(420, 900 - kTabBarHeight, 4635, height);
  box.SetBackColor(kCyan);
  BoldSmall(box);
  LockBox(box, kCyan);
}

}  // namespace

Form12::Form12() : Form(kName, "Tests of Independence", 5760, 5235) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  for (int i = 1; i <= 4; ++i) {
    ui::TextBox& cell = Text1.Add(i);
    cell.Move(kCellPlaces[i - 1][0], kCellPlaces[i - 1][1], kBoxWidth, kBoxHeight);
    cell.SetMaxLength(5);
    cell.SetBackColor(kWhite);
    ui::SelectOnFocus(cell);
  }
  Text1.OnKeyPress([](int, int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); });
  Text1.OnLostFocus([this](int i) { CellLostFocus(i); });
  for (int i = 0; i <= 4; ++i) {
    ui::TextBox& total = Text4.Add(i);
    total.Move(kTotalPlaces[i][0], kTotalPlaces[i][1], kBoxWidth, kBoxHeight);
    LockBox(total, kYellow);
  }
  // The first line is the vertical one, 30 wide and 1200 high; the second is horizontal, 3120 wide
  // and 30 high.
  DrawLine(Line1.Add(1), 2820, 240, 30, 1200);
  DrawLine(Line1.Add(0), 720, 1020, 3120, 30);

  for (ui::CommandButton* b : {&Command2, &Command1, &Command3, &Command4}) BoldSmall(*b);
  Command2.Move(4380, 540, 1200, 400);
  Command1.Move(4380, 1020, 1200, 400);
  Command3.Move(3000, 4680, 1200, 400);
  Command4.Move(4380, 4680, 1230, 400);
  Command2.SetDefault(true);
  Command1.SetCancel(true);
  Command2.Click = [this] { Ok(); };
  Command1.Click = [this] { Unload(); };
  Command3.Click = [] { PrintDialogResult(); };
  Command4.Click = [] { SaveDialogResult(); };

  SSTab1.Move(120, 1920, 5475, 2595);
  SSTab1.SetTabCaption(0, "&Fisher's Exact test");
  SSTab1.SetTabCaption(1, "Chi-Square test");
  SSTab1.SetTabCaption(2, "G-test");
  for (ui::Label* l : {&Label2, &Label3}) {
    l->Move(420, 600 - kTabBarHeight, 1755, 315);
    BoldSmall(*l);
  }
  ResultBox(Text2, 1155);
  ResultBox(Text5.Add(0, nullptr, true), 1155);
  ResultBox(Text8.Add(0, nullptr, true), 1395);
}

void Form12::Load() {
  Command3.SetEnabled(false);
  Command4.SetEnabled(false);
  InputRejected = 0;
  AnalysisFailed = 0;
  ShowBoxes(IndependenceExampleBoxes());
  host().SetStatusText("Tests of Independence");
  AnalysisCode = 40;
  help_context = 10040;
  CentreOnMainWindow(400);
}

// Cancel, Esc or the window manager's close: the status panel goes back to the output shown.
void Form12::UnloadEvent(bool&) { ShowAnalysisNameInStatus(); }

void Form12::ShowBoxes(const IndependenceBoxes& b) {
  // The control array counts from 1 and b.cells from 0, hence the shift by one.
  for (int i = 1; i <= 4; ++i) Text1(i).SetText(b.cells[static_cast<std::size_t>(i - 1)]);
  for (int i = 0; i <= 4; ++i) Text4(i).SetText(b.totals[static_cast<std::size_t>(i)]);
  Text2.SetText(b.fisher);
  Text5(0).SetText(b.chi_square);
  Text8(0).SetText(b.g_test);
}

IndependenceBoxes Form12::Boxes() const {
  IndependenceBoxes b;
  for (int i = 1; i <= 4; ++i) b.cells[static_cast<std::size_t>(i - 1)] = Text1(i).Text();
  for (int i = 0; i <= 4; ++i) b.totals[static_cast<std::size_t>(i)] = Text4(i).Text();
  // The results are read too, because ShowBoxes writes every field: without them, leaving a cell
  // would blank the three result boxes.
  b.fisher = Text2.Text();
  b.chi_square = Text5(0).Text();
  b.g_test = Text8(0).Text();
  return b;
}

void Form12::CellLostFocus(int index) {
  IndependenceBoxes b = Boxes();
  UpdateIndependenceTotals(b);
  ShowBoxes(b);
  // Done after ShowBoxes has rewritten the text, so that the cell just left does not stay
  // highlighted.
  Text1(index).SetSelLength(0);
}

void Form12::Ok() {
  IndependenceBoxes b = Boxes();
  // A refused run leaves the window as it was, since b is only a copy. The report buttons also
  // keep their state, so an earlier successful run can still be printed or saved.
  if (!RunIndependenceTests(b)) return;
  ShowBoxes(b);
  Command3.SetEnabled(true);
  Command4.SetEnabled(true);
}

VELMO_REGISTER_FORM(Form12);

}  // namespace velmo
