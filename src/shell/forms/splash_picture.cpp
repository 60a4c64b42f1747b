#include "shell/forms/splash_picture.hpp"

#include <QEvent>
#include <QFontMetricsF>
#include <QMouseEvent>
#include <QPainter>
#include <algorithm>
#include <array>
#include <cmath>

#include "platform/ui/fonts.hpp"
#include "platform/ui/units.hpp"

namespace velmo {
namespace {

// Designed sizes and places, in twips. The helix strips:
constexpr int kPicWidth = 2775, kPicLeft = 480;
// The title card, its margin (the first letter's left) and the tops of its rows of text; the
// spelled-out name stands kNameIndent right of the first letter, the three lines kLineGap apart.
constexpr int kCardWidth = 3135, kCardHeight = 2415, kCardMargin = 310;
constexpr int kLetterTop = 675, kNameTop = 1200, kNameIndent = 110, kLinesTop = 1560, kLineGap = 60;

const QColor kGrey(192, 192, 192);

struct Letter {
  const char* text;
  QColor colour;
};
const std::array<Letter, 5> kLetters{{{"V", QColor(0, 0, 255)},
                                      {"e", QColor(0, 0, 255)},
                                      {"l", QColor(0, 0, 255)},
                                      {"m", QColor(0, 192, 0)},
                                      {"o", QColor(255, 0, 0)}}};
const std::array<const char*, 3> kLines{"The Velmo developers", "Velmo project", "December 15, 2026"};

QFont LogoFont() { return ui::FormFont("Arial", 24, true); }
QFont SmallFont() { return ui::FormFont("MS Sans Serif", 8.25, true); }

}  // namespace

TitleCardLayout LayOutTitleCard(const QSize& panel, const std::string& version, const QPaintDevice* device) {
  const QFontMetricsF big(LogoFont(), device);
  const QFontMetricsF small(SmallFont(), device);
  TitleCardLayout out;

  // The name's letters and the version, one after another by their advances, centred on the card.
  double row_width = big.horizontalAdvance(' ') + big.horizontalAdvance(ui::ToQt(version));
  for (const Letter& l : kLetters) row_width += big.horizontalAdvance(l.text);
  const double card_width = std::max<double>(ui::Px(kCardWidth), row_width + 2 * ui::Px(kCardMargin));
  double x = (card_width - row_width) / 2;
  const double row_top = ui::Px(kLetterTop);
  for (const Letter& l : kLetters) {
    const double w = big.horizontalAdvance(l.text);
    out.letters.emplace_back(x, row_top, w, big.height());
    x += w;
  }
  x += big.horizontalAdvance(' ');
  out.version = QRectF(x, row_top, big.horizontalAdvance(ui::ToQt(version)), big.height());

  // Below the row: the spelled-out name, then the three lines, each centred.
  const double name_top = std::max<double>(ui::Px(kNameTop), row_top + big.height());
  out.name = QRectF(out.letters.front().left() + ui::Px(kNameIndent), name_top,
                    small.horizontalAdvance("Velmoscope"), small.height());
  double y = std::max<double>(ui::Px(kLinesTop), out.name.bottom() + small.height() / 2);
  for (const char* line : kLines) {
    const double w = small.horizontalAdvance(line);
    out.lines.emplace_back((card_width - w) / 2, y, w, small.height());
    y += small.height() + ui::Px(kLineGap);
  }
  const double card_height = std::max<double>(ui::Px(kCardHeight), y + ui::Px(kCardMargin));

  // The card in the middle of the picture; everything above was laid out from its top-left corner.
  const QPointF at(std::floor((panel.width() - card_width) / 2),
                   std::max(0.0, std::floor((panel.height() - card_height) / 2)));
  out.card = QRectF(at, QSizeF(card_width, card_height));
  for (QRectF& r : out.letters) r.translate(at);
  out.version.translate(at);
  out.name.translate(at);
  for (QRectF& r : out.lines) r.translate(at);
  return out;
}

SplashPanel::SplashPanel(QWidget* area) : QWidget(area) {
  setObjectName("Panel3D1");
  setAutoFillBackground(true);
  QPalette p = palette();
  p.setColor(QPalette::Window, kGrey);
  setPalette(p);
  setGeometry(area->rect());
  area->installEventFilter(this);
  raise();
}

bool SplashPanel::eventFilter(QObject* watched, QEvent* event) {
  if (watched == parent() && event->type() == QEvent::Resize) setGeometry(parentWidget()->rect());
  return QWidget::eventFilter(watched, event);
}

void SplashPanel::mousePressEvent(QMouseEvent*) {
  paused = static_cast<std::int16_t>(~paused);  // bitwise not of the flag, as a click toggles it
  update();
}

// The helices take as many rows as the picture's height holds; a new height lays them out again.
void SplashPanel::resizeEvent(QResizeEvent*) {
  const int height_twips = ui::Twips(height());
  if (SplashHelix::RowCountFor(height_twips) != helix.RowCount()) helix.Init(height_twips);
}

void SplashPanel::paintEvent(QPaintEvent*) {
  QPainter g(this);
  // The two strips, the second as far from the right edge as the design puts it.
  const QFont small = SmallFont();
  const QFontMetricsF small_metrics(small, this);
  g.setFont(small);
  const int pic2_left = ui::Twips(width()) - kPicLeft - 3000;
  for (int left : {kPicLeft, pic2_left}) {
    const QRect pic(ui::Px(left), 0, ui::Px(kPicWidth), height());
    g.fillRect(pic, Qt::white);
    for (int i = 0; i <= helix.RowCount() && helix.Base(i) != SplashHelix::kEmpty; ++i) {
      auto draw = [&](int base, int x) {
        const auto col = SplashHelix::kColours[static_cast<std::size_t>(base)];
        g.setPen(QColor(col.r, col.g, col.b));
        // The letter's top-left corner at the row's place.
        g.drawText(QPointF(pic.left() + ui::Px(x - 1500 + kPicWidth / 2), ui::Px(helix.Y(i)) + small_metrics.ascent()),
                   SplashHelix::kLetters[static_cast<std::size_t>(base)]);
      };
      const int b = helix.Base(i);
      draw(b, helix.X(2 * i));
      draw(ComplementBaseIndex(b), helix.X(2 * i + 1));
    }
  }

  const TitleCardLayout card = LayOutTitleCard(size(), version, this);
  g.fillRect(card.card, kGrey);
  g.setPen(QColor(128, 128, 128));
  g.drawRect(card.card.adjusted(0, 0, -1, -1));
  const QFont big = LogoFont();
  const QFontMetricsF big_metrics(big, this);
  g.setFont(big);
  auto text_at = [&](const QRectF& box, double ascent, const QString& text) {
    g.drawText(QPointF(box.left(), box.top() + ascent), text);
  };
  for (std::size_t k = 0; k < kLetters.size(); ++k) {
    g.setPen(kLetters[k].colour);
    text_at(card.letters[k], big_metrics.ascent(), kLetters[k].text);
  }
  g.setPen(QColor(0, 0, 255));
  text_at(card.version, big_metrics.ascent(), ui::ToQt(version));
  g.setFont(small);
  g.setPen(QColor(255, 0, 0));
  text_at(card.name, small_metrics.ascent(), "Velmoscope");
  g.setPen(QColor(0, 0, 192));
  for (std::size_t k = 0; k < kLines.size(); ++k) text_at(card.lines[k], small_metrics.ascent(), kLines[k]);
}

}  // namespace velmo
