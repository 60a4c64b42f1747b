#include "analyses/synonymous/synonymous_report.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>
#include <exception>
#include <memory>
#include <new>

#include "codon/codon_set1_classes.hpp"
#include "codon/report_blocks.hpp"
#include "codon/path_notes.hpp"
#include "codon/synonymous.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/output_file.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/large_tables.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "stats/numeric.hpp"

namespace velmo {

std::int16_t MultiplePathCodonsInRegion = 0;

namespace {

const StateReset reset_report([] { MultiplePathCodonsInRegion = 0; });

long g_fail_at_row = 0;
constexpr std::int32_t kGridPairLimit = 16290;

bool HasCodingRegions() { return FileCodingRegionsDefined[FileSlot()] > 0; }

// The first ten bytes of a name (fewer where a character would be cut, padded back to ten).
std::string Name10(std::int32_t row) { return CutTextKeepingWidth(Set1Names[row].view(), 10); }

// The values of one report, from the results of the computation.
struct ReportValues {
  std::int32_t n = 0;
  float avg_s = 0;
  std::int32_t coding = 0;     // N
  std::int32_t noncoding = 0;  // C
  bool has_coding = false;
  bool silent = false;
};

// The cells of the pair rows. Each writes its text at a place with room for kCellRoom bytes
// and returns the text's end.
constexpr std::size_t kCellRoom = kFixedTextRoom;
char* WriteDifferenceCell(char* out, float d) { return WriteFixed(out, d, 2, 7); }
char* WriteSitesCell(char* out, float l) { return WriteFixed(out, l, l >= 9999.0f ? 1 : 2, 7); }
char* WriteDistanceCell(char* out, double k) {
  if (k < 11.0) return WriteFixed(out, k, 4, 6);
  std::memcpy(out, "  n.a.", 6);
  return out + 6;
}
// The distance cell of d differences over l sites, as WriteDistanceCell(PairDistance(d, l))
// writes it, in two steps: the distance's code, then its text (the file rows work out the codes
// of a run of rows before they write it). The code is the distance x 10^4 rounded as its cell
// rounds it, from the quick logarithm; kDistanceExact where the quick value could give another
// text (within 1e-10 of a half at the fourth decimal or of the 11 from which the cell reads
// "n.a.", or from a proportion below 0 or not a number), and the cell then takes the exact way.
constexpr std::int32_t kDistanceExact = -1;
constexpr std::int32_t kDistanceNotApplicable = -2;
[[gnu::always_inline]] inline std::int32_t DistanceCode(float d, float l) {
  const double p = l > 0.0f ? 4.0 / 3.0 * (static_cast<double>(d) / static_cast<double>(l)) : 0.0;
  const bool proportion = p >= 0.0 && p < 1.0;
  // 1 - p is at least 2^-53, so the logarithm's error stays below 4e-13 and k below 28. A k
  // just below 0 for a p just above 0 rounds to 0, as the exact one does.
  const double k = -0.75 * QuickLog(proportion ? 1.0 - p : 1.0);
  if (!proportion) return p >= 1.0 ? kDistanceNotApplicable : kDistanceExact;
  if (k > 11.0 + 1e-10) return kDistanceNotApplicable;
  if (!(k < 11.0 - 1e-10)) return kDistanceExact;
  static_assert(kDistanceExact == -1, "RoundScaled's -1 is the exact way");
  return static_cast<std::int32_t>(RoundScaled(std::fabs(k) * 1e4, 1e-6));
}
// The codes of the two distances of a pair row, (d, l) and (dn, la), side by side in the two
// lanes of a vector, where they are distances x 10^4 rounded; kDistanceExact for every other
// code, which the scalar DistanceCode then tells. The distance is rounded to the nearest whole
// number of 10^-4 through the mantissa of 2^52, which is rounding half up wherever the distance
// is clear of a half.
using DistanceCodePair = std::int64_t __attribute__((vector_size(16)));
[[gnu::always_inline]] inline DistanceCodePair RoundedDistanceCodes(float d, float l, float dn, float la) {
  const Double2 differences = {static_cast<double>(d), static_cast<double>(dn)};
  const Double2 sites = {static_cast<double>(l), static_cast<double>(la)};
  const Double2 zero = {0.0, 0.0};
  const Double2 one = {1.0, 1.0};
  const Double2 p = sites > 0.0 ? 4.0 / 3.0 * (differences / sites) : zero;
  const DistanceCodePair proportion = (p >= 0.0) & (p < 1.0);
  const Double2 k = -0.75 * QuickLog2(proportion ? 1.0 - p : one);
  const Double2 s = k * 1e4;
  const Double2 nearest_big = s + 0x1p52;
  const Double2 off = s - (nearest_big - 0x1p52);
  const DistanceCodePair fast = proportion & (off < 0.5 - 1e-6) & (off > -(0.5 - 1e-6)) & (k < 11.0 - 1e-10);
  const DistanceCodePair rounded = std::bit_cast<DistanceCodePair>(nearest_big) & 0xFFFF'FFFF;
  static_assert(kDistanceExact == -1, "a lane that is not fast is all ones");
  return rounded | ~fast;
}
char* WriteDistanceCode(char* out, std::int32_t code, float d, float l) {
  if (code >= 0 && code < 100000) [[likely]] {
    if (char* end = WriteRoundedFixed(out, code, 4, 6, false)) [[likely]]
      return end;
  } else if (code == kDistanceNotApplicable) {
    std::memcpy(out, "  n.a.", 6);
    return out + 6;
  }
  return WriteDistanceCell(out, PairDistance(d, l));
}
char* WritePairDistanceCell(char* out, float d, float l) { return WriteDistanceCode(out, DistanceCode(d, l), d, l); }
template <class Write>
std::string CellText(Write&& write) {
  char text[kCellRoom];
  return std::string(text, write(text));
}

// Pairs share many values, so the last text of each value is kept in a small direct-mapped
// table by the bits of the value; a hit copies the text instead of writing it again.
class CellTexts {
 public:
  CellTexts() {
    // An empty slot holds a value that its slot is not for, so that no value finds it: 0 for
    // every slot but 0's own, 1 for that one.
    slots_[0].key = 1;
  }
  template <class Write>
  char* Put(char* out, float value, Write&& write) {
    const auto key = std::bit_cast<std::uint32_t>(value);
    Slot& slot = slots_[Index(key)];
    if (slot.key == key) {
      std::memcpy(out, &slot, sizeof slot);  // the cell's room holds the whole slot
      return out + slot.size;
    }
    char* const end = write(out);
    const auto size = static_cast<std::size_t>(end - out);
    if (size <= sizeof slot.text) {
      slot.key = key;
      slot.size = static_cast<std::uint8_t>(size);
      std::memcpy(slot.text, out, sizeof slot.text);  // whole, past the text too: one fixed move
    }
    return end;
  }

 private:
  static constexpr int kSlotBits = 12;
  static std::size_t Index(std::uint32_t key) { return static_cast<std::size_t>((key * 0x9E3779B1u) >> (32 - kSlotBits)); }
  static_assert((0u * 0x9E3779B1u) >> (32 - kSlotBits) == 0 && (1u * 0x9E3779B1u) >> (32 - kSlotBits) != 0);
  // The text first, so that a hit is one move of the whole slot.
  struct alignas(16) Slot {
    char text[11] = {};
    std::uint8_t size = 0;
    std::uint32_t key = 0;
  };
  static_assert(sizeof(Slot) == 16);
  std::vector<Slot> slots_ = std::vector<Slot>(std::size_t{1} << kSlotBits);
};

class PairCells {
 public:
  explicit PairCells(const ReportValues& v) : v_(v), names_(static_cast<std::size_t>(v.n) + 1) {
    for (std::int32_t k = 1; k <= v_.n; ++k) {
      const std::string name = Name10(k);
      NameText& t = names_[static_cast<std::size_t>(k)];
      t.size = std::min(name.size(), sizeof t.text - 2);
      std::memcpy(t.text, name.data(), t.size);
      std::memcpy(t.text + t.size, "  ", 2);
    }
  }

  // Hands `sink` one writer per cell of pair i < j, in column order (see the cell writers).
  template <class Sink>
  void Row(std::int32_t i, std::int32_t j, std::size_t place, Sink&& sink) {
    const float si = v_.has_coding ? SynonymousSitesPerSequence[i] : 0.0f;
    const float sj = v_.has_coding ? SynonymousSitesPerSequence[j] : 0.0f;
    const float d = PairSynonymousDifferences[place];
    const float l = v_.has_coding ? (si + sj) / 2.0f + static_cast<float>(v_.noncoding) : static_cast<float>(v_.noncoding);
    sink([&](char* out) { return WriteName(out, i); });
    sink([&](char* out) { return WriteName(out, j); });
    Values(d, l, sink);
    if (!v_.has_coding) return;
    const float dn = PairNonsynonymousDifferences[place];
    const float la = static_cast<float>(v_.coding) - (si + sj) / 2.0f;
    Values(dn, la, sink);
  }

  // The rows of pairs (i, j) for j from `first` to `last` (at most kRun of them), the first at
  // `place`, as lines of the cells of Row separated by two blanks, each ended by the
  // `line_end_size` bytes of `line_end` (at most two). `out` has room for kFileRowRoom bytes a row.
  static constexpr std::int32_t kRun = 256;
  static constexpr std::size_t kFileRowRoom = 8 * (kCellRoom + 2) + 2;
  char* FileRows(std::int32_t i, std::int32_t first, std::int32_t last, std::size_t place, char* out, const char* line_end,
                 std::size_t line_end_size) {
    const auto count = static_cast<std::size_t>(last - first + 1);
    if (last < first || count > static_cast<std::size_t>(kRun) || count > PairSynonymousDifferences.size() - place)
      RaiseError(kErrSubscript);
    std::uint16_t blanks = 0, ends = 0;
    std::memcpy(&blanks, "  ", 2);
    std::memcpy(&ends, line_end, 2);
    const float* const d = PairSynonymousDifferences.data() + place;
    const float nc = static_cast<float>(v_.noncoding);
    if (!v_.has_coding) {
      for (std::size_t t = 0; t < count; ++t) {
        out = WriteNameAndBlanks(WriteNameAndBlanks(out, i), first + static_cast<std::int32_t>(t));
        out = WriteValuesAndBlanks(out, d[t], nc, 0);
        out = WriteAfter(WritePairDistanceCell(out, d[t], nc), ends, line_end_size);
      }
      return out;
    }
    if (count > PairNonsynonymousDifferences.size() - place || last > SynonymousSitesPerSequence.Upper())
      RaiseError(kErrSubscript);
    const float* const dn = PairNonsynonymousDifferences.data() + place;
    const float* const sites = SynonymousSitesPerSequence.data();
    const float si = sites[i];
    const float coding = static_cast<float>(v_.coding);
    // The sites and distance codes of the run first, then its text. When every cell of the run
    // has its usual width (differences below 9999.99 and sites below 99999, none negative, and
    // every distance below 10 with its code), each cell's place is known from the names' end,
    // and no cell waits for the one before it.
    bool usual = true;
    for (std::size_t t = 0; t < count; ++t) {
      const float half = (si + sites[static_cast<std::size_t>(first) + t]) / 2.0f;
      run_.l[t] = half + nc;
      run_.la[t] = coding - half;
      run_.codes[t] = RoundedDistanceCodes(d[t], run_.l[t], dn[t], run_.la[t]);
      usual &= d[t] >= 0.0f && d[t] < 9999.99f && dn[t] >= 0.0f && dn[t] < 9999.99f && run_.l[t] >= 0.0f &&
               run_.l[t] < 99999.0f && run_.la[t] >= 0.0f && run_.la[t] < 99999.0f &&
               static_cast<std::uint64_t>(run_.codes[t][0]) < 100000 && static_cast<std::uint64_t>(run_.codes[t][1]) < 100000;
    }
    if (usual && kFourDecimalTextsAsNumbers) {
      for (std::size_t t = 0; t < count; ++t) {
        char* const cells = WriteNameAndBlanks(WriteNameAndBlanks(out, i), first + static_cast<std::int32_t>(t));
        WriteDifferencesAndBlanks(cells, d[t], 0);
        WriteSitesAndBlanks(cells + 9, run_.l[t], 0);
        WriteUsualDistanceAnd(cells + 18, run_.codes[t][0], blanks);
        WriteDifferencesAndBlanks(cells + 26, dn[t], 1);
        WriteSitesAndBlanks(cells + 35, run_.la[t], 1);
        WriteUsualDistanceAnd(cells + 44, run_.codes[t][1], ends);
        out = cells + 50 + line_end_size;
      }
      return out;
    }
    for (std::size_t t = 0; t < count; ++t) {
      out = WriteNameAndBlanks(WriteNameAndBlanks(out, i), first + static_cast<std::int32_t>(t));
      out = WriteValuesAndBlanks(out, d[t], run_.l[t], 0);
      out = WriteDistanceAnd(out, run_.codes[t][0], d[t], run_.l[t], blanks, 2);
      out = WriteValuesAndBlanks(out, dn[t], run_.la[t], 1);
      out = WriteDistanceAnd(out, run_.codes[t][1], dn[t], run_.la[t], ends, line_end_size);
    }
    return out;
  }

 private:
  // The differences, sites and distance cells of one class of sites, for the grid.
  template <class Sink>
  void Values(float d, float l, Sink& sink) {
    sink([&](char* out) { return WriteDifferenceCell(out, d); });
    sink([&](char* out) { return WriteSitesCell(out, l); });
    sink([&](char* out) { return WritePairDistanceCell(out, d, l); });
  }
  // The differences and sites cells of a file row, each followed by two blanks; `kind` 0 for
  // the synonymous (or silent) class, 1 for the nonsynonymous one, each with its own texts, as
  // the two classes' values seldom meet. Pairs of differences and sites seldom repeat, so
  // distances are not kept. A text of its usual width takes nine bytes with its blanks.
  char* WriteValuesAndBlanks(char* out, float d, float l, int kind) {
    return WriteSitesAndBlanks(WriteDifferencesAndBlanks(out, d, kind), l, kind);
  }
  char* WriteDifferencesAndBlanks(char* out, float d, int kind) {
    return differences_[kind].Put(out, d, [&](char* o) { return WriteBlanks(WriteDifferenceCell(o, d)); });
  }
  char* WriteSitesAndBlanks(char* out, float l, int kind) {
    return sites_[kind].Put(out, l, [&](char* o) { return WriteBlanks(WriteSitesCell(o, l)); });
  }
  static char* WriteBlanks(char* out) {
    std::memcpy(out, "  ", 2);
    return out + 2;
  }
  // Two bytes of which `size` are kept: the blanks after a cell, or the line end.
  static char* WriteAfter(char* out, std::uint16_t after, std::size_t size) {
    std::memcpy(out, &after, 2);
    return out + size;
  }
  // A distance cell of six places from a code below 100,000, and the two bytes after it.
  static void WriteUsualDistanceAnd(char* out, std::int64_t code, std::uint16_t after) {
    const std::uint64_t text = FourDecimalsBelowTenText(static_cast<std::uint32_t>(code)) | std::uint64_t{after} << 48;
    std::memcpy(out, &text, 8);
  }
  // A distance cell from its code in RoundedDistanceCodes, and the bytes after it.
  static char* WriteDistanceAnd(char* out, std::int64_t code, float d, float l, std::uint16_t after, std::size_t size) {
    if (kFourDecimalTextsAsNumbers && code >= 0 && code < 100000) [[likely]] {
      WriteUsualDistanceAnd(out, code, after);
      return out + 6 + size;
    }
    return WriteAfter(WritePairDistanceCell(out, d, l), after, size);
  }
  // A name is at most 10 bytes; each is kept in 16 with the two blanks that follow it in a
  // file row, so that it is copied in one fixed move.
  struct NameText {
    char text[16];
    std::size_t size;
  };
  char* WriteName(char* out, std::int32_t row) const {
    const NameText& t = names_[static_cast<std::size_t>(row)];
    std::memcpy(out, t.text, sizeof t.text);
    return out + t.size;
  }
  char* WriteNameAndBlanks(char* out, std::int32_t row) const {
    const NameText& t = names_[static_cast<std::size_t>(row)];
    std::memcpy(out, t.text, sizeof t.text);
    return out + t.size + 2;
  }
  const ReportValues& v_;
  std::array<CellTexts, 2> differences_, sites_;  // synonymous (or silent), nonsynonymous
  std::vector<NameText> names_;
  struct Run {
    std::array<float, kRun> l, la;
    std::array<DistanceCodePair, kRun> codes;  // Ks and Ka
  } run_{};
};

void CheckInjectedFailure(long row) {
  if (g_fail_at_row != 0 && row == g_fail_at_row) throw std::bad_alloc();
}

// The gauge of a pair loop at floor(100 * row / pairs) percent, worked out only at the rows
// where that grows.
class PairGauge {
 public:
  explicit PairGauge(std::int32_t pairs) : pairs_(pairs) {}
  void At(long row) {
    if (row < next_) return;
    const long long percent = 100LL * row / pairs_;
    (void)RaiseGauge(static_cast<int>(percent));
    next_ = ((percent + 1) * pairs_ + 99) / 100;  // the first row of the next percent
  }

 private:
  long long pairs_;
  long long next_ = 0;
};

void GridRoad(const ReportValues& v) {
  host().SetStatusText("Computing and displaying output...");
  const std::int32_t pairs = PairwiseComparisonCount;
  ResultGrid g;
  const bool few = pairs < MinGridRows;
  g.Resize(few ? MinGridRows + 1 : pairs + 1, 8);
  // "SilentDif" and "SilentPos" need wider columns than the 900 twips of the others to show whole.
  const long silent_width = v.silent ? 1110 : 900;
  g.width = 8070 + 2 * (silent_width - 900);
  g.fixed_cols = 2;
  g.row_height = 225;
  g.col_widths = {1150, 1150, silent_width, silent_width, 900, 900, 900, 900};
  g.scroll_bars = few ? 0 : 2;
  g.fixed_alignment = {1, 1, 3, 3, 3, 3, 3, 3};
  g.col_alignment = {1, 1, 7, 7, 7, 7, 7, 7};
  const std::vector<std::string> headers = {"Seq 1", "Seq 2", v.silent ? "SilentDif" : "SynDif", v.silent ? "SilentPos" : "SynPos",
                                            "Ks", "NSynDif", "NSynPos", "Ka"};
  g.cells[0] = headers;
  PairCells cells(v);
  PairGauge gauge(pairs);
  long row = 0;
  std::size_t place = 0;
  for (std::int32_t i = 1; i < v.n; ++i)
    for (std::int32_t j = i + 1; j <= v.n; ++j, ++place) {
      ++row;
      CheckInjectedFailure(row);
      auto& out = g.cells[static_cast<std::size_t>(row)];
      std::size_t c = 0;
      // The names' padding blanks are left out of the grid, where they would only take room.
      cells.Row(i, j, place, [&](auto&& write) {
        std::string& cell = out[c];
        cell = CellText(write);
        if (c < 2) cell.erase(cell.find_last_not_of(' ') + 1);
        ++c;
      });
      gauge.At(row);
    }
  result_output().SetGrid(g);
  RefreshOpenWindows();
}

void FileRoad(const ReportValues& v, std::int16_t file) {
  host().SetStatusText("Writing output on a file...");
  const std::int32_t pairs = PairwiseComparisonCount;
  PairCells cells(v);
  PairGauge gauge(pairs);
  // Rows are written straight into one block, a run of at most kRun rows at a time, and the
  // block goes to the file whenever it cannot take another run.
  constexpr std::size_t kBlock = 1u << 22;
  constexpr std::int32_t kRun = PairCells::kRun;
  const std::unique_ptr<char[]> block(new char[kBlock + kRun * PairCells::kFileRowRoom]);  // written before it is read
  char* const start = block.get();
  char line_end[2] = {};
  const std::size_t line_end_size = std::min(NewLine.size(), sizeof line_end);
  std::memcpy(line_end, NewLine.data(), line_end_size);
  char* p = start;
  long row = 0;
  std::size_t place = 0;
  for (std::int32_t i = 1; i < v.n; ++i)
    for (std::int32_t first = i + 1; first <= v.n;) {
      const std::int32_t last = std::min(v.n, first + kRun - 1);
      const long rows = last - first + 1;
      if (g_fail_at_row > row && g_fail_at_row <= row + rows) CheckInjectedFailure(g_fail_at_row);
      p = cells.FileRows(i, first, last, place, p, line_end, line_end_size);
      row += rows;
      place += static_cast<std::size_t>(rows);
      first = last + 1;
      if (static_cast<std::size_t>(p - start) >= kBlock) {
        PrintToFile(file, std::string_view(start, static_cast<std::size_t>(p - start)));
        p = start;
      }
      gauge.At(row);
    }
  PrintToFile(file, std::string_view(start, static_cast<std::size_t>(p - start)));
  CloseOutputFile(file);
  SetBusyIndicator(0);
}

std::string DiversityBlock(const ReportValues& v) {
  std::string t = NewLine + " Nucleotide Diversity:";
  const float a1 = ComputeHarmonicA1(v.n);
  float ss = 0, sn = 0;
  std::int16_t complex_found = 0;
  const auto n_sites = static_cast<float>(v.coding);
  if (v.has_coding) {
    t += NewLine + "    Synonymous sites. Number of sites: " + Format(v.avg_s, "0.00");
    t += NewLine + "         Pi(s): " + Format(PiSynonymous, "0.00000");
    if (PiSynonymousJC > 0 && PiSynonymousJCNotApplicable == 0)
      t += "    Pi(s), Jukes & Cantor: " + Format(PiSynonymousJC, "0.00000");
    if (MultiplePathCodonsInRegion == 0) {
      ss = CountRegionMutationsByClass(1, complex_found, sn);
      const double theta = v.avg_s > 0 ? ss / (static_cast<double>(a1) * v.avg_s) : 0.0;
      t += NewLine + "         Theta(s): " + Format(static_cast<float>(theta), "0.00000") +
           "    Number of mutations: " + Format(ss, "0");
    }
    const float ns = n_sites - v.avg_s;
    t += NewLine + "    NonSynonymous sites. Number of sites: " + Format(ns, "0.00");
    t += NewLine + "         Pi(a): " + Format(PiNonsynonymous, "0.00000");
    if (PiNonsynonymousJC > 0 && PiNonsynonymousJCNotApplicable == 0)
      t += "    Pi(a), Jukes & Cantor: " + Format(PiNonsynonymousJC, "0.00000");
    if (MultiplePathCodonsInRegion == 0) {
      const double theta = ns > 0 ? sn / (static_cast<double>(a1) * ns) : 0.0;
      t += NewLine + "         Theta(a): " + Format(static_cast<float>(theta), "0.00000") +
           "    Number of mutations: " + Format(sn, "0");
    }
  }
  if (v.silent) {
    const float sites = static_cast<float>(v.noncoding) + v.avg_s;
    t += NewLine + "    Synonymous sites and non-coding positions. Number of sites: " + Format(sites, "0.00");
    t += NewLine + "         Pi(s): " + Format(PiSilent, "0.00000");
    if (PiSilentJC > 0 && PiSilentJCNotApplicable == 0) t += "    Pi(s), Jukes & Cantor: " + Format(PiSilentJC, "0.00000");
    if (MultiplePathCodonsInRegion == 0) {
      std::int16_t unused = 0;
      float none = 0;
      const float sx = CountRegionMutationsByClass(2, unused, none) + ss;
      const double theta = sites > 0 ? sx / (static_cast<double>(a1) * sites) : 0.0;
      t += NewLine + "         Theta(s): " + Format(static_cast<float>(theta), "0.00000") +
           "    Number of mutations: " + Format(sx, "0");
    }
  }
  if (complex_found == 1)
    t += NewLine + "      Some codons with complex evolutionary paths were detected." + NewLine +
         "      Information from these codons were not used in computing theta." + NewLine +
         "           More information in the Polymorphic Sites module";
  return t;
}

std::string SitesPerSequenceTable(const ReportValues& v) {
  std::string t = NewLine + " Protein Coding Region.  Total Number of sites" + NewLine +
                  " SS, Synonymous sites.   NSS, NonSynonymous sites" + NewLine;
  if (v.coding / 3 == 0 || v.n >= 601) return "";
  for (std::int32_t j = 1; j <= v.n; ++j) {
    const float s = SynonymousSitesPerSequence[j];
    t += Space(4) + Set1Names[j].str() + "SS: " + FormatText(Format(s, "0.00"), "@@@@@@@") + Space(8) + "NSS: " +
         FormatText(Format(static_cast<float>(v.coding) - s, "0.00"), "@@@@@@@") + NewLine;
  }
  return t;
}

}  // namespace

std::string PairDifferenceCell(float d) {
  return CellText([&](char* out) { return WriteDifferenceCell(out, d); });
}

std::string PairSitesCell(float l) {
  return CellText([&](char* out) { return WriteSitesCell(out, l); });
}

std::string PairDistanceCell(double k) {
  return CellText([&](char* out) { return WriteDistanceCell(out, k); });
}

double PairDistance(float d, float l) {
  const double p = l > 0.0f ? 4.0 / 3.0 * (static_cast<double>(d) / static_cast<double>(l)) : 0.0;
  return p < 1.0 ? -0.75 * std::log(1.0 - p) : 999.0;
}

void FailSynonymousReportMemoryAtRow(long row) noexcept { g_fail_at_row = row; }

namespace {
ReportValues CurrentValues() {
  ReportValues v;
  v.n = Set1SequenceCount;
  v.has_coding = HasCodingRegions();
  v.silent = IncludeNoncodingRegions == 1;
  v.coding = CodingSitesAnalysed;
  v.noncoding = NoncodingSitesAnalysed;
  return v;
}
}  // namespace

void WriteSynonymousPairRows(std::int16_t file) {
  PairwiseComparisonCount = static_cast<std::int32_t>(static_cast<long long>(Set1SequenceCount) * (Set1SequenceCount - 1) / 2);
  FileRoad(CurrentValues(), file);
}

void WriteSynonymousOutput() {
  std::int16_t file = 0;
  bool file_road = false;
  std::string file_path;
  try {
    ReportValues v = CurrentValues();
    MultiplePathCodonsInRegion = v.has_coding ? HasMultipleOrComplexPathCodonInRange(RegionStart, RegionEnd) : 0;
    if (v.has_coding && v.n > 0) {
      double sum = 0;
      for (std::int32_t j = 1; j <= v.n; ++j) sum += SynonymousSitesPerSequence[j];
      v.avg_s = static_cast<float>(sum / v.n);
    }
    std::int32_t net = 0;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (SiteClassSet1[s] != 5) ++net;

    std::string t = FormatOutputHeader(net);
    t += NewLine + " Number of codons analyzed: " + CStr(static_cast<long>(v.coding / 3)) + "   ( " +
         CStr(static_cast<long>(v.coding)) + " sites )";
    if (CodonsWithGaps > 0)
      t += NewLine + "    Total number of codons with alignment gaps or missing data: " + CStr(static_cast<long>(CodonsWithGaps));
    if (v.silent) t += NewLine + " Number non-coding positions analyzed: " + CStr(static_cast<long>(v.noncoding));
    t += NewLine + " Genetic Code: " + GeneticCodeDisplayName();
    t += NewLine + NewLine + " Protein Coding, and Non-Coding Regions analyzed: " + NewLine;
    t += FormatCodingRegionList();
    if (v.silent || v.has_coding) t += DiversityBlock(v) + NewLine;
    if (v.has_coding) t += SitesPerSequenceTable(v) + NewLine;
    result_output().SetText(t);
    if (SynStopCodonFound == 1) {
      ShowStopCodonWarning();
      AppendOutputText(StopCodonNote());
    }
    if (v.silent || v.has_coding) {
      PairwiseOutputMode = 0;
      LargeOutputDeclined = 0;
      LargeOutputFileFailed = 0;
      PairwiseComparisonCount = static_cast<std::int32_t>(static_cast<long long>(v.n) * (v.n - 1) / 2);
      if (PairwiseComparisonCount > kGridPairLimit) {
        PairwiseOutputMode = 1;
        AskSaveLargePairwiseOutput(PairwiseComparisonCount);
        if (LargeOutputDeclined == 1) {
          LargeOutputDeclined = 0;
          return;
        }
        OpenPairwiseSynonymousFile(file);
        if (LargeOutputFileFailed == 1) {
          LargeOutputFileFailed = 0;
          return;
        }
        file_road = true;
        file_path = OutputFilePath(file);
        FileRoad(v, file);
        file = 0;
      } else {
        GridRoad(v);
      }
    }
    ReleaseSynonymousArrays();
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    const bool out_of_memory = dynamic_cast<const std::bad_alloc*>(&e) != nullptr ||
                               (dynamic_cast<const RuntimeError*>(&e) != nullptr &&
                                dynamic_cast<const RuntimeError*>(&e)->number() == kErrOutOfMemory);
    if (file != 0 && IsOutputFileOpen(file)) AbandonOutputFile(file);
    if (out_of_memory) {
      ReleaseSynonymousArrays();
      MsgBox(OutOfMemoryText(), MsgButtons::OK, MsgIcon::Critical);
    } else if (file_road) {
      MsgBox("Can't save the output on file: " + file_path, MsgButtons::OK, MsgIcon::Exclamation);
    } else {
      MsgBox("Internal Error: output of synonymous substitutions", MsgButtons::OK, MsgIcon::Exclamation);
    }
    LargeOutputDeclined = 1;
    CloseOutputWindows();
  }
}

}  // namespace velmo
