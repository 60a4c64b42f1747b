#pragma once
// What the graph drawers draw on, in twips from the top left corner of the graph (y grows
// downwards): the window's picture, the printed page, or a recording for the tests. Widths are in
// pixels; every drawing replaces what lies under it (copy pen); circles and boxes are outlines.
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/printer.hpp"

namespace velmo::graphs {

class GraphSurface {
 public:
  virtual ~GraphSurface() = default;
  virtual void SetLineWidth(int pixels) = 0;
  [[nodiscard]] virtual int LineWidth() const = 0;
  virtual void SetLineStyle(DrawStyle style) = 0;
  [[nodiscard]] virtual DrawStyle LineStyle() const = 0;
  virtual void Point(double x, double y, DrawColour c) = 0;
  virtual void Line(double x1, double y1, double x2, double y2, DrawColour c) = 0;
  virtual void Box(double x1, double y1, double x2, double y2, DrawColour c) = 0;
  virtual void Circle(double x, double y, double radius, DrawColour c) = 0;
  // The text with its top left corner at (x, y).
  virtual void Text(double x, double y, const std::string& text, DrawColour c) = 0;
  [[nodiscard]] virtual double TextWidth(const std::string& text) const = 0;
  // The picture only: clears it to its background; a new background clears it too.
  virtual void Clear() {}
  virtual void SetBackground(DrawColour c) { (void)c; }
  // The lines joining `points` points (whole twips) in order, each drawn as Line draws it, its
  // pattern starting afresh; a surface may draw the run faster, never differently.
  virtual void LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c);
  // The same for points anywhere (a first drawing's points, before they are kept in whole twips).
  virtual void LineRun(const double* xs, const double* ys, std::size_t points, DrawColour c);

  // Kept drawings. A replay that draws the same points under the same conditions (everything
  // that decides its pixels, written into `key`) draws the same picture; a surface may keep what
  // was drawn from StartKeptDrawing to KeepDrawing and, asked to restore it under the same key,
  // put it back instead of drawing it again. RestoreDrawing is false when the surface keeps
  // nothing under the key or cannot put it back exactly (a picture since resized); the caller
  // then draws. ForgetDrawings drops everything kept.
  virtual void StartKeptDrawing() {}
  virtual void KeepDrawing(const std::string& key) { (void)key; }
  [[nodiscard]] virtual bool RestoreDrawing(const std::string& key) {
    (void)key;
    return false;
  }
  virtual void ForgetDrawings() {}
};

// The installed printer as a surface (its twips origin set by the printout).
class PrinterSurface final : public GraphSurface {
 public:
  explicit PrinterSurface(Printer& p) : p_(p) {}
  void SetLineWidth(int pixels) override { width_ = pixels; }
  int LineWidth() const override { return width_; }
  void SetLineStyle(DrawStyle style) override { style_ = style; }
  DrawStyle LineStyle() const override { return style_; }
  void Point(double x, double y, DrawColour c) override { p_.DrawPoint(x, y, c); }
  void Line(double x1, double y1, double x2, double y2, DrawColour c) override {
    p_.DrawLine(x1, y1, x2, y2, c, width_, style_);
  }
  void Box(double x1, double y1, double x2, double y2, DrawColour c) override { p_.DrawBox(x1, y1, x2, y2, c, width_); }
  void Circle(double x, double y, double radius, DrawColour c) override { p_.DrawCircle(x, y, radius, c, width_); }
  void Text(double x, double y, const std::string& text, DrawColour c) override { p_.PrintTextAt(x, y, text, c); }
  double TextWidth(const std::string& text) const override { return p_.TextWidthTwips(text); }

 private:
  Printer& p_;
  int width_ = 1;
  DrawStyle style_ = DrawStyle::Solid;
};

// Records every drawing, one line each, in the forms of RecordingPrinter ("line 700 300 700 4000
// c=0,0,0 w=1 s=0", "circle ...", "point ...", "box ...", "text ...", "clear", "background ...").
class RecordingSurface final : public GraphSurface {
 public:
  std::vector<std::string> drawn;
  void SetLineWidth(int pixels) override { width_ = pixels; }
  int LineWidth() const override { return width_; }
  void SetLineStyle(DrawStyle style) override { style_ = style; }
  DrawStyle LineStyle() const override { return style_; }
  void Point(double x, double y, DrawColour c) override;
  void Line(double x1, double y1, double x2, double y2, DrawColour c) override;
  // The lines of a run as Line records them, their common colour and pen written once.
  void LineRun(const std::int16_t* xs, const std::int16_t* ys, std::size_t points, DrawColour c) override;
  void LineRun(const double* xs, const double* ys, std::size_t points, DrawColour c) override;
  void Box(double x1, double y1, double x2, double y2, DrawColour c) override;
  void Circle(double x, double y, double radius, DrawColour c) override;
  void Text(double x, double y, const std::string& text, DrawColour c) override;
  double TextWidth(const std::string& text) const override { return 90.0 * static_cast<double>(text.size()); }
  void Clear() override { drawn.push_back("clear"); }
  void SetBackground(DrawColour c) override;
  // With `keeps` on, keeps the lines recorded by a kept drawing and restores it by appending
  // them again; off (a plain recording), keeps nothing and refuses every restore.
  void StartKeptDrawing() override { mark_ = drawn.size(); }
  void KeepDrawing(const std::string& key) override;
  bool RestoreDrawing(const std::string& key) override;
  void ForgetDrawings() override { kept_.clear(); }
  bool keeps = false;
  // How many restores were granted.
  int restored = 0;
  // The recorded lines that start with `kind` ("line", "circle", ...).
  [[nodiscard]] std::vector<std::string> Of(const std::string& kind) const;

 private:
  int width_ = 1;
  DrawStyle style_ = DrawStyle::Solid;
  std::size_t mark_ = 0;
  std::map<std::string, std::vector<std::string>> kept_;
};

}  // namespace velmo::graphs
