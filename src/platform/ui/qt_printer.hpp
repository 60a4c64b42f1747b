#pragma once
// The Printer of the Qt-free code on a QPrinter: a real printer, or a PDF file when the print
// dialog (or the script driver) chose one. Coordinates are centimetres from the origin, which
// SetOrigin places: SetOrigin(x, y) makes the printable area's top-left corner the point (x, y),
// so SetOrigin(-0.5, 0) starts lines 0.5 cm right of the printable area's left edge.
// PageHeight and PageWidth are those of the printable area. A document starts with the first
// line printed; a line that would pass the bottom of the page starts a new page at the top.
// The settings (orientation, printer or PDF file) stay for the next document.
#include <QFont>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <memory>

#include "platform/printer.hpp"

namespace velmo::ui {

class QtPrinter final : public Printer {
 public:
  QtPrinter();
  ~QtPrinter() override;

  // Prints the next documents to this PDF file (empty: to the printer).
  void SetPdfOutput(const std::string& path);
  [[nodiscard]] QPrinter& Device() { return device_; }

  bool Available() const override;
  // True when the system has the font: by its own name, or "Courier New" by Liberation Mono.
  [[nodiscard]] static bool HasFont(const std::string& name);
  bool SelectFont(const std::string& name, double points) override;
  void SelectFixedPitchFont() override;
  std::string FontName() const override;
  double FontSize() const override { return font_.pointSizeF(); }
  void SetOrientation(PageOrientation o) override;
  PageOrientation Orientation() const override;
  double PageHeight() const override;
  double PageWidth() const override;
  double PaperHeight() const override;
  void SetOrigin(double x_cm, double y_cm) override;
  double CurrentX() const override { return x_; }
  double CurrentY() const override { return y_; }
  void SetCurrentX(double cm) override { x_ = cm; }
  void SetCurrentY(double cm) override { y_ = cm; }
  double TextHeight(const std::string& text) const override;
  double TextWidth(const std::string& text) const override;
  void PrintLine(const std::string& text) override;
  void NewPage() override;
  // Raises the printer error when the document could not be written whole: a PDF file then
  // stays as it was.
  void EndDoc() override;
  void KillDoc() override;
  int Page() const override { return page_; }
  void SetTwipsOrigin(double left, double top) override;
  void DrawLine(double x1, double y1, double x2, double y2, DrawColour c, int width, DrawStyle style) override;
  void DrawBox(double x1, double y1, double x2, double y2, DrawColour c, int width) override;
  void DrawCircle(double x, double y, double radius, DrawColour c, int width) override;
  void DrawPoint(double x, double y, DrawColour c) override;
  void PrintTextAt(double x, double y, const std::string& text, DrawColour c) override;
  double TextWidthTwips(const std::string& text) const override;
  double TextHeightTwips() const override;

  // The printer of the commands that print without a dialog (the toolbar's Print, the graph
  // window's print items): the printer, a PDF file, or none at all (printing then fails).
  enum class Target { Printer, Pdf, None };
  void SetDefaultTarget(Target t, const std::string& pdf_path = "");
  // Makes the default target the current one.
  void UseDefaultTarget();

 private:
  [[nodiscard]] QPointF TwipPoint(double x, double y) const;
  [[nodiscard]] QPen TwipPen(DrawColour c, int width, DrawStyle style) const;
  double twips_left_ = 0, twips_top_ = 0;
  Target default_target_ = Target::Printer;
  std::string default_pdf_;
  bool Begin();
  void Reset();
  [[nodiscard]] double DotsPerCm() const;
  class PdfFile;
  QPrinter device_;  // the settings, the metrics and a real printer's output
  std::string pdf_target_;  // the chosen PDF file of the document being printed
  std::unique_ptr<PdfFile> pdf_file_;       // where a PDF document's bytes go
  std::unique_ptr<QPdfWriter> pdf_writer_;  // the page device of a PDF document
  std::unique_ptr<QPainter> painter_;
  QFont font_;
  double origin_x_ = 0, origin_y_ = 0;
  double x_ = 0, y_ = 0;
  int page_ = 1;
  bool failed_ = false;
};

// The printer the program installs at start-up.
[[nodiscard]] QtPrinter& TheQtPrinter();

}  // namespace velmo::ui
