/*
 * Lays out the current output as lines on an OutputSink, so that the same Emit functions serve
 * files and the printer; the Write functions for the title and the grids only wrap a file number
 * in a FileSink. The grid functions first test the global flags and the grid pointer, and write
 * nothing when their part is not open. Row counts that come from a Tag or the sample size are
 * checked against the grid before cells are read, and a failed check leaves as an exception for
 * the caller to clean up.
 */
#include "shell/output_writers.hpp"

#include <cmath>

#include "codon/codon_set_state.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"
#include "shell/output_layout.hpp"
#include "shell/output_windows_view.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {
namespace {

std::string Title(long kind) {
  return kind >= 0 && kind <= AnalysisTitles.Upper() ? AnalysisTitles[kind] : std::string();
}

// Rows first..last of a grid must exist: a count taken from Tag or the sample size that passes
// the grid fails the write instead of reading outside it.
void CheckRows(const GridView& grid, long last) {
  if (last >= grid.Rows()) RaiseError(kErrSubscript);
}

// One grid row as a line: cell 0, then the separator and each further cell.
void BuildRow(const GridView& grid, long row, std::string_view separator, std::string& line) {
  line.clear();
  const long cols = grid.Cols();
  for (long c = 0; c < cols; ++c) {
    if (c > 0) line += separator;
    line += grid.Cell(row, c);
  }
}

// The rows up to the last one that holds data: a window table is padded with blank rows to fill
// its window, and those are for the screen only.
long RowsHoldingData(const GridView& grid, long rows) {
  // A row is blank when its cells are empty or hold only spaces. Trimming goes from the end and
  // stops at one row, so row 0 is never tested and blank rows between filled ones stay. Of ten
  // rows with 7 to 9 blank, 7 are kept.
  const auto blank = [&grid](long r) {
    for (long c = 0; c < grid.Cols(); ++c)
      if (grid.Cell(r, c).find_first_not_of(' ') != std::string::npos) return false;
    return true;
  };
  while (rows > 1 && blank(rows - 1)) --rows;
  return rows;
}

// The gauge moves only when its percentage grows.
class Gauge {
 public:
  explicit Gauge(int start) : value_(start) {}
  void Set(long long percent) {
    // Spares the host repeated calls: from a start of 1, even thousands of rows cause at most 99
    // updates.
    if (percent > value_) {
      value_ = static_cast<int>(percent);
      host().SetGauge(value_);
    }
  }

 private:
  int value_;
};

// Only switches the busy state on. Ending it is left to the code that runs the whole write, as
// SaveCurrentOutput does on success and on failure.
void BusyWriting() {
  SetBusyIndicator(1);
  host().SetStatusText("Writing...");
}

}  // namespace

void FileSink::Line(std::string_view item) { PrintLineToFile(file_, item); }

long RowCountFromTag(const std::string& tag) {
  const double v = Val(tag);
  // Written as a negation so that a NaN is refused too. The upper bound keeps the cast within a
  // 32-bit long; a tag of "12.7" gives 12.
  if (!(v >= 0) || v > 2147483647.0) return 0;
  return static_cast<long>(std::floor(v));
}

void EmitOutputTitleAndText(OutputSink& sink) {
  for (const auto& l : TitleBlockLines(Title(OutputKind))) sink.Line(l);
  if (TextOutputOpen == 1) {
    const std::string_view text = output_windows().Text();
    std::string item;
    item.reserve(text.size() + TextOutputTrailer.size());
    item.append(text);
    item += TextOutputTrailer;
    // Sent as one item because a sink ends each item with a line end, which would otherwise
    // separate the text from its trailer.
    sink.Line(item);
  }
}

bool EmitOutputGrid(OutputSink& sink) {
  const bool printing = sink.Printing();
  if (OutputHasGrid != 1 || GridOutputOpen != 1) return false;
  // In a saved file, kind 18 is represented by the block of EmitDNASliderBlock instead of this
  // table.
  if (!printing && OutputKind == 18) return false;
  if (printing && PrintFinalResultsOnly != 0) return false;
  const GridView* grid = output_windows().ResultGrid();
  if (!grid) return false;
  sink.Line("");
  sink.Line(StringOf(OutputKind == 23 ? 82 : 74, '-'));
  sink.Line("");
  for (const auto& h : ResultGridHeader(printing)) sink.Line(h);
  sink.Line(" ");
  if (!printing) BusyWriting();
  long n = grid->Rows();
  // In this function n includes row 0, which is not written: a Tag of 6 writes rows 1 to 5.
  if (OutputKind == 17) n = RowCountFromTag(grid->Tag());
  if (OutputKind == 23) n = static_cast<long>(AnalysisSampleSize) + 1;
  // Must come before RowsHoldingData, which starts reading at row n - 1 and would be the first to
  // step outside the grid.
  if (n > 1) CheckRows(*grid, n - 1);
  n = RowsHoldingData(*grid, n);
  const std::string_view separator = OutputKind == 17 ? " " : "  ";
  Gauge gauge(1);
  std::string line;
  for (long r = 1; r <= n - 1; ++r) {
    BuildRow(*grid, r, separator, line);
    if (printing) {
      line.insert(line.begin(), ' ');
      sink.Row(line);
    } else {
      sink.Row(line);
      // The loop body runs only when n - 1 is at least 1, so the divisor is never zero. Widening r
      // first keeps the product from overflowing a 32-bit long. Row 3 of 8 gives 37.
      gauge.Set(static_cast<long long>(r) * 100 / (n - 1));
    }
  }
  return true;
}

void EmitPolDivGrid(OutputSink& sink, bool result_grid_emitted) {
  if (PolDivOutputOpen != 1) return;
  const GridView* grid = output_windows().PolDivGrid();
  if (!grid) return;
  const bool printing = sink.Printing();
  sink.Line("");
  long first = 0;
  std::string separator;
  bool groups = false;
  if (printing) {
    sink.Line(StringOf(OutputKind == 23 ? 82 : 74, '-'));
    sink.Line("");
  }
  if (OutputKind == 17) {
    if (!printing) {
      sink.Line(StringOf(74, '-'));
      sink.Line("");
    }
    sink.Line(FunctionalRegionsHeader(printing));
    // The header line just written takes the place of the grid's row 0; the other kinds start at
    // row 0.
    first = 1;
    separator = "  ";
  } else if (OutputKind == 23) {
    if (!printing) {
      sink.Line(StringOf(82, '-'));
      sink.Line("");
    }
    sink.Line(grid->Caption());
    separator = "    ";
    groups = true;
  } else if (printing && result_grid_emitted) {
    separator = "  ";
  }
  sink.Line("");
  std::string line;
  const long rows = RowsHoldingData(*grid, grid->Rows());
  for (long r = first; r < rows; ++r) {
    BuildRow(*grid, r, separator, line);
    if (printing) line.insert(line.begin(), ' ');
    sink.Row(line);
    // Adds an empty line after rows 3, 7, 11 and so on, closing each block of four. For rows 0 to
    // 2 the remainder is negative, so nothing is added.
    if (groups && (r - 3) % 4 == 0) sink.Line("");
  }
}

void EmitPermutationTestGrid(OutputSink& sink) {
  if (PermutationOutputOpen != 1) return;
  const GridView* grid = output_windows().PermutationGrid();
  if (!grid) return;
  sink.Line("");
  sink.Line("");
  std::string s;
  if (OutputKind == 28) {
    sink.Line(StringOf(87, '-'));
    sink.Line("");
    for (const auto& h : PermutationGridHeader(grid->Cols())) sink.Line(h);
    // For kind 28 this is both the line written below the headers and the separator before the
    // third and later columns; for other kinds it stays empty.
    s = "  ";
  }
  sink.Line(s);
  const long rows = grid->Rows(), cols = grid->Cols();
  long k = 0;
  // Counts the rows with a first cell, and the loop below writes rows 1 to k. This is right only
  // while the filled rows come first, without gaps.
  for (long r = 1; r < rows; ++r)
    if (cols > 0 && !grid->Cell(r, 0).empty()) ++k;
  // Cuts and pads names to 17 characters, left-aligned, so the columns after them line up; the
  // numeric formats below pad on the left instead.
  auto name = [](const std::string& cell) { return FormatText(CutText(cell, 17), "!" + std::string(17, '@')); };
  std::string line;
  for (long r = 1; r <= k; ++r) {
    line = ' ';
    line += name(grid->Cell(r, 0));
    line += " ";
    if (cols > 1) line += name(grid->Cell(r, 1));
    if (cols > 2) line += s + grid->Cell(r, 2);
    if (cols > 3) line += s + FormatText(grid->Cell(r, 3), std::string(9, '@'));
    for (long c = 4; c < cols; ++c) line += s + FormatText(grid->Cell(r, c), std::string(8, '@'));
    sink.Row(line);
  }
}

void EmitDNASliderBlock(OutputSink& sink, std::int16_t logSwitch) {
  if (OutputHasGrid != 1 || GridOutputOpen != 1) return;
  const GridView* grid = output_windows().ResultGrid();
  if (!grid) return;
  BusyWriting();
  host().SetGauge(10);
  const std::string e = logSwitch == 0 ? std::string("\r") : NewLine;
  const long t = RowCountFromTag(grid->Tag());
  // Also limits the reserve below, which grows with t. Unlike in EmitOutputGrid, t does not count
  // row 0, so row t itself must exist.
  if (t > 0) CheckRows(*grid, t);
  std::string block = "Velmo_File:_" + GetDataFileTitle(CurrentSetSelector) + e + CStr(static_cast<long long>(t)) + e;
  block.reserve(block.size() + static_cast<std::size_t>(t) * 12);
  for (long r = 1; r <= t; ++r) {
    // Each entry is column 1, a blank and the first character of column 2: cells "120" and "abc"
    // give "120 a".
    block += grid->Cols() > 1 ? grid->Cell(r, 1) : std::string();
    block += ' ';
    block += grid->Cols() > 2 ? Left(grid->Cell(r, 2), 1) : std::string();
    block += e;
  }
  block += e;
  sink.Line(block);
}

void WriteOutputTitleAndText(std::int16_t file) {
  FileSink sink(file);
  EmitOutputTitleAndText(sink);
}

void WriteDNASliderBlock(std::int16_t file, std::int16_t logSwitch) {
  FileSink sink(file);
  EmitDNASliderBlock(sink, logSwitch);
}

void WriteOutputGrid(std::int16_t file) {
  FileSink sink(file);
  (void)EmitOutputGrid(sink);
}

void WritePolDivGrid(std::int16_t file) {
  FileSink sink(file);
  // The flag is only looked at when printing, so its value does not matter for a file.
  EmitPolDivGrid(sink, false);
}

void WritePermutationTestGrid(std::int16_t file) {
  FileSink sink(file);
  EmitPermutationTestGrid(sink);
}

void WriteOutputBanner(std::int16_t file) {
  for (const auto& l : OutputBannerLines()) PrintLineToFile(file, l);
  PrintLineToFile(file, "");
  PrintLineToFile(file, "");
}

}  // namespace velmo
