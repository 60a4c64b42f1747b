#pragma once
// Places the lines of a printout on the printer's pages. Every printed line goes through here: an
// item holding line breaks is printed line by line, and a line that would pass the bottom of the
// page starts a new page 1.0 cm from the top, as the explicit breaks before grid rows do. Lines
// are not wrapped. Positions are in centimetres from the printable area's top left; the first
// page starts 1.5 cm from the top and lines start 0.5 cm right of the printable edge.
#include <string_view>

#include "platform/printer.hpp"
#include "shell/output_writers.hpp"

namespace velmo {

class PageWriter {
 public:
  explicit PageWriter(Printer& p) : p_(p) {}
  // Orientation, the scale's left edge at -0.5 cm, the first line 1.5 cm from the top. Raises
  // error 5 when no printer is available.
  void Start(PageOrientation orientation);
  // One item: each of its lines (CR LF or CR ends a line).
  void Item(std::string_view text);
  // A grid row: a new page first when the current position is past the page limit.
  void Row(std::string_view text);
  // The page limit L of the explicit breaks: (paper height in twips - 850) / 567, single
  // precision. It is measured from the printable area's top like every position, so with narrow
  // margins the rows break before the bottom and with wide ones the bottom comes first.
  [[nodiscard]] float PageLimit() const;
  void End() { p_.EndDoc(); }
  void Abort() noexcept;

 private:
  void Place(std::string_view line);
  void BreakPage();
  Printer& p_;
};

// The printer as a sink of the output writers.
class PrintSink final : public OutputSink {
 public:
  explicit PrintSink(PageWriter& w) : w_(w) {}
  void Line(std::string_view item) override { w_.Item(item); }
  void Row(std::string_view line) override { w_.Row(line); }
  bool Printing() const override { return true; }

 private:
  PageWriter& w_;
};

}  // namespace velmo
