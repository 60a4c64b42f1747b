#pragma once
// The printer as the Qt-free code sees it: a page surface measured in centimetres with a
// movable origin, a current position, fonts, text lines, new pages and the end of the document.
// The windowing layer implements it on a real printer or a PDF file; tests use RecordingPrinter.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

enum class PageOrientation { Portrait = 1, Landscape = 2 };

// Line styles of drawn lines (the graph window's picture and the printer).
enum class DrawStyle { Solid = 0, Dash = 1, Dot = 2, DashDot = 3 };
// A colour as red + 256 green + 65536 blue, components 0 to 255.
using DrawColour = std::int32_t;
[[nodiscard]] constexpr DrawColour DrawRgb(int r, int g, int b) { return r | (g << 8) | (b << 16); }
[[nodiscard]] constexpr int RedOf(DrawColour c) { return c & 255; }
[[nodiscard]] constexpr int GreenOf(DrawColour c) { return (c >> 8) & 255; }
[[nodiscard]] constexpr int BlueOf(DrawColour c) { return (c >> 16) & 255; }

class Printer {
 public:
  virtual ~Printer() = default;
  // True when a printer (or PDF target) is available at all.
  [[nodiscard]] virtual bool Available() const = 0;
  // Asks for a font; returns true when the printer has it (then it is the current font).
  virtual bool SelectFont(const std::string& name, double points) = 0;
  // Selects the printer's own fixed-pitch font (used when the named fonts are missing).
  virtual void SelectFixedPitchFont() = 0;
  [[nodiscard]] virtual std::string FontName() const = 0;
  [[nodiscard]] virtual double FontSize() const = 0;
  virtual void SetOrientation(PageOrientation o) = 0;
  [[nodiscard]] virtual PageOrientation Orientation() const = 0;
  // Page geometry in centimetres, from the current origin.
  [[nodiscard]] virtual double PageHeight() const = 0;
  [[nodiscard]] virtual double PageWidth() const = 0;
  // The paper's height, margins included (the printouts take their page limit from it).
  [[nodiscard]] virtual double PaperHeight() const { return PageHeight(); }
  // The coordinates given to the printable area's top left corner (a scale whose left edge is
  // -0.5 puts x = 0 at 0.5 cm right of that edge).
  virtual void SetOrigin(double x_cm, double y_cm) = 0;
  [[nodiscard]] virtual double CurrentX() const = 0;
  [[nodiscard]] virtual double CurrentY() const = 0;
  virtual void SetCurrentX(double cm) = 0;
  virtual void SetCurrentY(double cm) = 0;
  [[nodiscard]] virtual double TextHeight(const std::string& text) const = 0;
  [[nodiscard]] virtual double TextWidth(const std::string& text) const = 0;
  // Prints one line at the current position and moves to the start of the next line. A text
  // with line breaks (CR LF or CR) prints as several lines; a line that passes the bottom of the
  // page continues on a new page by itself.
  virtual void PrintLine(const std::string& text) = 0;
  virtual void NewPage() = 0;
  // Ends the document and sends it; raises when it could not be written whole (a PDF file then
  // stays as it was).
  virtual void EndDoc() = 0;
  virtual void KillDoc() = 0;
  [[nodiscard]] virtual int Page() const = 0;

  // Drawing in twips (the graph printouts). SetTwipsOrigin gives the printable area's top left
  // corner the coordinates (left, top): (-1000, -4500) puts the point (0, 0) 1000 twips right
  // of its left edge and 4500 twips below its top edge. Widths are in screen pixels (1/96 inch);
  // every drawing replaces what lies under it. A printer that cannot draw ignores these.
  virtual void SetTwipsOrigin(double left, double top) { (void)left, (void)top; }
  virtual void DrawLine(double x1, double y1, double x2, double y2, DrawColour c, int width, DrawStyle style) {
    (void)x1, (void)y1, (void)x2, (void)y2, (void)c, (void)width, (void)style;
  }
  // The outline of the rectangle with the two corners.
  virtual void DrawBox(double x1, double y1, double x2, double y2, DrawColour c, int width) {
    (void)x1, (void)y1, (void)x2, (void)y2, (void)c, (void)width;
  }
  virtual void DrawCircle(double x, double y, double radius, DrawColour c, int width) {
    (void)x, (void)y, (void)radius, (void)c, (void)width;
  }
  virtual void DrawPoint(double x, double y, DrawColour c) { (void)x, (void)y, (void)c; }
  // The text with its top left corner at (x, y), in the current font.
  virtual void PrintTextAt(double x, double y, const std::string& text, DrawColour c) {
    (void)x, (void)y, (void)text, (void)c;
  }
  [[nodiscard]] virtual double TextWidthTwips(const std::string& text) const { return 0 * text.size(); }
  [[nodiscard]] virtual double TextHeightTwips() const { return 0; }
};

// The installed printer (a RecordingPrinter-like stand-in that has no printer until one is
// installed; Available() is false).
[[nodiscard]] Printer& printer();
void InstallPrinter(Printer* p);  // nullptr restores the stand-in

// Records every call: which fonts it was asked for, the lines per page. `fonts` lists the fonts it
// claims to have (empty: none but the fixed-pitch one).
class RecordingPrinter final : public Printer {
 public:
  struct FontOffer {
    std::string name;
    double points;
  };
  // A printed line: its page (from 1), its position from the printable area's top left (the
  // current position less the origin) and its text.
  struct Placed {
    int page;
    double x, y;
    std::string text;
  };
  RecordingPrinter();   // installs itself
  ~RecordingPrinter() override;

  bool available = true;
  std::vector<FontOffer> fonts{{"Courier New", 9}};
  std::vector<FontOffer> asked;
  std::vector<std::vector<std::string>> pages{{}};
  std::vector<Placed> placed;
  bool ended = false;
  bool killed = false;
  double page_height_cm = 27.0;
  double paper_height_cm = 0;  // 0: the page height
  double line_height_cm = 0.4;

  bool Available() const override { return available; }
  bool SelectFont(const std::string& name, double points) override;
  void SelectFixedPitchFont() override;
  std::string FontName() const override { return font_; }
  double FontSize() const override { return size_; }
  void SetOrientation(PageOrientation o) override { orientation_ = o; }
  PageOrientation Orientation() const override { return orientation_; }
  double PageHeight() const override { return page_height_cm; }
  double PageWidth() const override { return 19.0; }
  double PaperHeight() const override { return paper_height_cm > 0 ? paper_height_cm : page_height_cm; }
  void SetOrigin(double x_cm, double y_cm) override {
    origin_x_ = x_cm;
    origin_y_ = y_cm;
  }
  double CurrentX() const override { return x_; }
  double CurrentY() const override { return y_; }
  void SetCurrentX(double cm) override { x_ = cm; }
  void SetCurrentY(double cm) override { y_ = cm; }
  double TextHeight(const std::string&) const override { return line_height_cm; }
  double TextWidth(const std::string& t) const override { return 0.19 * static_cast<double>(t.size()); }
  void PrintLine(const std::string& text) override;
  void NewPage() override;
  void EndDoc() override { ended = true; }
  void KillDoc() override { killed = true; }
  int Page() const override { return static_cast<int>(pages.size()); }
  // Drawing is recorded one line per operation: "line x1 y1 x2 y2 c=r,g,b w=W s=S", "box ...",
  // "circle x y r c=... w=W", "point x y c=...", "text x y c=... TEXT", "origin left top"
  // (coordinates as whole twips).
  std::vector<std::string> drawn;
  void SetTwipsOrigin(double left, double top) override;
  void DrawLine(double x1, double y1, double x2, double y2, DrawColour c, int width, DrawStyle style) override;
  void DrawBox(double x1, double y1, double x2, double y2, DrawColour c, int width) override;
  void DrawCircle(double x, double y, double radius, DrawColour c, int width) override;
  void DrawPoint(double x, double y, DrawColour c) override;
  void PrintTextAt(double x, double y, const std::string& text, DrawColour c) override;
  double TextWidthTwips(const std::string& t) const override { return 100.0 * static_cast<double>(t.size()); }
  double TextHeightTwips() const override { return 225; }

 private:
  std::string font_ = "Courier";
  double size_ = 10;
  PageOrientation orientation_ = PageOrientation::Portrait;
  double x_ = 0, y_ = 0;
  double origin_x_ = 0, origin_y_ = 0;
  Printer* previous_;
};

}  // namespace velmo
