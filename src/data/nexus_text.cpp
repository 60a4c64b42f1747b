#include "data/nexus_text.hpp"

#include <algorithm>
#include <cstring>
#include <numeric>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/cell_square.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/range_list.hpp"
#include "platform/clock.hpp"
#include "platform/error.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

char FirstChar(const FixedText1& t, char fallback) {
  const std::string s = t.str();
  return s.empty() ? fallback : s.front();
}

std::string JoinLines(const std::vector<std::string>& lines, std::string_view sep) {
  std::string out;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += sep;
    out += lines[i];
  }
  return out;
}

// The included sequences of the file numbered 1, 2, ... in file order (0 for an excluded one).
Array1<std::int32_t> NumberIncludedInFileOrder() {
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (long q = 1; q <= FileNumSequences; ++q)
    if (q <= SequenceIncluded.Upper() && SequenceIncluded[q]) number[q] = ++next;
  return number;
}

bool HasNumberedMember(const PoblacionSecuencias& set, const Array1<std::int32_t>& number) {
  for (std::int32_t m = 1; m <= set.max(); ++m) {
    const std::int32_t q = set.secuencia(m);
    if (q >= 1 && q <= number.Upper() && number[q] > 0) return true;
  }
  return false;
}

std::string TaxSetLine(std::int16_t set, const Array1<std::int32_t>& number) {
  return "   TaxSet " + SequenceSets[set].nombre() + " = " + FormatTaxSetMembers(set, number) + ";";
}

}  // namespace

std::string NexusLineEnd(std::int16_t slot) {
  const std::int16_t e = slot >= 0 && slot <= FileLineEnding.Upper() ? FileLineEnding[slot] : 1;
  if (e == 2) return "\r";
  if (e == 3) return "\n";
  return "\r\n";
}

void PutLine(SafeFileWriter& file, std::string& text, std::string_view lineEnd) {
  text += lineEnd;
  file.Write(text);
}

void PutLineCopy(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  std::string line;
  line.reserve(text.size() + lineEnd.size());
  line.append(text);
  PutLine(file, line, lineEnd);
}

NexusCellSymbols::NexusCellSymbols(std::int16_t slot)
    : gap_(FirstChar(FileGapChar[slot], '-')),
      missing_(FirstChar(FileMissingChar[slot], '?')),
      match_(FirstChar(FileMatchChar[slot], '.')),
      use_match_(FileUseMatchChar[slot] == 1),
      rna_(FileIsRna[slot] == 1) {}

void NexusCellSymbols::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                                std::int32_t first, std::int32_t last, char* out, std::size_t stride) const {
  FillRows(m, sites, count, first, last, out, stride, {}, nullptr);
}

void NexusCellSymbols::FillRows(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t count,
                                std::int32_t first, std::int32_t last, char* out, std::size_t stride,
                                const CellLineBreaks& lines, const char* references) const {
  if (first > last || count < 1) return;
  if (first < 1 || last > m.Sequences()) RaiseError(kErrSubscript);
  // Each cell's symbol but the match symbol, read from Symbol once for every byte.
  char table[256];
  for (int c = 0; c < 256; ++c) table[c] = Symbol(static_cast<char>(c), '\0', true);
  // Row 1's cells, read once for the call when the caller has not.
  std::vector<char> own;
  if (references == nullptr && use_match_) {
    own.resize(static_cast<std::size_t>(count));
    for (std::int32_t i = 0; i < count; ++i) own[static_cast<std::size_t>(i)] = m.Site(sites[i])[1];
    references = own.data();
  }
  std::vector<std::int32_t> rows(static_cast<std::size_t>(last - first + 1));
  std::iota(rows.begin(), rows.end(), first);
  const CellRowWalk walk{table, match_, use_match_ ? references : nullptr, 1, nullptr, lines};
  LayOutRowsDownColumns(m, sites, count, rows.data(), last - first + 1, walk, out, stride);
}

CellSymbolRule::CellSymbolRule(const char* table, char match) noexcept : match_(static_cast<unsigned char>(match)) {
  for (int c = 0; c < 256; ++c)
    if (table[c] != static_cast<char>(c)) {
      std::memset(from_[changed_], c, sizeof from_[changed_]);
      std::memset(to_[changed_], table[c], sizeof to_[changed_]);
      ++changed_;
    }
}

void LayOutRowsDownColumns(const SiteMatrix<char>& m, const std::int32_t* sites, std::int32_t nsites,
                           const std::int32_t* rows, std::int32_t count, const CellRowWalk& walk, char* out,
                           std::size_t stride) {
  // A tile of up to kTileSites sites at a time, down the matrix's rows from the first listed to
  // the last kTileRows at a time. A run of rows' cells of a site lie side by side in its column (a
  // cache line or two), the next run's just after them. The run's cells of the tile are first
  // copied from the matrix, site after site, a few instructions a site so that the reads of many
  // sites are under way at once; the squares of 16 sites are then turned into rows, and each
  // listed row among them has its cells turned into symbols 16 at a time, straight into its
  // stretches between line ends. Rows between the listed ones are read with
  // them (a run that holds no listed row is passed over): a site's column is read in whole lines
  // either way, and turning its cells in squares costs less than picking them one by one.
  if (count < 1) return;
  constexpr std::int32_t kSquare = kCellSquare;
  static_assert(kSquare % CellSymbolRule::kRun == 0, "a square's row is turned in whole runs");
  constexpr std::int32_t kTileSites = 64 * kSquare;
  constexpr std::int32_t kLayers = 2;
  constexpr std::int32_t kTileRows = kLayers * kSquare;
  // The runs of each layer of 16 rows, site after site.
  alignas(64) unsigned char runs[kLayers][kTileSites][kSquare];
  alignas(64) unsigned char turned[kTileRows][kTileSites];
  alignas(64) unsigned char keys[kTileSites];
  const char* columns[kTileSites];
  // The tile's stretches: from the cell at `from`, `cells` of them at `place` in the row.
  struct Stretch {
    std::int32_t from, cells;
    std::size_t place;
  };
  Stretch stretches[kTileSites];
  // A site read as a gap in every row reads this column instead.
  const std::string gaps(walk.blank != nullptr ? static_cast<std::size_t>(m.Sequences()) + 1 : 0, '-');
  const CellSymbolRule rule(walk.table, walk.match);
  const CellLineBreaks& lines = walk.lines;
  const std::size_t skip = lines.lineEnd.size() + lines.gap;
  const bool breaks = lines.width > 0 && skip > 0;
  std::size_t place = 0, inLine = breaks ? lines.phase % lines.width : 0;
  const std::int32_t first = rows[0], span = rows[count - 1] - first + 1;
  // The cells of a column (its place 0 and one for each row).
  const std::int32_t height = static_cast<std::int32_t>(m.Sequences()) + 1;
  for (std::int32_t i0 = 0; i0 < nsites; i0 += kTileSites) {
    const std::int32_t ni = std::min(kTileSites, nsites - i0);
    const std::int32_t squares = (ni + kSquare - 1) / kSquare;
    std::int32_t nstretches = 0;
    for (std::int32_t i = 0; i < ni; ++i) {
      const std::int32_t s = i0 + i;
      const bool gap = walk.blank != nullptr && walk.blank[s] != 0;
      columns[i] = gap ? gaps.data() : m.Site(sites[s]);
      // A gap as the key gives no match symbol.
      keys[i] = static_cast<unsigned char>(walk.references != nullptr && !gap ? walk.references[s] : '-');
      if (i == 0 || place != stretches[nstretches - 1].place + static_cast<std::size_t>(stretches[nstretches - 1].cells))
        stretches[nstretches++] = {i, 0, place};
      ++stretches[nstretches - 1].cells;
      ++place;
      if (breaks && ++inLine == lines.width) {
        inLine = 0;
        place += skip;
      }
    }
    // A short last square reads its first site again in the places past the tile's end, which
    // are not stored.
    for (std::int32_t i = ni; i < squares * kSquare; ++i) {
      columns[i] = columns[0];
      keys[i] = '-';
    }
    const std::int32_t nc = squares * kSquare;
    std::int32_t o = 0;
    for (std::int32_t b0 = 0; b0 < span; b0 += kTileRows) {
      const std::int32_t r0 = first + b0, n = std::min(kTileRows, span - b0);
      std::int32_t end = o;
      while (end < count && rows[end] < r0 + n) ++end;
      if (end == o) continue;
      // A run is read whole from row `top`: its first row, or for a short run at the columns'
      // end the row that keeps a whole run inside them (the rows read beside the run's are turned
      // and given symbols, but never stored). Only the runs of a matrix of fewer rows are cut and
      // cleared.
      const bool whole = height >= kTileRows;
      const std::int32_t top = whole ? std::min(r0, height - kTileRows) : r0;
      const std::int32_t layers = whole ? kLayers : (n + kSquare - 1) / kSquare;
      if (whole) {
        for (std::int32_t i = 0; i < nc; ++i)
          for (std::int32_t h = 0; h < kLayers; ++h) std::memcpy(runs[h][i], columns[i] + top + h * kSquare, kSquare);
      } else {
        for (std::int32_t h = 0; h < layers; ++h) {
          const std::size_t length = static_cast<std::size_t>(std::min(kSquare, n - h * kSquare));
          for (std::int32_t i = 0; i < nc; ++i) {
            std::memcpy(runs[h][i], columns[i] + r0 + h * kSquare, length);
            std::memset(runs[h][i] + length, 0, kSquare - length);
          }
        }
      }
      for (std::int32_t h = 0; h < layers; ++h)
        for (std::int32_t q = 0; q < squares; ++q)
          TurnCellSquareInto<kTileSites>(runs[h][q * kSquare], &turned[h * kSquare][q * kSquare]);
      // Each listed row's symbols go straight to their stretches; a stretch shorter than a run
      // is turned with the cells around it and copied.
      constexpr std::int32_t kRun = CellSymbolRule::kRun;
      for (; o < end; ++o) {
        const unsigned char* const cells = turned[rows[o] - top];
        // The reference row keeps its own symbols.
        const unsigned char* const key = walk.references != nullptr && rows[o] != walk.reference ? keys : nullptr;
        auto* const to = reinterpret_cast<unsigned char*>(out + static_cast<std::size_t>(o) * stride);
        for (std::int32_t k = 0; k < nstretches; ++k) {
          const Stretch& piece = stretches[k];
          if (piece.cells >= kRun) {
            rule.ApplyAlong(cells + piece.from, key != nullptr ? key + piece.from : nullptr, to + piece.place, piece.cells);
            continue;
          }
          unsigned char symbols[kRun];
          const std::int32_t from = std::min(piece.from, nc - kRun);
          rule.Apply(cells + from, key != nullptr ? key + from : nullptr, symbols);
          std::memcpy(to + piece.place, symbols + (piece.from - from), static_cast<std::size_t>(piece.cells));
        }
      }
    }
  }
}

std::string GetNexusCellSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row) {
  out = std::string(1, NexusCellSymbols(slot).Symbol(cell, reference, row == 1));
  return out;
}

std::string FormatTaxSetMembers(std::int16_t set, const Array1<std::int32_t>& newNumber) {
  const PoblacionSecuencias& s = SequenceSets[set];
  std::vector<std::int32_t> kept;
  for (std::int32_t m = 1; m <= s.max(); ++m) {
    const std::int32_t q = s.secuencia(m);
    if (q >= 1 && q <= newNumber.Upper() && newNumber[q] > 0) kept.push_back(newNumber[q]);
  }
  Array1<std::int32_t> items(static_cast<long>(kept.size()));
  for (std::size_t i = 0; i < kept.size(); ++i) items[static_cast<long>(i) + 1] = kept[i];
  return FormatRangeList(items);
}

std::string FormatNexusTaxSets(std::string_view sep) {
  const Array1<std::int32_t> number = NumberIncludedInFileOrder();
  std::vector<std::string> lines;
  for (long k = 1; k <= SequenceSets.Upper(); ++k)
    if (HasNumberedMember(SequenceSets[k], number)) lines.push_back(TaxSetLine(static_cast<std::int16_t>(k), number));
  return JoinLines(lines, sep);
}

std::string FormatNexusTaxSetsForGenerated(std::string_view sep) {
  if (ChosenSet1 < 1) return FormatNexusTaxSets(sep);
  const PoblacionSecuencias& set = SequenceSets[ChosenSet1];
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (std::int32_t m = 1; m <= set.max(); ++m) {
    const std::int32_t q = set.secuencia(m);
    if (q >= 1 && q <= FileNumSequences && q <= SequenceIncluded.Upper() && SequenceIncluded[q] && number[q] == 0)
      number[q] = ++next;
  }
  if (!HasNumberedMember(set, number)) return {};
  return TaxSetLine(ChosenSet1, number);
}

void FindPlacesInCharacterSet(std::int16_t set, const Array1<std::int32_t>& positions, Array1<std::int32_t>& result) {
  const Array1<std::int32_t>& sites = DomainSets[set].Sites;
  std::vector<std::int32_t> places;
  const long n_sites = sites.Upper();
  if (n_sites >= 1) {
    long j = 1;
    // The positions ascend: those below the set's first site are passed over at once.
    const std::int32_t* begin = positions.Upper() >= 1 ? &positions[1] : nullptr;
    const long skipped = begin ? std::lower_bound(begin, begin + positions.Upper(), sites[1]) - begin : 0;
    for (long i = 1 + skipped; i <= positions.Upper(); ++i) {
      const std::int32_t p = positions[i];
      if (p > sites[n_sites]) break;
      while (j <= n_sites && sites[j] < p) ++j;
      if (j > n_sites) break;
      if (sites[j] == p) {
        places.push_back(static_cast<std::int32_t>(i));
        ++j;
      }
    }
  }
  result.ReDim(static_cast<long>(places.size()));
  for (std::size_t i = 0; i < places.size(); ++i) result[static_cast<long>(i) + 1] = places[i];
}

std::string FormatNexusCharSetsForPositions(const Array1<std::int32_t>& positions, std::string_view sep) {
  std::vector<std::string> lines;
  Array1<std::int32_t> places;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    FindPlacesInCharacterSet(static_cast<std::int16_t>(k), positions, places);
    if (places.Upper() < 1) continue;
    lines.push_back("   CharSet " + DomainSets[k].Name + " = " + FormatRangeList(places) + ";");
  }
  return JoinLines(lines, sep);
}

std::string FormatNexusCharSets(std::string_view sep) {
  std::vector<std::string> lines;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    const CharacterSet& set = DomainSets[k];
    lines.push_back("   CharSet " + set.Name + " = " + (set.Sites.Upper() >= 1 ? FormatRangeList(set.Sites) : "") + ";");
  }
  return JoinLines(lines, sep);
}

void ReversePositionList(const Array1<std::int32_t>& places, Array1<std::int32_t>& result) {
  const long n = places.Upper();
  result.ReDim(n);
  const std::int64_t mirror = static_cast<std::int64_t>(RegionEnd) - RegionStart + 2;
  for (long i = 1; i <= n; ++i) result[n - i + 1] = static_cast<std::int32_t>(mirror - places[i]);
}

std::string FormatNexusCharSetsReversed(const Array1<std::int32_t>& positions, std::string_view sep) {
  std::vector<std::string> lines;
  Array1<std::int32_t> places, mirrored;
  for (long k = 1; k <= DomainSets.Upper(); ++k) {
    FindPlacesInCharacterSet(static_cast<std::int16_t>(k), positions, places);
    if (places.Upper() < 1) continue;
    ReversePositionList(places, mirrored);
    lines.push_back("   CharSet " + DomainSets[k].Name + " = " + FormatRangeList(mirrored) + ";");
  }
  return JoinLines(lines, sep);
}

std::string NexusBaseSymbol(char cell, char reference, std::string& out, std::int16_t slot, std::int32_t row) {
  char c = cell;
  if (row != 1 && FileUseMatchChar[slot] == 1 && cell == reference)
    c = FirstChar(FileMatchChar[slot], '.');
  else if (FileIsRna[slot] == 1 && cell == 'T')
    c = 'U';
  out = std::string(1, c);
  return out;
}

std::string NexusCellSymbolForSiteClass(std::int16_t siteClass, char cell, char reference, std::string& out,
                                        std::int16_t slot, std::int32_t row) {
  if (siteClass == 5 && AnalysisOptionA == 1 && AnalysisOptionB == 2) {
    out = std::string(1, FirstChar(FileGapChar[slot], '-'));
    return out;
  }
  return GetNexusCellSymbol(cell, reference, out, slot, row);
}

std::string MissingToNKeepGap(char cell, char, std::string& out, std::int16_t, std::int32_t) {
  out = std::string(1, MissingToN(cell));
  return out;
}

char MissingToN(char cell) noexcept { return cell == '?' ? 'N' : cell; }

std::string FormatCodonPositionSets(std::string_view sep, std::int32_t first, std::int32_t last) {
  if (FileCodingRegionsDefined[FileSlot()] != 1 || last < first) return {};
  const auto p = [](std::int32_t s) -> std::int16_t {
    return s >= 1 && s <= SiteCodonPosition.Upper() ? SiteCodonPosition[s] : 0;
  };
  const auto r = [first](std::int64_t s) { return std::to_string(s - first + 1); };
  std::vector<std::string> lists;
  std::string noncoding;
  for (std::int32_t s = first; s <= last; ++s) {
    if (p(s) != 0) continue;
    std::int32_t b = s;
    while (b < last && p(b + 1) == 0) ++b;
    noncoding += " " + r(s);
    if (b > s) noncoding += "-" + r(b);
    s = b;
  }
  if (!noncoding.empty()) lists.push_back("      N:" + noncoding);
  for (std::int16_t k = 1; k <= 3; ++k) {
    std::string items;
    for (std::int64_t v = first; v <= last;) {
      if (p(static_cast<std::int32_t>(v)) != k) {
        ++v;
        continue;
      }
      std::int64_t i = 1;
      while (v + 2 < last && p(static_cast<std::int32_t>(v + 1)) != k && p(static_cast<std::int32_t>(v + 2)) != k &&
             p(static_cast<std::int32_t>(v + 3)) == k) {
        v += 3;
        ++i;
      }
      if (i == 1)
        items += " " + r(v);
      else
        items += " " + r(v - 3 * (i - 1)) + "-" + r(v) + "\\3";
      if (last - v == 1 || last - v == 2) {
        for (std::int64_t s = v + 1; s <= last; ++s)
          if (p(static_cast<std::int32_t>(s)) == k) items += " " + r(s);
        break;
      }
      ++v;
    }
    if (!items.empty()) lists.push_back("      " + std::to_string(k) + ":" + items);
  }
  std::string sepComma = "," + std::string(sep);
  return JoinLines(lists, sepComma);
}

std::string NexusCommentSafe(std::string text) {
  for (char& c : text) {
    if (c == '[') c = '(';
    if (c == ']') c = ')';
  }
  return text;
}

std::string FormatNexusFormatCommand(std::int16_t slot, bool interleaved) {
  std::string f = "FORMAT DATATYPE=";
  f += FileIsRna[slot] != 0 ? "RNA " : "DNA ";
  f += " MISSING=" + FileMissingChar[slot].str() + " GAP=" + FileGapChar[slot].str();
  if (FileUseMatchChar[slot] == 1) f += " MATCHCHAR=" + FileMatchChar[slot].str();
  if (interleaved) f += " INTERLEAVE ";
  f += ";";
  return f;
}

std::pair<std::string, std::string> FormatNexusRulerLines(long nameWidth, std::int32_t first, std::int32_t last) {
  const long lead = nameWidth + 1;
  const long columns = last >= first ? static_cast<long>(last - first) + 1 : 0;
  std::string numbers(static_cast<std::size_t>(1 + lead + columns), ' ');
  std::string marks(numbers.size(), ' ');
  numbers[0] = marks[0] = '[';
  // The first multiple of 10 at or after `first`.
  std::int32_t s = first % 10 == 0 ? first : first + (10 - first % 10);
  for (; s <= last; s += 10) {
    const long column = 1 + lead + (s - first);
    marks[static_cast<std::size_t>(column)] = '*';
    const std::string digits = std::to_string(s);
    for (long d = 0; d < static_cast<long>(digits.size()); ++d) {
      const long at = column - d;
      if (at < 1) break;  // never over the opening bracket
      numbers[static_cast<std::size_t>(at)] = digits[digits.size() - 1 - static_cast<std::size_t>(d)];
    }
  }
  numbers += ']';
  marks += ']';
  return {numbers, marks};
}

std::string FormatNexusCodesetLine(std::int16_t geneticCode) {
  const long code = geneticCode >= 0 && geneticCode <= GeneticCodeNames.Sites() ? geneticCode : 1;
  return "   CODESET * UNTITLED = " + GeneticCodeNames(code, 3) + ": all;";
}

std::vector<std::string> FormatNexusProgramBlock(std::int16_t slot) {
  const long loc = FileChromosomalLocation[slot];
  const std::string keyword =
      loc >= 0 && loc <= ChromosomalLocationNames.Sites() ? ChromosomalLocationNames(loc, 1) : "Autosome";
  std::vector<std::string> lines{"BEGIN Velmo;", "   Genome= ", "   ChromosomalLocation= ", "   Velmoversion= ", "END;"};
  lines[1].append(FileHaploid[slot] != 0 ? "Haploid" : "Diploid").append(";");
  lines[2].append(keyword).append(";");
  lines[3].append(kNexusProgramVersion).append(";");
  return lines;
}

std::string NexusDateText() { return FormatDateTime(Now(), "mmm d, yyyy"); }

}  // namespace velmo
