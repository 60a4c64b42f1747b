/*
 * Draws into an image held by the box and has a bare QWidget copy that image to the screen when it
 * is asked to paint. A drawing method first calls EnsureSize, so that the image matches the
 * widget, then paints into the image, moves the current point and asks for an update. The screen
 * therefore changes later, when the event loop delivers the paint event. Pens, fonts and colours
 * are read at the moment of drawing, so changing one leaves what is already in the image as it
 * was, except the back colour, which clears it.
 */
#include "platform/ui/picture_box.hpp"

#include <QPainter>
#include <QWidget>

#include "platform/ui/fonts.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {

// The box pointer stays null until the constructor of PictureBox has its members ready. Events
// that come before that are ignored, and the constructor makes up for a missed resize by calling
// EnsureSize itself.
class PictureWidget : public QWidget {
 public:
  explicit PictureWidget(QWidget* parent) : QWidget(parent) {}
  PictureBox* box = nullptr;

 protected:
  void paintEvent(QPaintEvent*) override {
    QPainter p(this);
    if (!box) return;
    p.fillRect(rect(), box->back_);
    p.drawImage(0, 0, box->image_);
  }
  void resizeEvent(QResizeEvent*) override {
    if (box) box->EnsureSize();
  }
};

PictureBox::PictureBox(Container& parent, std::string name, int index)
    : Control(parent, std::move(name), index, new PictureWidget(parent.ContainerWidget())) {
  // The widget is created for the base class, before image_ and back_ exist, so the link to this
  // object is made only here in the body.
  static_cast<PictureWidget*>(Widget())->box = this;
  EnsureSize();
}

void PictureBox::EnsureSize() {
  // A QImage with a zero side is null and takes no painting, so each side is at least one pixel: a
  // widget of 0 by 40 gets an image of 1 by 40.
  const QSize s = Widget()->size().expandedTo(QSize(1, 1));
  if (image_.size() == s) return;
  QImage grown(s, QImage::Format_RGB32);
  // The old drawing is kept at the top-left corner and new area gets the back colour. Shrinking
  // cuts: going from 200 pixels wide to 100 and back leaves the right half blank.
  grown.fill(back_);
  QPainter p(&grown);
  p.drawImage(0, 0, image_);
  image_ = grown;
}

// The fraction of a pixel is kept here; PSet cuts it off itself because it needs a whole pixel.
QPointF PictureBox::Map(double x, double y) const { return {x / kTwipsPerPixel, y / kTwipsPerPixel}; }

void PictureBox::Cls() {
  EnsureSize();
  image_.fill(back_);
  picture_size_ = {};
  current_x = 0;
  current_y = 0;
  Widget()->update();
}
void PictureBox::SetBackColor(const QColor& c) {
  back_ = c;
  // A new back colour wipes the drawing and returns the current point to the origin, so it has to
  // be set before drawing.
  Cls();
}
void PictureBox::SetFont(const std::string& name, double points, bool bold) {
  // The font is replaced whole below, so the choice made by SetTextAntialiasing is carried over by
  // hand.
  const auto strategy = font_.styleStrategy();
  font_ = FormFont(name, points, bold);
  font_.setStyleStrategy(strategy);
}

void PictureBox::SetTextAntialiasing(bool on) {
  font_.setStyleStrategy(on ? QFont::PreferDefault : QFont::NoAntialias);
}

QPen PictureBox::LinePen(const QColor& c) const {
  QPen pen(c, draw_width_);
  pen.setStyle(draw_style_ == DrawStyle::Dash      ? Qt::DashLine
               : draw_style_ == DrawStyle::Dot     ? Qt::DotLine
               : draw_style_ == DrawStyle::DashDot ? Qt::DashDotLine
                                                   : Qt::SolidLine);
  // Square ends would lengthen every dash and dot by the pen's width (a wide dotted line would
  // look dashed); a styled line has flat ends, as on the printed page.
  if (draw_style_ != DrawStyle::Solid) pen.setCapStyle(Qt::FlatCap);
  return pen;
}

void PictureBox::Line(double x1, double y1, double x2, double y2, const QColor& c) {
  EnsureSize();
  QPainter p(&image_);
  p.setPen(LinePen(c));
  p.drawLine(Map(x1, y1), Map(x2, y2));
  current_x = x2;
  current_y = y2;
  Widget()->update();
}
template <class Coordinate>
void PictureBox::DrawLineRun(const Coordinate* xs, const Coordinate* ys, std::size_t points, const QColor& c) {
  // Fewer than two points make no line, and the current point stays where it was. Three points
  // make two lines.
  if (points < 2) return;
  EnsureSize();
  QPainter p(&image_);
  p.setPen(LinePen(c));
  // Each line is stroked on its own, as Line strokes it: a dash pattern starts again at every
  // line, which one polyline would not do.
  for (std::size_t i = 1; i < points; ++i) p.drawLine(Map(xs[i - 1], ys[i - 1]), Map(xs[i], ys[i]));
  current_x = xs[points - 1];
  current_y = ys[points - 1];
  Widget()->update();
}
void PictureBox::LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, const QColor& c) {
  DrawLineRun(xs, ys, points, c);
}
void PictureBox::LineRun(const double* xs, const double* ys, std::size_t points, const QColor& c) {
  DrawLineRun(xs, ys, points, c);
}
void PictureBox::Box(double x1, double y1, double x2, double y2, const QColor& c, bool filled) {
  EnsureSize();
  QPainter p(&image_);
  // The corners may come in any order; the rectangle is turned to a positive width and height,
  // while the current point still becomes the second corner as given.
  const QRectF r = QRectF(Map(x1, y1), Map(x2, y2)).normalized();
  if (filled) p.fillRect(r, c);
  else {
    p.setPen(QPen(c, draw_width_));
    p.drawRect(r);
  }
  current_x = x2;
  current_y = y2;
  Widget()->update();
}
void PictureBox::Circle(double x, double y, double radius, const QColor& c) {
  EnsureSize();
  QPainter p(&image_);
  p.setPen(QPen(c, draw_width_));
  p.drawEllipse(Map(x, y), radius / kTwipsPerPixel, radius / kTwipsPerPixel);
  current_x = x;
  current_y = y;
  Widget()->update();
}
void PictureBox::PSet(double x, double y, const QColor& c) {
  EnsureSize();
  const QPointF q = Map(x, y);
  const int px = static_cast<int>(q.x()), py = static_cast<int>(q.y());
  // A point outside the image colours nothing but still moves the current point. The cast cuts
  // toward zero, so 10.9 falls in column 10.
  if (image_.rect().contains(px, py)) image_.setPixelColor(px, py, c);
  current_x = x;
  current_y = y;
  Widget()->update();
}
void PictureBox::Print(const std::string& text) {
  EnsureSize();
  QPainter p(&image_);
  p.setFont(font_);
  p.setPen(fore_);
  const QFontMetricsF m(font_, &image_);
  const QPointF at = Map(current_x, current_y);
  // The current point is the top of the text, while drawText wants the baseline, so the ascent is
  // added.
  p.drawText(QPointF(at.x(), at.y() + m.ascent()), ToQt(text));
  current_x = 0;
  // TextHeight ignores its text and gives the height of one line, so the step down is the same for
  // an empty text.
  current_y += TextHeight(text);
  Widget()->update();
}
double PictureBox::TextWidth(const std::string& text) const {
  const double px = QFontMetricsF(font_, &image_).horizontalAdvance(ToQt(text));
  return px * kTwipsPerPixel;
}
double PictureBox::TextHeight(const std::string&) const {
  const double px = QFontMetricsF(font_, &image_).height();
  return px * kTwipsPerPixel;
}
void PictureBox::SetPicture(const QImage& image) {
  EnsureSize();
  QPainter p(&image_);
  // The picture is painted over what is there without clearing, so a smaller one leaves the
  // earlier drawing around it.
  p.drawImage(0, 0, image);
  picture_size_ = image.deviceIndependentSize().toSize();
  Widget()->update();
}

}  // namespace velmo::ui
