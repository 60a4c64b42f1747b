// The form-text check and the widening of captions: a form whose controls are drawn too narrow
// for their texts, checked before it is shown (as drawn) and after (as fitted), and the script
// driver's check-text command on it.
#include <QImage>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QWidget>
#include <algorithm>
#include <set>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"
#include "platform/ui/picture_box.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/text_fit.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

constexpr const char* kLong = "A caption far wider than the control drawn for it";

class NarrowForm final : public Form {
 public:
  static constexpr const char* kName = "NarrowForm";
  NarrowForm() : Form(kName, "Narrow", 6000, 4000) {
    Label1.Move(120, 120, 900, 255);
    Command1.Move(1140, 120, 900, 375);  // on Label1's row, to its right
    Label2.Move(120, 600, 4000, 255);    // fits
    Frame1.Move(120, 1000, 2000, 1200);
    Check1.Move(120, 300, 1200, 300);
    Option1.Move(120, 700, 1700, 300);   // fits
    Command2.Move(4500, 3000, 1200, 375);
    List1.Move(2400, 1000, 900, 900);
    List1.AddItem("short");
    List1.AddItem(kLong);
    Text1.Move(120, 2400, 600, 315);
    Text1.SetText("123456789012345");
    Grid1.Move(2400, 2000, 3000, 900);
    Grid1.SetRows(2);
    Grid1.SetCols(4);
    Grid1.SetTextMatrix(0, 1, "Midpoint");
    Grid1.SetTextMatrix(1, 1, "12345");
    Grid1.SetColWidth(0, 150);  // narrower than its cells
    Grid1.SetTextMatrix(1, 0, "   Sequences Used");
    Grid1.SetTextMatrix(0, 0, "  Window ");
    Grid1.SetTextMatrix(1, 2, "    14");
    Grid1.SetTextMatrix(1, 3, "  10001-20000");
  }
  Label Label1{*this, "Label1", -1, kLong};
  Label Label2{*this, "Label2", -1, "Fits"};
  CommandButton Command1{*this, "Command1", -1, "&Update the Sequence Sets"};
  Frame Frame1{*this, "Frame1", -1, "A frame title wider than its frame"};
  CheckBox Check1{Frame1, "Check1", -1, "Compute Pi (Jukes and Cantor)"};
  OptionButton Option1{Frame1, "Option1", -1, "Short"};
  CommandButton Command2{*this, "Command2", -1, "OK"};
  ListBox List1{*this, "List1"};
  TextBox Text1{*this, "Text1"};
  FlexGrid Grid1{*this, "Grid1"};
};
VELMO_REGISTER_FORM(NarrowForm);

std::set<std::string> Names(const std::vector<CutText>& cuts) {
  std::set<std::string> names;
  for (const CutText& c : cuts) names.insert(c.control);
  return names;
}

using TextFitTest = testing::UiTest;

TEST_F(TextFitTest, NamesEveryCutTextWithItsControl) {
  NarrowForm& f = The<NarrowForm>();
  const std::vector<CutText> cuts = FindCutTexts(f);
  EXPECT_EQ(Names(cuts), (std::set<std::string>{"NarrowForm.Label1", "NarrowForm.Command1", "NarrowForm.Frame1",
                                                 "NarrowForm.Check1", "NarrowForm.List1 entry 1", "NarrowForm.Text1"}))
      << DescribeCutTexts(cuts);
  for (const CutText& c : cuts) EXPECT_GT(c.needed, c.room) << c.control;
  const auto button = std::find_if(cuts.begin(), cuts.end(), [](const CutText& c) { return c.control == "NarrowForm.Command1"; });
  ASSERT_NE(button, cuts.end());
  EXPECT_EQ(button->text, "Update the Sequence Sets");  // as shown: the access key's & is not drawn
  EXPECT_NE(DescribeCutTexts(cuts).find("NarrowForm.Label1: \"" + std::string(kLong) + "\" needs "), std::string::npos);
  f.Unload();
}

// Combo boxes: a drop-down list showing its short first entry, one of whose other entries its box
// would cut once chosen; a box that takes typing, whose typed text (no entry) it cuts; one that
// holds all its entries.
class ComboForm final : public Form {
 public:
  static constexpr const char* kName = "ComboForm";
  ComboForm() : Form(kName, "Combos", 6000, 2000) {
    Combo1.Move(120, 120, 1500, 315);
    for (const char* t : {"short", kLong, "also short"}) Combo1.AddItem(t);
    Combo1.SetListIndex(0);
    Combo2.Move(120, 600, 1500, 315);
    Combo2.AddItem("typed");
    Combo2.SetText(kLong);
    Combo3.Move(120, 1080, 1500, 315);
    for (const char* t : {"one", "two"}) Combo3.AddItem(t);
    Combo3.SetListIndex(1);
  }
  ComboBox Combo1{*this, "Combo1"};
  ComboBox Combo2{*this, "Combo2", -1, false};
  ComboBox Combo3{*this, "Combo3"};
};
VELMO_REGISTER_FORM(ComboForm);

TEST_F(TextFitTest, EveryEntryOfAComboShowsWholeOnceChosen) {
  ComboForm& f = The<ComboForm>();
  f.Show();
  const std::vector<CutText> cuts = FindCutTexts(f);
  EXPECT_EQ(Names(cuts), (std::set<std::string>{"ComboForm.Combo1 entry 1", "ComboForm.Combo2"})) << DescribeCutTexts(cuts);
  for (const CutText& c : cuts) EXPECT_EQ(c.text, kLong) << c.control;
  // Widened to its widest entry, the box holds them all.
  WidenToTexts(f.Combo1);
  EXPECT_EQ(Names(FindCutTexts(f)), (std::set<std::string>{"ComboForm.Combo2"}));
}

TEST_F(TextFitTest, ShowingWidensCaptionsAndKeepsTheLayout) {
  NarrowForm& f = The<NarrowForm>();
  const int gap = f.Command1.Left() - (f.Label1.Left() + f.Label1.Width());
  const int form_width = f.Width(), frame_width = f.Frame1.Width(), list_left = f.List1.Left();
  const int label2_width = f.Label2.Width(), option_width = f.Option1.Width();
  f.Show();
  // The captions fit now; what no caption widens (a list entry, a text box's text) is still reported.
  EXPECT_EQ(Names(FindCutTexts(f)), (std::set<std::string>{"NarrowForm.List1 entry 1", "NarrowForm.Text1"}));
  EXPECT_EQ(f.Label1.Left(), 120);
  EXPECT_EQ(f.Command1.Left() - (f.Label1.Left() + f.Label1.Width()), gap);  // the row moved along
  EXPECT_GT(f.Frame1.Width(), frame_width);  // the frame grew for its title and its check box
  EXPECT_GE(f.Frame1.Width(), f.Check1.Left() + f.Check1.Width());
  EXPECT_GT(f.List1.Left(), list_left);       // the list is on the frame's row
  EXPECT_GT(f.Width(), form_width);           // and the form holds them all
  EXPECT_GE(f.ScaleWidth(), f.Command1.Left() + f.Command1.Width());
  EXPECT_EQ(f.Label2.Width(), label2_width);  // what fits keeps its size
  EXPECT_EQ(f.Option1.Width(), option_width);
  // A caption set while the form is shown widens its control too.
  f.Command2.SetCaption("Close the window");
  EXPECT_TRUE(Names(FindCutTexts(f)).count("NarrowForm.Command2") == 0);
  f.Unload();
}

TEST_F(TextFitTest, GridColumnsWidenToTheirCellsAndNumbersLoseTheirPadding) {
  NarrowForm& f = The<NarrowForm>();
  EXPECT_GT(f.Grid1.ColWidth(0), 150);
  EXPECT_EQ(f.Grid1.TextMatrix(1, 0), "   Sequences Used");  // a text keeps its indent
  EXPECT_EQ(f.Grid1.TextMatrix(0, 0), "  Window ");          // and so does a heading
  EXPECT_EQ(f.Grid1.TextMatrix(1, 2), "14");
  EXPECT_EQ(f.Grid1.TextMatrix(1, 3), "10001-20000");
  f.Grid1.SetColWidth(1, 150);  // narrower than "Midpoint": the column keeps its widest cell
  f.Grid1.SetColWidth(2, 0);   // a column drawn 0 wide stays hidden
  EXPECT_GT(f.Grid1.ColWidth(1), 150);
  EXPECT_EQ(f.Grid1.ColWidth(2), 0);
  for (const CutText& c : FindCutTexts(f)) EXPECT_EQ(c.control.find("Grid1"), std::string::npos) << c.control;
  f.Unload();
}

// A grid of one text cell, drawn as the screen draws it.
class CellForm final : public Form {
 public:
  static constexpr const char* kName = "CellForm";
  CellForm() : Form(kName, "Cell", 6000, 2000) {
    Grid1.Move(120, 120, 5000, 1200);
    Grid1.SetRows(2);
    Grid1.SetCols(3);
    Grid1.SetColAlignment(1, 1);  // left: the text starts where it starts in a wider column
  }
  // The pixels of the cell (1, 1) with column 1 `width` pixels wide: as many as a column
  // `narrow_` wide shows beside its grid line.
  QImage CellAt(int width) {
    Grid1.Table()->setColumnWidth(1, width);
    QRect r = Grid1.Table()->visualRect(Grid1.Table()->model()->index(1, 1));  // without the grid line
    r.setWidth(std::min(r.width(), narrow_ - 1));
    return Grid1.Table()->viewport()->grab().toImage().copy(r);
  }
  int narrow_ = 0;
  FlexGrid Grid1{*this, "Grid1"};
};
VELMO_REGISTER_FORM(CellForm);

TEST_F(TextFitTest, GridCellsAreFittedAndCheckedAsTheGridDrawsThem) {
  // Texts whose advance is not a whole number of pixels: the drawing cuts a text wider than its
  // room by a fraction of a pixel, and the grid line takes the column's last pixel.
  const struct {
    const char* font;
    double points;
    const char* text;
  } cases[] = {{"Monospace", 9, "Differences"},     {"Monospace", 9, "   Autosomal"},
               {"Monospace", 9, "Freq. Obs."},      {"MS Sans Serif", 8.25, "Seg. Sites/Mutat. (obs): "},
               {"MS Sans Serif", 8.25, "Chromosomal Location"}, {"Courier New", 9, "UUU-F"}};
  for (const auto& c : cases) {
    CellForm& f = The<CellForm>();
    f.Grid1.SetGridFont(c.font, c.points);
    f.Grid1.SetColWidth(1, 150);
    f.Grid1.SetTextMatrix(1, 1, c.text);  // widens the column to the text as drawn
    f.Show();
    const int fitted = f.Grid1.Table()->columnWidth(1);
    f.narrow_ = fitted;
    const QImage wide = f.CellAt(fitted + 40);
    EXPECT_EQ(f.CellAt(fitted), wide) << c.text << ": the fitted column draws it cut";
    EXPECT_TRUE(FindCutTexts(f).empty()) << DescribeCutTexts(FindCutTexts(f));
    // One pixel less and the drawing cuts the text: so does the check.
    f.narrow_ = fitted - 1;
    EXPECT_NE(f.CellAt(fitted - 1), f.CellAt(fitted + 40)) << c.text << ": one pixel less still draws it whole";
    f.Grid1.Table()->setColumnWidth(1, fitted - 1);
    EXPECT_EQ(Names(FindCutTexts(f)), std::set<std::string>{"CellForm.Grid1 cell 1 1"}) << c.text;
    f.Unload();
    CollectUnloadedForms();
  }
}

class BoxForm final : public Form {
 public:
  static constexpr const char* kName = "BoxForm";
  BoxForm() : Form(kName, "Box", 3000, 2000) { Text1.Move(120, 120, 1500, 500); }
  TextBox Text1{*this, "Text1", -1, true};
};
VELMO_REGISTER_FORM(BoxForm);

TEST_F(TextFitTest, GridTextsAreMeasuredInTheFontTheyAreDrawnIn) {
  CellForm& f = The<CellForm>();
  f.Grid1.SetGridFont("MS Sans Serif", 8.25);
  f.Grid1.SetColWidth(0, 150);
  f.Grid1.SetColWidth(2, 150);
  f.Grid1.SetTextMatrix(1, 0, "Chromosomal Location");
  const int small = f.Grid1.ColWidth(0);
  // A larger font refits the columns: the text measured before is measured anew.
  f.Grid1.SetGridFont("MS Sans Serif", 14);
  EXPECT_GT(f.Grid1.ColWidth(0), small);
  f.Grid1.SetTextMatrix(1, 2, "Chromosomal Location");
  EXPECT_EQ(f.Grid1.ColWidth(2), f.Grid1.ColWidth(0));
  EXPECT_TRUE(FindCutTexts(f).empty()) << DescribeCutTexts(FindCutTexts(f));
  // The general alignment: numbers right, every other text left.
  const struct {
    const char* text;
    int code;
  } cases[] = {{"12", 7},   {"-0.125", 7}, {"1e3", 7},   {"   7.5", 7}, {"007", 7}, {"-", 1},
               {"1-2", 1},  {"1.2.3", 1},  {"--1", 1},   {"seq1", 1},  {"0.5.", 1}, {"12a", 1}};
  for (const auto& c : cases) {
    f.Grid1.SetTextMatrix(1, 0, c.text);
    EXPECT_EQ(f.Grid1.CellAlignment(1, 0), c.code) << c.text;
  }
  f.Unload();
  CollectUnloadedForms();
}

TEST_F(TextFitTest, AMultiLineBoxShowsItsLinesWhenItWrapsOrScrollsSideways) {
  BoxForm& f = The<BoxForm>();
  TextBox& box = f.Text1;
  std::string lines;
  for (int i = 0; i < 12; ++i) lines.append(kLong).append(" ").append(std::to_string(i)).append("\r\n");
  box.SetText(lines);
  f.Show();
  auto* edit = static_cast<QPlainTextEdit*>(box.Widget());
  EXPECT_TRUE(FindCutTexts(f).empty()) << DescribeCutTexts(FindCutTexts(f));  // it wraps
  edit->setLineWrapMode(QPlainTextEdit::NoWrap);
  EXPECT_TRUE(FindCutTexts(f).empty()) << DescribeCutTexts(FindCutTexts(f));  // it scrolls sideways
  edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  const std::vector<CutText> cuts = FindCutTexts(f);
  ASSERT_EQ(cuts.size(), 12u) << DescribeCutTexts(cuts);  // neither: every long line is cut
  EXPECT_EQ(cuts[0].control, "BoxForm.Text1");
  f.Unload();
}

// A picture of `width` x `height` logical pixels drawn at twice the resolution, as a sharp picture
// is made for a high-DPI screen.
QPixmap SharpPicture(int width, int height) {
  QPixmap p(2 * width, 2 * height);
  p.setDevicePixelRatio(2);
  p.fill(Qt::darkBlue);
  return p;
}

// Faults that are not texts too wide: results in a disabled frame, pictures larger than their
// controls, and controls that reach past the window's edge.
class FaultForm final : public Form {
 public:
  static constexpr const char* kName = "FaultForm";
  FaultForm() : Form(kName, "Faults", 4500, 3000) {
    Frame1.Move(120, 120, 2400, 1200);
    Frame1.SetEnabled(false);  // only to make its boxes read-only
    Label1.Move(120, 300, 1000, 255);
    Text1.Move(1200, 300, 900, 315);
    Text1.SetText("0.51");
    Label2.Move(120, 700, 1000, 255);
    Label2.SetEnabled(false);  // greyed by the program itself
    Key1.Move(2700, 120, 540, 420);
    Key1.SetPicture(SharpPicture(28, 18));
    Key2.Move(3300, 120, 540, 420);
    Key2.SetPicture(SharpPicture(80, 80));
    Picture1.Move(2700, 700, 600, 600);
    Picture1.SetPicture(SharpPicture(60, 60).toImage());
    Label3.Move(120, 2700, 1000, 500);  // past the bottom of the client area
    Label4.Move(120, 4800, 1000, 255);  // wholly below it: kept out of sight
  }
  Frame Frame1{*this, "Frame1", -1, ""};
  Label Label1{Frame1, "Label1", -1, "Lower limit:"};
  TextBox Text1{Frame1, "Text1"};
  Label Label2{Frame1, "Label2", -1, "Option"};
  CommandButton Key1{*this, "Key1"};
  CommandButton Key2{*this, "Key2"};
  PictureBox Picture1{*this, "Picture1"};
  Label Label3{*this, "Label3", -1, "Cut"};
  Label Label4{*this, "Label4", -1, "Hidden"};
};
VELMO_REGISTER_FORM(FaultForm);

TEST_F(TextFitTest, ResultsDrawnDisabledPicturesTooLargeAndControlsPastTheWindowAreFaults) {
  FaultForm& f = The<FaultForm>();
  f.Show();
  std::vector<CutText> faults = FindCutTexts(f);
  EXPECT_EQ(Names(faults), (std::set<std::string>{"FaultForm.Label1", "FaultForm.Text1", "FaultForm.Picture1 picture"}))
      << DescribeCutTexts(faults);
  const std::string said = DescribeCutTexts(faults);
  EXPECT_NE(said.find("FaultForm.Text1: \"0.51\" is drawn disabled"), std::string::npos) << said;
  EXPECT_NE(said.find("FaultForm.Picture1 picture is 60 x 60 px, has 40 x 40 px"), std::string::npos) << said;
  // The window grew to hold the label it showed in part, keeping its margin; the picture keys
  // show their pictures at their logical size, or scaled down to fit the key.
  EXPECT_GE(f.ScaleHeight(), 2700 + 500 + 120 - 15);
  EXPECT_LT(f.ScaleHeight(), 3600);
  auto* key1 = static_cast<QPushButton*>(f.Key1.Widget());
  auto* key2 = static_cast<QPushButton*>(f.Key2.Widget());
  EXPECT_EQ(key1->iconSize(), QSize(28, 18));
  EXPECT_LE(key2->iconSize().width(), key2->width());
  EXPECT_EQ(key2->iconSize().width(), key2->iconSize().height());
  f.Key2.Move(3300, 120, 1200, 1200);  // a larger key shows more of its picture
  EXPECT_GT(key2->iconSize().width(), 36);
  // A picture drawn larger than its key, and a control past the edge, are found.
  key1->setIconSize(QSize(56, 36));
  f.Label3.Move(120, f.ScaleHeight() - 100, 1000, 500);
  faults = FindCutTexts(f);
  EXPECT_EQ(Names(faults).count("FaultForm.Key1 picture"), 1u) << DescribeCutTexts(faults);
  EXPECT_EQ(Names(faults).count("FaultForm.Label3"), 1u) << DescribeCutTexts(faults);
  // With the frame enabled its results are drawn as ordinary text.
  f.Frame1.SetEnabled(true);
  EXPECT_EQ(Names(FindCutTexts(f)).count("FaultForm.Text1"), 0u);
  f.Unload();
}

TEST_F(TextFitTest, CheckTextFailsTheScriptNamingFormControlAndText) {
  The<NarrowForm>().Show();
  const ScriptResult cut = RunScript("check-text NarrowForm\n");
  EXPECT_FALSE(cut.ok);
  EXPECT_EQ(cut.line, 1);
  EXPECT_NE(cut.reason.find("2 text(s) of NarrowForm cut"), std::string::npos) << cut.reason;
  EXPECT_NE(cut.reason.find("NarrowForm.List1 entry 1: \"" + std::string(kLong) + "\" needs"), std::string::npos) << cut.reason;
  EXPECT_NE(cut.reason.find("NarrowForm.Text1: \"123456789012345\""), std::string::npos) << cut.reason;

  The<NarrowForm>().List1.Clear();
  The<NarrowForm>().List1.AddItem("short");
  The<NarrowForm>().Text1.SetText("12");
  EXPECT_TRUE(RunScript("check-text NarrowForm\n").ok);

  EXPECT_EQ(RunScript("check-text NoSuchForm\n").reason, "unknown form NoSuchForm");
  The<NarrowForm>().Hide();
  EXPECT_EQ(RunScript("check-text NarrowForm\n").reason, "form NarrowForm is not shown");
  The<NarrowForm>().Unload();
  EXPECT_EQ(RunScript("check-text NarrowForm\n").reason, "form NarrowForm is not loaded");
}

}  // namespace
}  // namespace velmo::ui
