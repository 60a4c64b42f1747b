#include "platform/printer.hpp"

namespace velmo {
namespace {
// No printer installed: nothing is available and every call is ignored.
class NoPrinter final : public Printer {
 public:
  bool Available() const override { return false; }
  bool SelectFont(const std::string&, double) override { return false; }
  void SelectFixedPitchFont() override {}
  std::string FontName() const override { return {}; }
  double FontSize() const override { return 0; }
  void SetOrientation(PageOrientation o) override { o_ = o; }
  PageOrientation Orientation() const override { return o_; }
  double PageHeight() const override { return 0; }
  double PageWidth() const override { return 0; }
  void SetOrigin(double, double) override {}
  double CurrentX() const override { return 0; }
  double CurrentY() const override { return 0; }
  void SetCurrentX(double) override {}
  void SetCurrentY(double) override {}
  double TextHeight(const std::string&) const override { return 0; }
  double TextWidth(const std::string&) const override { return 0; }
  void PrintLine(const std::string&) override {}
  void NewPage() override {}
  void EndDoc() override {}
  void KillDoc() override {}
  int Page() const override { return 0; }

 private:
  PageOrientation o_ = PageOrientation::Portrait;
};
NoPrinter g_none;
Printer* g_printer = &g_none;
}  // namespace

Printer& printer() { return *g_printer; }
// Stores the pointer without taking ownership: the object must outlive its time as the installed
// printer.
void InstallPrinter(Printer* p) { g_printer = p ? p : &g_none; }

namespace {
// Rounds to the nearest whole twip, halves away from zero, since the cast alone cuts towards zero:
// 2.5 gives 3 and -2.5 gives -3.
std::string Twips(double v) { return std::to_string(static_cast<long long>(v < 0 ? v - 0.5 : v + 0.5)); }
std::string Colour(DrawColour c) {
  return "c=" + std::to_string(RedOf(c)) + "," + std::to_string(GreenOf(c)) + "," + std::to_string(BlueOf(c));
}
}  // namespace

void RecordingPrinter::SetTwipsOrigin(double left, double top) { drawn.push_back("origin " + Twips(left) + " " + Twips(top)); }
void RecordingPrinter::DrawLine(double x1, double y1, double x2, double y2, DrawColour c, int width, DrawStyle style) {
  drawn.push_back("line " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " " + Colour(c) +
                  " w=" + std::to_string(width) + " s=" + std::to_string(static_cast<int>(style)));
}
void RecordingPrinter::DrawBox(double x1, double y1, double x2, double y2, DrawColour c, int width) {
  drawn.push_back("box " + Twips(x1) + " " + Twips(y1) + " " + Twips(x2) + " " + Twips(y2) + " " + Colour(c) +
                  " w=" + std::to_string(width));
}
void RecordingPrinter::DrawCircle(double x, double y, double radius, DrawColour c, int width) {
  drawn.push_back("circle " + Twips(x) + " " + Twips(y) + " " + Twips(radius) + " " + Colour(c) + " w=" +
                  std::to_string(width));
}
void RecordingPrinter::DrawPoint(double x, double y, DrawColour c) {
  drawn.push_back("point " + Twips(x) + " " + Twips(y) + " " + Colour(c));
}
void RecordingPrinter::PrintTextAt(double x, double y, const std::string& text, DrawColour c) {
  drawn.push_back("text " + Twips(x) + " " + Twips(y) + " " + Colour(c) + " " + text);
}

// previous_ is read before this object installs itself. Nested recorders must be destroyed in
// reverse order, or the pointer could return to one already destroyed.
RecordingPrinter::RecordingPrinter() : previous_(&printer()) { InstallPrinter(this); }
RecordingPrinter::~RecordingPrinter() { InstallPrinter(previous_ == this ? nullptr : previous_); }

// Name and size must both match an offer exactly; a refused request is still recorded in asked and
// leaves the current font as it was.
bool RecordingPrinter::SelectFont(const std::string& name, double points) {
  asked.push_back({name, points});
  for (const auto& f : fonts)
    if (f.name == name && f.points == points) {
      font_ = name;
      size_ = points;
      return true;
    }
  return false;
}

void RecordingPrinter::SelectFixedPitchFont() {
  font_ = "Monospace";
  size_ = 9;
}

// CR and CR LF end a line, a lone LF stays in the text. The last piece is emitted even when empty,
// so "a\r" prints two lines.
void RecordingPrinter::PrintLine(const std::string& text) {
  std::string line;
  auto emit = [&] {
    // The page changes before the line is stored, so that the line and its page number agree. With
    // 27.0 cm and lines of 0.4 cm from the top, 67 fit and the 68th starts a new page.
    if (y_ + line_height_cm > page_height_cm) NewPage();
    pages.back().push_back(line);
    placed.push_back({Page(), x_ - origin_x_, y_ - origin_y_, line});
    y_ += line_height_cm;
    line.clear();
  };
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '\r') {
      if (i + 1 < text.size() && text[i + 1] == '\n') ++i;
      emit();
    } else {
      line.push_back(text[i]);
    }
  }
  emit();
}

void RecordingPrinter::NewPage() {
  pages.emplace_back();
  y_ = 0;
}

}  // namespace velmo
