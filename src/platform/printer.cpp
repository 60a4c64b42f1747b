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
void InstallPrinter(Printer* p) { g_printer = p ? p : &g_none; }

RecordingPrinter::RecordingPrinter() : previous_(&printer()) { InstallPrinter(this); }
RecordingPrinter::~RecordingPrinter() { InstallPrinter(previous_ == this ? nullptr : previous_); }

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

void RecordingPrinter::PrintLine(const std::string& text) {
  std::string line;
  auto emit = [&] {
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
