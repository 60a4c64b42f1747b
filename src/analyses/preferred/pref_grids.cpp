#include "analyses/preferred/pref_grids.hpp"

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"

namespace velmo {
namespace {

std::string LeftMask(int places) { return "!" + std::string(static_cast<std::size_t>(places), '@'); }

std::string CodonCell(const std::array<char, 3>& codon, char amino_acid, bool noncoding) {
  if (noncoding) return std::string(1, codon[0]);
  std::string text(codon.begin(), codon.end());
  if (amino_acid != 0) text += " (" + std::string(1, amino_acid) + ")  ";
  return text;
}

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

std::string PrefPositionsText(const PrefChangeRow& row) {
  if (row.noncoding) return " " + CStr(row.sites[0]);
  return " " + CStr(row.sites[0]) + "," + CStr(row.sites[1]) + "," + CStr(row.sites[2]);
}

std::vector<std::string> PrefChangeRowCells(long number, const PrefChangeRow& row) {
  static const std::string kNumber = LeftMask(6), kPositions = LeftMask(21), kCodon = LeftMask(9);
  return {FormatText(CStr(number), kNumber),
          FormatText(PrefPositionsText(row), kPositions),
          FormatText(CodonCell(row.ancestral, row.ancestral_amino_acid, row.noncoding), kCodon),
          FormatText(CodonCell(row.derived, row.derived_amino_acid, row.noncoding), kCodon),
          Format(static_cast<double>(row.frequency), "0.0000"),
          row.status == kPrefPolymorphic ? "Polymorphic" : "Fixed      ",
          PrefChangeLabel(row.change_class)};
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
  std::string label = " " + CStr(k);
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
  std::vector<std::string> header = g.cells[0];
  g.Resize(padded, 7);
  g.cells[0] = std::move(header);
  for (long r = 1; r <= data; ++r) g.cells[static_cast<std::size_t>(r)] = PrefChangeRowCells(r, rows[static_cast<std::size_t>(r - 1)]);
  g.scroll_bars = total < MinGridRows ? 0 : 2;
  return g;
}

void PublishPrefGrids() {
  const ResultGrid changes = BuildPrefChangesGrid();
  PadShortPrefGrid(PrefCodons.frequency_grid);
  result_output().SetGrid(changes);
  result_output().SetSecondGrid(PrefCodons.frequency_grid);
}

}  // namespace velmo
