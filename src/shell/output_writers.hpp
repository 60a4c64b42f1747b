#pragma once
// The layout of the current output, shared by saving, the session log and printing: the title
// and text, the result grid, the second grid, the gene-flow pair grid and the VOV Aveziz block.
// Each piece goes to a sink: a file (saving, the log) or the printer (with its page test before
// grid rows and its own column headers).
#include <cstdint>
#include <string>
#include <string_view>

namespace velmo {

class GridView;

class OutputSink {
 public:
  virtual ~OutputSink() = default;
  // One item followed by a line end; an item may hold CR LF (several lines).
  virtual void Line(std::string_view item) = 0;
  // A line of a grid row (the printer first tests the page limit).
  virtual void Row(std::string_view line) { Line(line); }
  // True for the printer: printed headers, a blank before each grid row, no busy state.
  [[nodiscard]] virtual bool Printing() const { return false; }
};

// Writes to an open output file (PrintLineToFile).
class FileSink final : public OutputSink {
 public:
  explicit FileSink(std::int16_t file) : file_(file) {}
  void Line(std::string_view item) override;

 private:
  std::int16_t file_;
};

// The title block of OutputKind, then (when the text window is open) its text followed by
// TextOutputTrailer, as one item.
void EmitOutputTitleAndText(OutputSink& sink);
// The result grid (saved: not for kind 18; printed: not when PrintFinalResultsOnly is 1). True
// when it was written.
bool EmitOutputGrid(OutputSink& sink);
// The second grid; `result_grid_emitted` chooses the printed separator of kind 29.
void EmitPolDivGrid(OutputSink& sink, bool result_grid_emitted);
// The gene-flow pair grid.
void EmitPermutationTestGrid(OutputSink& sink);
// The VOV Aveziz block of the result grid: entries end in CR (log off) or CR LF (log on).
void EmitDNASliderBlock(OutputSink& sink, std::int16_t logSwitch);

// The file writers of the saved output and the log.
void WriteOutputTitleAndText(std::int16_t file);
void WriteDNASliderBlock(std::int16_t file, std::int16_t logSwitch);
void WriteOutputGrid(std::int16_t file);
void WritePolDivGrid(std::int16_t file);
void WritePermutationTestGrid(std::int16_t file);
// The banner with its two empty lines.
void WriteOutputBanner(std::int16_t file);

// A row count held as text (a grid's Tag): its leading number, 0 when it has none.
[[nodiscard]] long RowCountFromTag(const std::string& tag);

}  // namespace velmo
