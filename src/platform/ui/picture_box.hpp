#pragma once
// A picture box with persistent drawing: everything drawn goes into an image kept with the box,
// so it stays after being covered or hidden. Coordinates are in twips from the top-left corner.
// Text prints at CurrentX and CurrentY and moves CurrentY to the next line. The box also holds
// controls.
#include <QColor>
#include <QFont>
#include <QImage>
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/printer.hpp"
#include "platform/ui/control.hpp"

namespace velmo::ui {

class PictureBox : public Control, public Container {
 public:
  PictureBox(Container& parent, std::string name, int index = -1);
  QWidget* ContainerWidget() const override { return Widget(); }
  Form& OwnerForm() override { return Control::OwnerForm(); }

  void Cls();  // clears to the back colour; CurrentX and CurrentY return to the origin
  void SetBackColor(const QColor& c);
  void SetForeColor(const QColor& c) { fore_ = c; }
  void SetDrawWidth(int pixels) { draw_width_ = pixels; }
  [[nodiscard]] int DrawWidth() const { return draw_width_; }
  // The style of the lines drawn from now on (boxes and circles stay solid).
  void SetDrawStyle(DrawStyle style) { draw_style_ = style; }
  // Text printed without antialiasing, so that printing it again in the back colour erases it
  // whole (the graph window's labels burned into its picture).
  void SetTextAntialiasing(bool on);
  [[nodiscard]] QColor ForeColor() const { return fore_; }
  [[nodiscard]] QColor BackColor() const { return back_; }
  void SetFont(const std::string& name, double points, bool bold = false);
  void Line(double x1, double y1, double x2, double y2, const QColor& c);
  void Line(double x1, double y1, double x2, double y2) { Line(x1, y1, x2, y2, fore_); }
  // The lines joining `points` points in order, each drawn as Line draws it (its pattern
  // starting afresh), with one painter for the run.
  void LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, const QColor& c);
  void LineRun(const double* xs, const double* ys, std::size_t points, const QColor& c);
  // A rectangle with the two corners; `filled` paints it in the colour.
  void Box(double x1, double y1, double x2, double y2, const QColor& c, bool filled = false);
  void Circle(double x, double y, double radius, const QColor& c);
  void PSet(double x, double y, const QColor& c);
  void Print(const std::string& text);
  [[nodiscard]] double TextWidth(const std::string& text) const;
  [[nodiscard]] double TextHeight(const std::string& text) const;
  double current_x = 0, current_y = 0;
  void SetPicture(const QImage& image);
  // The size in pixels of the picture last set (empty when none was).
  [[nodiscard]] QSize PictureSize() const { return picture_size_; }
  // What the box shows now, as an image (for the clipboard and for saving as .bmp).
  [[nodiscard]] QImage Image() const { return image_; }

 private:
  friend class PictureWidget;
  QPointF Map(double x, double y) const;
  template <class Coordinate>
  void DrawLineRun(const Coordinate* xs, const Coordinate* ys, std::size_t points, const QColor& c);
  [[nodiscard]] QPen LinePen(const QColor& c) const;
  void EnsureSize();
  QImage image_;
  QSize picture_size_;
  QColor back_{255, 255, 255}, fore_{0, 0, 0};
  QFont font_;
  int draw_width_ = 1;
  DrawStyle draw_style_ = DrawStyle::Solid;
};

}  // namespace velmo::ui
