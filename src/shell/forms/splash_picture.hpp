#pragma once
// The start-up picture `Panel3D1`: two white strips with the animated helices and, between them,
// the title card with the product name in coloured letters, the version and three small lines.
// It lies over the main window's child-window area and fills it until it is hidden; a click
// pauses or resumes the helices.
#include <QRectF>
#include <QSize>
#include <QWidget>
#include <cstdint>
#include <string>
#include <vector>

#include "shell/splash.hpp"

class QPaintDevice;

namespace velmo {

// Where the title card and its texts stand in a picture of `panel` size (pixels), with the texts
// measured as `device` draws them. Each text's box is its advance wide and its font's height high,
// so the letters follow one another by their real widths at any resolution; the card grows
// beyond its designed size when its texts need more room.
struct TitleCardLayout {
  QRectF card;
  std::vector<QRectF> letters;  // "V", "e", "l", "m", "o"
  QRectF version;
  QRectF name;                  // "Velmoscope"
  std::vector<QRectF> lines;    // the author line, the maker, the release date
};
[[nodiscard]] TitleCardLayout LayOutTitleCard(const QSize& panel, const std::string& version,
                                              const QPaintDevice* device);

class SplashPanel final : public QWidget {
 public:
  // The picture covers `area` (the child-window area) and follows its size.
  explicit SplashPanel(QWidget* area);
  SplashHelix helix;
  std::int16_t paused = 0;
  std::string version;

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void mousePressEvent(QMouseEvent*) override;
  void resizeEvent(QResizeEvent*) override;
  void paintEvent(QPaintEvent*) override;
};

}  // namespace velmo
