#include "analyses/preferred/pref_grids.hpp"

#include <algorithm>
#include <charconv>
#include <iterator>
#include <string_view>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

std::string LeftMask(int places) { return '!' + std::string(static_cast<std::size_t>(places), '@'); }

// A codon and its amino acid ("CTG (L)  "; the codon alone without one), or a noncoding row's base.
std::string_view CodonCellText(const std::array<char, 3>& codon, char amino_acid, bool noncoding,
                               std::array<char, 9>& text) {
  if (noncoding) return {codon.data(), 1};
  std::copy(codon.begin(), codon.end(), text.begin());
  if (amino_acid == 0) return {text.data(), 3};
  const char tail[] = {' ', '(', amino_acid, ')', ' ', ' '};
  std::copy(std::begin(tail), std::end(tail), text.begin() + 3);
  return {text.data(), text.size()};
}

// Appends the text of a whole number.
char* WriteWhole(char* out, char* end, long long value) { return std::to_chars(out, end, value).ptr; }

}  // namespace

std::string PrefChangeLabel(std::int16_t change_class) {
  switch (change_class) {
    case kPrefNonsynonymous: return "NonSyn.";
    case kPrefPrefToPref: return "Syn: P->P";
    case kPrefPrefToUnpref: return "Syn: P->U";
    case kPrefUnprefToPref: return "Syn: U->P";
    case kPrefUnprefToUnpref: return "Syn: U->U";
    case kPrefUnknown: return "Syn: ?";
    case kPrefStop: return "Syn: Stop";
    case kPrefNoncoding: return "NonCoding";
    default: return "";
  }
}

namespace {

// The positions text of a row into `out` (room for kPositionsRoom characters); returns its end.
constexpr std::size_t kPositionsRoom = 64;
char* WritePositions(const PrefChangeRow& row, char* out) {
  char* const end = out + kPositionsRoom;
  char* p = out;
  *p++ = ' ';
  p = WriteWhole(p, end, row.sites[0]);
  if (row.noncoding) return p;
  *p++ = ',';
  p = WriteWhole(p, end, row.sites[1]);
  *p++ = ',';
  return WriteWhole(p, end, row.sites[2]);
}

}  // namespace

void WritePrefChangeRowCells(long number, const PrefChangeRow& row, std::vector<std::string>& cells) {
  static const std::string kNumber = LeftMask(6), kPositions = LeftMask(21), kCodon = LeftMask(9);
  cells.resize(7);
  char text[kFixedTextRoom];
  cells[0] = FormatText({text, WriteWhole(text, text + sizeof text, number)}, kNumber);
  cells[1] = FormatText({text, WritePositions(row, text)}, kPositions);
  std::array<char, 9> codon{};
  cells[2] = FormatText(CodonCellText(row.ancestral, row.ancestral_amino_acid, row.noncoding, codon), kCodon);
  cells[3] = FormatText(CodonCellText(row.derived, row.derived_amino_acid, row.noncoding, codon), kCodon);
  // WriteFixed with no width writes what Format(value, "0.0000") does.
  cells[4].assign(text, WriteFixed(text, static_cast<double>(row.frequency), 4));
  cells[5] = row.status == kPrefPolymorphic ? "Polymorphic" : "Fixed      ";
  cells[6] = PrefChangeLabel(row.change_class);
}

std::vector<std::string> PrefChangeRowCells(long number, const PrefChangeRow& row) {
  std::vector<std::string> cells;
  WritePrefChangeRowCells(number, row, cells);
  return cells;
}

ResultGrid SetupPrefChangesGrid() {
  ResultGrid g;
  g.Resize(2, 7);
  g.width = 8040;
  g.fixed_cols = 1;
  g.row_height = 225;
  g.col_widths = {800, 2000, 900, 900, 900, 1200, 1000};
  g.fixed_alignment = {3, 3, 3, 3, 3, 3, -1};
  const char* headers[] = {"", "Positions", "Ancestral", "Derived", "Freq.", "Status", "Change"};
  for (long c = 0; c < 7; ++c) g.Cell(0, c) = headers[c];
  return g;
}

ResultGrid SetupPrefFrequencyGrid() {
  ResultGrid g;
  g.Resize(AnalysisOptionB == 1 ? Set1SequenceCount : static_cast<long>(Set1SequenceCount) + 1, 3);
  g.width = 3750;
  g.fixed_cols = 1;
  g.row_height = 225;
  g.col_widths = {1250, 1100, 1100};
  g.fixed_alignment = {2, 2, 2};
  g.col_alignment = {-1, 2, 2};
  g.Cell(0, 0) = "Frequency ";
  g.Cell(0, 1) = "Unpreferred ";
  g.Cell(0, 2) = "Preferred ";
  return g;
}

void WritePrefFrequencyRow(std::int32_t k, std::int32_t unpreferred, std::int32_t preferred) {
  static const std::string kFrequency = LeftMask(14), kUnpreferred = LeftMask(11), kPreferred = LeftMask(7);
  ResultGrid& g = PrefCodons.frequency_grid;
  std::string label = ' ' + CStr(k);
  if (k == Set1SequenceCount) label += " (Fixed)";
  g.Cell(k, 0) = FormatText(label, kFrequency);
  g.Cell(k, 1) = FormatText(CStr(unpreferred), kUnpreferred);
  g.Cell(k, 2) = FormatText(CStr(preferred), kPreferred);
}

void PadShortPrefGrid(ResultGrid& grid) {
  if (grid.rows < MinGridRows) {
    const long rows = static_cast<long>(MinGridRows) + 1;
    if (rows > ResultGridRowCapacity) RaiseError(kErrGridRows);
    grid.cells.resize(static_cast<std::size_t>(rows), std::vector<std::string>(static_cast<std::size_t>(grid.cols)));
    grid.rows = rows;
    grid.scroll_bars = 0;
  } else {
    grid.scroll_bars = 2;
  }
}

ResultGrid BuildPrefChangesGrid() {
  ResultGrid g = SetupPrefChangesGrid();
  const std::vector<PrefChangeRow>& rows = PrefCodons.change_rows;
  const long data = static_cast<long>(rows.size());
  // With rows, the empty row kept after them goes; without, the grid keeps its empty row.
  const long total = data > 0 ? data + 1 : 2;
  const long padded = total < MinGridRows ? static_cast<long>(MinGridRows) + 1 : total;
  if (padded > ResultGridRowCapacity) RaiseError(kErrGridRows);
  // The header, then each data row made in its place, then the empty rows of the padding.
  g.SetRowCount(1);
  g.cells.reserve(static_cast<std::size_t>(padded));
  for (long r = 1; r <= data; ++r)
    WritePrefChangeRowCells(r, rows[static_cast<std::size_t>(r - 1)], g.cells.emplace_back());
  g.SetRowCount(padded);
  g.scroll_bars = total < MinGridRows ? 0 : 2;
  return g;
}

void PublishPrefGrids() {
  const ResultGrid changes = BuildPrefChangesGrid();
  PadShortPrefGrid(PrefCodons.frequency_grid);
  // The frequency grid's window first: the grid window's placement then places it too, beside the
  // report and the changes grid (loaded after it, it would stay where its Load parks it, outside
  // the main window's client area).
  result_output().SetSecondGrid(PrefCodons.frequency_grid);
  result_output().SetGrid(changes);
}

}  // namespace velmo
