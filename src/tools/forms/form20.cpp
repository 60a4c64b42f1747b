/*
 * Runs the four-tab window for discrete distributions. The boxes of all tabs travel together in
 * one DistributionBoxes, read by Boxes and written by ShowBoxes, while state_ holds the result
 * text of each tab and the report title. OK passes both to RunDistributionOk with the current tab
 * and the count box that last had the focus. One output box serves all tabs, so TabChanged refills
 * it from state_. Load resets this state at each opening, and the constructor draws the formulas
 * once.
 */
#include "tools/forms/form20.hpp"

#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "shell/run_helpers.hpp"
#include "shell/tool_reports.hpp"
#include "tools/forms/tool_form_style.hpp"

namespace velmo {
namespace {

using namespace tool_style;

constexpr int kBoxHeight = 285;
constexpr int kWideBox = 950;
constexpr int kNarrowBox = 630;
// A place on a tab, given from the top of the tab control.
int OnTab(int top) { return top - kTabBarHeight; }

struct BoxPlace {
  int left, top, width;
};
// The count boxes Text1(0) to Text1(8), the decimal boxes Text2(0) to Text2(2) and the margins
// Text4(0) to Text4(2), with the tab each lies on.
constexpr int kCountTabs[9] = {3, 1, 1, 1, 1, 3, 0, 0, 2};
// Box numbers do not follow the tabs. The binomial n and k are boxes 6 and 7, the hypergeometric
// tab has 1 to 4, Poisson k is box 8, and the Ewens sample size and number of haplotypes are 0 and
// 5. kCountTabs and this table must therefore change together.
constexpr BoxPlace kCountPlaces[9] = {{3960, 1080, kWideBox}, {2970, 660, kNarrowBox}, {4170, 660, kNarrowBox},
                                      {1560, 1350, kNarrowBox}, {4170, 1020, kNarrowBox}, {3960, 1800, kWideBox},
                                      {3420, 1800, kWideBox},  {3420, 2160, kWideBox},  {3480, 2085, kWideBox}};
constexpr int kDecimalTabs[3] = {0, 2, 3};
// In order p, lambda and theta, each level with its label: p has its label at 1455 and its box at
// 1440.
constexpr BoxPlace kDecimalPlaces[3] = {{3420, 1440, kWideBox}, {3480, 1725, kWideBox}, {3960, 1440, kWideBox}};
constexpr BoxPlace kMarginPlaces[3] = {{2970, 1020, kNarrowBox}, {3600, 1740, kNarrowBox}, {3600, 2100, kNarrowBox}};

void PlaceLabel(ui::Label& l, int left, int top, int width, bool right = false) {
  l.Move(left, OnTab(top), width, 375);
  BoldLabel(l);
  if (right) l.SetAlignment(ui::Align::Right);
}

// Text at (x, y) in twips, in the box's font; returns where it ends.
double PrintAt(ui::PictureBox& p, double x, double y, const std::string& text) {
  p.current_x = x;
  p.current_y = y;
  p.Print(text);
  // The width is measured in the font in force, so callers set the font before each call and can
  // chain the returned position into the next piece of text.
  return x + p.TextWidth(text);
}

}  // namespace

Form20::Form20() : Form(kName, "Discrete Distributions", 7905, 4440) {
  SetBorderStyle(ui::BorderStyle::FixedDialog);
  SetControlBox(false);
  SSTab1.Move(120, 240, 6195, 2715);
  const char* captions[4] = {"Binomial", "Hypergeometric", "Poisson", "Ewens"};
  for (int i = 0; i < 4; ++i) SSTab1.SetTabCaption(i, captions[i]);
  SSTab1.Click = [this] { TabChanged(); };

  Picture1.Move(600, OnTab(480), 5000, 650);
  const char* binomial[3] = {"Value of  p:", "Value of  n:", "Value of  k:"};
  for (int i = 0; i < 3; ++i) {
    ui::Label& l = Label1.Add(i);
    l.SetCaption(binomial[i]);
    PlaceLabel(l, 2160, 1455 + 360 * i, 1515);
  }

  Label2.Move(720, OnTab(1335), 1995, 375);
  Label2.SetFont("MS Sans Serif", 12, true);
  // Three pairs, the opening sign at even indexes and the closing one at odd indexes: two pairs
  // side by side at the top, one below the fraction bar.
  const int parentheses[6][2] = {{2520, 480}, {3480, 480}, {3720, 480}, {4680, 480}, {3120, 1560}, {4125, 1560}};
  for (int i = 0; i < 6; ++i) {
    ui::Label& l = Label4.Add(i);
    l.SetCaption(i % 2 == 0 ? "(" : ")");
    l.Move(parentheses[i][0], OnTab(parentheses[i][1]), 615, 1215);
    l.SetFont("Courier New", 48);
  }
  DrawLine(Line1.Add(1), 2640, OnTab(1500), 2760, 60);

  Picture2.Move(1440, OnTab(540), 3495, 855);
  ui::Label& lambda_value = Label5.Add(0);
  lambda_value.SetCaption("Value of    :");
  PlaceLabel(lambda_value, 2280, 1740, 1455);
  ui::Label& poisson_k = Label5.Add(1);
  poisson_k.SetCaption("Value of  k:");
  PlaceLabel(poisson_k, 2280, 2100, 1515);
  Label6.SetCaption("\xCE\xBB");  // the Greek lambda
  PlaceLabel(Label6, 3240, 1740, 375);

  const char* ewens[3] = {"Sample Size:", "Value of Theta:", "NHap, Number of Haplotypes:"};
  const int ewens_places[3][2] = {{2385, 1080}, {2175, 1440}, {645, 1800}};
  for (int i = 0; i < 3; ++i) {
    ui::Label& l = Label3.Add(i);
    l.SetCaption(ewens[i]);
    // The width is chosen so that every label ends at 3900, just left of the boxes at 3960: the
    // first is 3900 - 2385 = 1515 wide.
    PlaceLabel(l, ewens_places[i][0], ewens_places[i][1], 3900 - ewens_places[i][0], true);
  }

  for (int i = 0; i <= 8; ++i) {
    ui::TextBox& box = Text1.Add(i, &SSTab1.Tab(kCountTabs[i]));
    const BoxPlace& p = kCountPlaces[i];
    box.Move(p.left, OnTab(p.top), p.width, kBoxHeight);
    box.SetMaxLength(5);
    box.SetBackColor(kWhite);
    BoldSmall(box);
  }
  Text1.OnGotFocus([this](int i) {
    // Remembered because the focus may have moved on by the time OK needs to know which count box
    // was edited last.
    last_count_box_ = i;
    Text1(i).SelectAll();
  });
  Text1.OnKeyPress([](int, int& key) { DiscardRefusedKey(key, NumberBoxKeyAccepted); });
  Text1.OnLostFocus([this](int i) { CountLostFocus(i); });
  for (int i = 0; i <= 2; ++i) {
    ui::TextBox& box = Text2.Add(i, &SSTab1.Tab(kDecimalTabs[i]));
    const BoxPlace& p = kDecimalPlaces[i];
    box.Move(p.left, OnTab(p.top), p.width, kBoxHeight);
    box.SetMaxLength(8);
    box.SetBackColor(kWhite);
    BoldSmall(box);
    ui::SelectOnFocus(box);
  }
  // Decimal boxes need their own filter, which receives the key by reference and can change or
  // drop it.
  Text2.OnKeyPress([](int, int& key) { FilterDistributionRealKey(key); });
  Text2.OnLostFocus([this](int i) {
    Text2(i).SetSelLength(0);
    // An emptied box gets a 0 when it is left, so it does not stay blank.
    if (Text2(i).Text().empty()) Text2(i).SetText("0");
  });
  for (int i = 0; i <= 2; ++i) {
    ui::TextBox& box = Text4.Add(i, &SSTab1.Tab(kHypergeometricTab));
    const BoxPlace& p = kMarginPlaces[i];
    box.Move(p.left, OnTab(p.top), p.width, kBoxHeight);
    BoldSmall(box);
    LockBox(box, kYellow);
  }
  Text4.OnLostFocus([this](int i) {
    if (Text4(i).Text().empty()) Text4(i).SetText("0");
  });

  ui::TextBox& output = Text5.Add(1, nullptr, true);
  output.Move(120, 3120, 6165, 1095);
  output.SetBackColor(kCyan);
  BoldSmall(output);

  const ui::CommandButton* order[4] = {&Command4, &Command3, &Command1, &Command2};
  for (int i = 0; i < 4; ++i) {
    // The cast is valid because the buttons are non-const members; the array only fixes their
    // order from top to bottom, at 2040, 2640, 3240 and 3840.
    auto& b = const_cast<ui::CommandButton&>(*order[i]);
    b.Move(6480, 2040 + 600 * i, 1230, 400);
    BoldSmall(b);
  }
  Command2.SetDefault(true);
  Command1.SetCancel(true);
  Command2.Click = [this] { Ok(); };
  Command1.Click = [this] { Unload(); };
  // The title is read at the click, so the report is named after the stored computation and not
  // after the tab on view.
  Command3.Click = [this] { PrintDialogResult(state_.report_title); };
  Command4.Click = [this] { SaveDialogResult(state_.report_title); };
  DrawFormulas();
}

void Form20::DrawFormulas() {
  // Binomial: P [X = k] = (n over k) p^k (1 - p)^(n - k).
  ui::PictureBox& b = Picture1;
  b.SetFont("MS Sans Serif", 12, true);
  const double mid = 180;
  double x = PrintAt(b, 240, mid, "P [X = k]  =  ");
  // n and k are both printed at this x, one at 30 and the other at 330, so they stand one above
  // the other between the tall parentheses.
  const double column = x + 120;
  b.SetFont("Courier New", 24);
  PrintAt(b, x, 0, "(");
  b.SetFont("MS Sans Serif", 10, true);
  PrintAt(b, column, 30, "n");
  PrintAt(b, column, 330, "k");
  b.SetFont("Courier New", 24);
  x = PrintAt(b, column + 180, 0, ")") + 60;
  b.SetFont("MS Sans Serif", 12, true);
  x = PrintAt(b, x, mid, "p");
  b.SetFont("MS Sans Serif", 8, true);
  // An exponent is printed in a smaller font 120 above the main line, at 180 - 120 = 60, and
  // starts 15 after its base.
  x = PrintAt(b, x + 15, mid - 120, "k") + 60;
  b.SetFont("MS Sans Serif", 12, true);
  x = PrintAt(b, x, mid, "(1 - p)");
  b.SetFont("MS Sans Serif", 8, true);
  PrintAt(b, x + 15, mid - 120, "n - k");

  // Poisson: P [X = k] = lambda^k e^(-lambda) / k!.
  ui::PictureBox& p = Picture2;
  p.SetFont("MS Sans Serif", 12, true);
  x = PrintAt(p, 120, 300, "P [X = k]  =  ");
  const double numerator = x + 60;
  double y = 60;
  // From here e tracks the right end of the numerator, which later sets the length of the fraction
  // bar.
  double e = PrintAt(p, numerator, y, "\xCE\xBB");
  p.SetFont("MS Sans Serif", 8, true);
  e = PrintAt(p, e + 15, y - 90, "k") + 60;
  p.SetFont("MS Sans Serif", 12, true);
  e = PrintAt(p, e, y, "e");
  p.SetFont("MS Sans Serif", 8, true);
  e = PrintAt(p, e + 15, y - 90, "-\xCE\xBB") + 30;
  p.Line(numerator - 30, 420, e, 420, QColor(0, 0, 0));
  p.SetFont("MS Sans Serif", 12, true);
  // Starts 120 left of the middle of the numerator, so that the short text sits roughly centred
  // under the bar.
  PrintAt(p, numerator + (e - numerator) / 2 - 120, 480, "k!");
}

void Form20::Load() {
  Command3.SetEnabled(false);
  Command4.SetEnabled(false);
  last_count_box_ = 3;
  // Drops the results of all four tabs, so none from an earlier opening can reappear when the tab
  // changes.
  state_ = DistributionWindowState{};
  Text5(1).SetText("");
  // The slot is the same number as the AnalysisCode set below; TabChanged rewrites it for the tab
  // chosen.
  AnalysisTitles[41] = kDistributionTabTitles[0];
  InputRejected = 0;
  AnalysisFailed = 0;
  ShowBoxes(DistributionExampleBoxes());
  host().SetStatusText("Discrete Distributions");
  AnalysisCode = 41;
  help_context = 10040;
  CentreOnMainWindow(400);
}

void Form20::UnloadEvent(bool&) { ShowAnalysisNameInStatus(); }

void Form20::ShowBoxes(const DistributionBoxes& b) {
  // The output box is left out, since its text comes from state_ and not from DistributionBoxes.
  for (int i = 0; i <= 8; ++i) Text1(i).SetText(b.counts[static_cast<std::size_t>(i)]);
  for (int i = 0; i <= 2; ++i) Text2(i).SetText(b.decimals[static_cast<std::size_t>(i)]);
  for (int i = 0; i <= 2; ++i) Text4(i).SetText(b.margins[static_cast<std::size_t>(i)]);
}

DistributionBoxes Form20::Boxes() const {
  DistributionBoxes b;
  for (int i = 0; i <= 8; ++i) b.counts[static_cast<std::size_t>(i)] = Text1(i).Text();
  for (int i = 0; i <= 2; ++i) b.decimals[static_cast<std::size_t>(i)] = Text2(i).Text();
  for (int i = 0; i <= 2; ++i) b.margins[static_cast<std::size_t>(i)] = Text4(i).Text();
  return b;
}

void Form20::TabChanged() {
  const int tab = SSTab1.Current();
  // The tab number indexes both the stored results and the titles, which run from 0 to 3, so any
  // other value is ignored.
  if (tab < 0 || tab > 3) return;
  // A tab whose result is still empty clears the output box, so text from another distribution is
  // not left standing.
  Text5(1).SetText(state_.tab_results[static_cast<std::size_t>(tab)]);
  AnalysisTitles[41] = kDistributionTabTitles[tab];
  host().SetStatusText(AnalysisTitles[41]);
}

void Form20::CountLostFocus(int index) {
  DistributionBoxes b = Boxes();
  // The index tells the update which count box was left; the boxes are then rewritten as a whole,
  // and the selection is cleared last.
  UpdateDistributionMargins(b, index);
  ShowBoxes(b);
  Text1(index).SetSelLength(0);
}

void Form20::Ok() {
  DistributionBoxes b = Boxes();
  const int tab = SSTab1.Current();
  const DistributionOutcome outcome = RunDistributionOk(b, tab, last_count_box_, state_);
  // Shown before the outcome is checked, so that values replaced by a refused run, such as the
  // restored examples, also reach the window.
  ShowBoxes(b);
  if (outcome == DistributionOutcome::Refused) return;
  Text5(1).SetText(state_.tab_results[static_cast<std::size_t>(tab)]);
  // An outcome that is neither Refused nor Computed still shows its text but does not enable the
  // report buttons. Once enabled, they stay so until the next Load.
  if (outcome == DistributionOutcome::Computed) {
    Command3.SetEnabled(true);
    Command4.SetEnabled(true);
  }
}

VELMO_REGISTER_FORM(Form20);

}  // namespace velmo
