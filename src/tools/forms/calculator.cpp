/*
 * Builds the keypad window and turns each mouse press into a change of one CalculatorState. The
 * constructor lays the controls on a grid of six columns and six rows and gives the calculating
 * keys a Click handler that goes through Key, which runs a function on state_ and then copies
 * state_.readout to the Readout label. The arithmetic sits in the calculator functions, so the
 * handlers only say which key was pressed. Load places the window and starts the state afresh, and
 * OFF unloads the form.
 */
#include "tools/forms/calculator.hpp"

#include <QFont>
#include <QLocale>
#include <QMdiArea>
#include <QPainter>
#include <QPixmap>

#include "platform/ui/fonts.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/units.hpp"
#include "tools/forms/tool_form_style.hpp"

namespace velmo {
namespace {

constexpr int kLeft = 120;
constexpr int kKeyWidth = 540;
constexpr int kKeyHeight = 420;
constexpr int kGap = 75;
// Key height plus 90, so rows lie slightly further apart than columns, whose gap is 75.
constexpr int kRowStep = 510;

int Column(int c) { return kLeft + c * (kKeyWidth + kGap); }
int Row(int r) { return 120 + r * kRowStep; }
void PlaceKey(ui::CommandButton& key, int row, int column, int columns = 1) {
  // A wide key also covers the gaps it spans: two columns give 2 * 540 + 75 = 1155, which ends
  // level with the second column's right edge.
  key.Move(Column(column), Row(row), columns * kKeyWidth + (columns - 1) * kGap, kKeyHeight);
  key.SetFont("MS Sans Serif", 8.25, true);
}

// The symbol of a picture key: a main text with an optional raised or lowered small text.
QPixmap Symbol(const QString& main, const QString& small, bool raised) {
  const int scale = 2;
  // Twice the pixels with a device pixel ratio of 2 keeps the symbol sharp on dense screens, while
  // all drawing below still uses 28 x 18 coordinates.
  QPixmap pixmap(28 * scale, 18 * scale);
  pixmap.setDevicePixelRatio(scale);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::TextAntialiasing);
  QFont big = ui::FormFont("MS Sans Serif", 9.75, true);
  QFont little = ui::FormFont("MS Sans Serif", 7, true);
  painter.setFont(big);
  // Font metrics follow the painter's current font, so each text is measured only after its own
  // font is set.
  const int main_width = painter.fontMetrics().horizontalAdvance(main);
  painter.setFont(little);
  const int small_width = small.isEmpty() ? 0 : painter.fontMetrics().horizontalAdvance(small) + 1;
  // Centres the two texts as one group; a group wider than 28 starts at 0 and loses its right end
  // instead of its left.
  const int x = std::max(0, (28 - main_width - small_width) / 2);
  painter.setFont(big);
  painter.drawText(x, 14, main);
  painter.setFont(little);
  // These are baselines: against the main text's 14, 8 lifts an exponent and 17 drops an index.
  if (!small.isEmpty()) painter.drawText(x + main_width + 1, raised ? 8 : 17, small);
  return pixmap;
}

}  // namespace

Calculator::Calculator() : Form(kName, "Evolutionary Calculator", 4005, 3900, Kind::MdiChild) {
  SetBorderStyle(ui::BorderStyle::FixedSingle);
  Window()->setWindowFlags(Window()->windowFlags() & ~Qt::WindowMaximizeButtonHint);

  Picture1.Move(kLeft, Row(0), kKeyWidth, kKeyHeight);
  Picture1.SetBackColor(QColor(0, 0, 128));
  Picture1.SetFont("MS Sans Serif", 9.75, true);
  Picture1.SetForeColor(QColor(255, 255, 0));
  Picture1.current_x = 90;
  Picture1.current_y = 90;
  Picture1.Print("\xCE\xA3");  // a decorative sigma
  // Spans columns 1 to 5: Column(6) - kGap is the right edge of column 5, so the width is 3810 -
  // 75 - 735 = 3000.
  Readout.Move(Column(1), Row(0), Column(6) - kGap - Column(1), kKeyHeight);
  Readout.SetAlignment(ui::Align::Right);
  Readout.SetTransparent(false);
  Readout.SetBackColor(tool_style::kYellow);
  Readout.SetBorder(true);
  Readout.SetFont("MS Sans Serif", 12, true);

  struct PictureKey {
    ui::CommandButton* key;
    const char* main;
    const char* small;
    bool raised;
    CalculatorFunction function;
  };
  const PictureKey picture_keys[6] = {
      {&BotonA1, "a", "1", false, CalculatorFunction::A1},
      {&BotonA2, "a", "2", false, CalculatorFunction::A2},
      {&JukesAndCantor, "JC", "", false, CalculatorFunction::JukesCantor},
      {&Inverso, "1/x", "", false, CalculatorFunction::Inverse},
      {&RaizCuadrada, "\xE2\x88\x9A" "x", "", false, CalculatorFunction::SquareRoot},
      {&Xcuadrado, "x", "2", true, CalculatorFunction::Square},
  };
  for (int i = 0; i < 6; ++i) {
    const PictureKey& p = picture_keys[i];
    p.key->SetPicture(Symbol(QString::fromUtf8(p.main), QString::fromUtf8(p.small), p.raised));
    // Copied because p refers to an array local to the constructor, which is gone by the time a
    // click runs the handler.
    const CalculatorFunction f = p.function;
    p.key->Click = [this, f] { Key([f](CalculatorState& s) { CalculatorFunctionKey(s, f); }); };
    AddControlAlias("Picture2(" + std::to_string(i) + ")", *p.key);
  }
  BotonA1.SetToolTip("a1");
  BotonA2.SetToolTip("a2");
  JukesAndCantor.SetToolTip("Jukes and Cantor");
  Inverso.SetToolTip("1/x");
  RaizCuadrada.SetToolTip("Square root");
  Xcuadrado.SetToolTip("x squared");

  PlaceKey(BotonA1, 1, 0);
  PlaceKey(BotonA2, 1, 1);
  PlaceKey(JukesAndCantor, 1, 2);
  PlaceKey(OffBoton, 1, 4, 2);
  // Row and column by digit, with 7, 8, 9 on top. The 0 key is two columns wide, which leaves
  // column 2 of row 5 to the decimal key.
  const int digit_places[10][2] = {{5, 0}, {4, 0}, {4, 1}, {4, 2}, {3, 0}, {3, 1}, {3, 2}, {2, 0}, {2, 1}, {2, 2}};
  for (int d = 0; d <= 9; ++d) {
    ui::CommandButton& key = Number.Add(d);
    key.SetCaption(std::to_string(d));
    PlaceKey(key, digit_places[d][0], digit_places[d][1], d == 0 ? 2 : 1);
  }
  Number.OnClick([this](int d) { Key([d](CalculatorState& s) { CalculatorDigit(s, d); }); });
  PlaceKey(Inverso, 2, 3);
  PlaceKey(RaizCuadrada, 2, 4);
  PlaceKey(Xcuadrado, 2, 5);
  const char* operators[5] = {"/", "+", "X", "-", "="};
  const int operator_places[5][2] = {{3, 4}, {4, 3}, {3, 3}, {4, 4}, {5, 3}};
  for (int i = 0; i < 5; ++i) {
    ui::CommandButton& key = Operator.Add(i);
    key.SetCaption(operators[i]);
    PlaceKey(key, operator_places[i][0], operator_places[i][1]);
  }
  Operator.OnClick([this](int i) {
    // The first character of the caption is the operator code handed to CalculatorOperator, so
    // changing a caption, such as the capital X, also changes what is sent.
    const char op = Operator(i).Caption()[0];
    Key([op](CalculatorState& s) { CalculatorOperator(s, op); });
  });
  PlaceKey(Logaritmo, 3, 5);
  PlaceKey(CancelEntry, 4, 5);
  PlaceKey(Decimal, 5, 2);
  PlaceKey(Percent, 5, 4);
  PlaceKey(Cancel, 5, 5);
  Logaritmo.Click = [this] { Key([](CalculatorState& s) { CalculatorFunctionKey(s, CalculatorFunction::Ln); }); };
  CancelEntry.Click = [this] { Key(CalculatorClearEntry); };
  Decimal.Click = [this] { Key(CalculatorDecimal); };
  Percent.Click = [this] { Key(CalculatorPercent); };
  Cancel.Click = [this] { Key(CalculatorClear); };
  OffBoton.Click = [this] { Unload(); };
}

void Calculator::Load() {
  // Centred in the main window's working area; at the top when the main window is low.
  if (QMdiArea* area = ui::MainMdiArea()) {
    QWidget* w = Window();
    // A window larger than the area is put at 0 and not at a negative offset that would hide its
    // top left corner.
    const int left = std::max(0, (area->width() - w->width()) / 2);
    int top = std::max(0, (area->height() - w->height()) / 2);
    if (QWidget* main = ui::MainWindowWidget(); main && ui::Twips(main->height()) < 5000) top = 0;
    w->move(left, top);
  }
  help_context = 10040;
  state_ = CalculatorState{};
  const QString point = QLocale().decimalPoint();
  // Any decimal point other than a comma falls back to a full stop. The separator is set after the
  // state is replaced, which would otherwise overwrite it.
  state_.separator = point == "," ? ',' : '.';
  ResetCalculator(state_);
  Readout.SetCaption(state_.readout);
}

VELMO_REGISTER_FORM(Calculator);

}  // namespace velmo
