/*
 * Turns the data model's settings, sequence sets, character sets and coding positions into NEXUS
 * text. The set formatters work in two steps: sequence or site numbers of the data file are first
 * mapped to the numbers they get in the written file, then the mapped numbers go through
 * FormatRangeList. A JoinLines call puts the finished lines together, with no separator after the
 * last. Apart from PutLine and PutLineCopy, which write to the file, the functions just build text
 * or number lists, so the globals they read must be filled beforehand.
 */
#include "data/nexus_text.hpp"

#include <algorithm>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "data/range_list.hpp"
#include "platform/clock.hpp"
#include "platform/text_file.hpp"

namespace velmo {
namespace {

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
  // The rest of the code reads 0 as "not written", so the array has to start out as zeros.
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (long q = 1; q <= FileNumSequences; ++q)
    if (q <= SequenceIncluded.Upper() && SequenceIncluded[q]) number[q] = ++next;
  return number;
}

// Callers ask this before TaxSetLine, because a set with no numbered member has no range list to
// print.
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
  // A slot outside the array counts as setting 1 and so gets CR LF.
  const std::int16_t e = slot >= 0 && slot <= FileLineEnding.Upper() ? FileLineEnding[slot] : 1;
  if (e == 2) return "\r";
  if (e == 3) return "\n";
  return "\r\n";
}

void PutLine(SafeFileWriter& file, std::string& text, std::string_view lineEnd) {
  // The caller's string keeps the line end, so passing the same string twice would write two line
  // ends the second time.
  text += lineEnd;
  file.Write(text);
}

void PutLineCopy(SafeFileWriter& file, std::string_view text, std::string_view lineEnd) {
  std::string line;
  line.reserve(text.size() + lineEnd.size());
  line.append(text);
  PutLine(file, line, lineEnd);
}

std::string FormatTaxSetMembers(std::int16_t set, const Array1<std::int32_t>& newNumber) {
  const PoblacionSecuencias& s = SequenceSets[set];
  std::vector<std::int32_t> kept;
  for (std::int32_t m = 1; m <= s.max(); ++m) {
    const std::int32_t q = s.secuencia(m);
    // A member number beyond the array is passed over, as is one whose new number is 0.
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
  // Without a chosen set, the numbering in file order applies.
  if (ChosenSet1 < 1) return FormatNexusTaxSets(sep);
  const PoblacionSecuencias& set = SequenceSets[ChosenSet1];
  Array1<std::int32_t> number(FileNumSequences);
  std::int32_t next = 0;
  for (std::int32_t m = 1; m <= set.max(); ++m) {
    const std::int32_t q = set.secuencia(m);
    // An excluded member uses up no number, and a repeated member keeps its first one. With
    // members 7, 4, 3 and 4 excluded, sequence 7 becomes 1 and sequence 3 becomes 2.
    if (q >= 1 && q <= FileNumSequences && q <= SequenceIncluded.Upper() && SequenceIncluded[q] && number[q] == 0)
      number[q] = ++next;
  }
  if (!HasNumberedMember(set, number)) return {};
  return TaxSetLine(ChosenSet1, number);
}

// Walks two ascending lists side by side, so both the positions and the set's sites must be in
// ascending order. Positions 3, 5, 9 against sites 5, 9, 12 skip one position, then match at
// indexes 2 and 3, giving places 2 and 3. A set without sites gives an empty result.
void FindPlacesInCharacterSet(std::int16_t set, const Array1<std::int32_t>& positions, Array1<std::int32_t>& result) {
  const Array1<std::int32_t>& sites = DomainSets[set].Sites;
  std::vector<std::int32_t> places;
  const long n_sites = sites.Upper();
  if (n_sites >= 1) {
    long j = 1;
    // The positions ascend: those below the set's first site are passed over at once.
    const std::int32_t* begin = positions.Upper() >= 1 ? &positions[1] : nullptr;
    // The array is searched as plain memory from element 1, so the pointer difference is the
    // number of positions below the first site.
    const long skipped = begin ? std::lower_bound(begin, begin + positions.Upper(), sites[1]) - begin : 0;
    for (long i = 1 + skipped; i <= positions.Upper(); ++i) {
      const std::int32_t p = positions[i];
      // Past the set's last site no later position can match.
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
    // A set with no site among the written positions gets no line, which also keeps an empty list
    // away from FormatRangeList.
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

// In a region from 101 to 200 the mirror sum is 101, so places 1 and 3 become 100 and 98, stored
// as 98, 100. The two arrays must be different objects, since result is resized before places is
// read.
void ReversePositionList(const Array1<std::int32_t>& places, Array1<std::int32_t>& result) {
  const long n = places.Upper();
  result.ReDim(n);
  // Computed in 64 bits so the sum cannot overflow before the place is subtracted.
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

std::string FormatCodonPositionSets(std::string_view sep, std::int32_t first, std::int32_t last) {
  if (FileCodingRegionsDefined[FileSlot()] != 1 || last < first) return {};
  // A site outside the codon position array counts as noncoding.
  const auto p = [](std::int32_t s) -> std::int16_t {
    return s >= 1 && s <= SiteCodonPosition.Upper() ? SiteCodonPosition[s] : 0;
  };
  const auto r = [first](std::int64_t s) { return std::to_string(s - first + 1); };
  std::vector<std::string> lists;
  std::string noncoding;
  for (std::int32_t s = first; s <= last; ++s) {
    if (p(s) != 0) continue;
    // Extends the stretch to its last noncoding site b; the outer loop then resumes after b.
    std::int32_t b = s;
    while (b < last && p(b + 1) == 0) ++b;
    noncoding += ' ' + r(s);
    if (b > s) noncoding += '-' + r(b);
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
      // i counts the sites in the run. Each step of three needs the two sites between to hold
      // another position. For sites 1 to 9 coded 1 2 3 repeated, k = 1 goes 1, 4, 7 and prints
      // "1-7\3".
      std::int64_t i = 1;
      while (v + 2 < last && p(static_cast<std::int32_t>(v + 1)) != k && p(static_cast<std::int32_t>(v + 2)) != k &&
             p(static_cast<std::int32_t>(v + 3)) == k) {
        v += 3;
        ++i;
      }
      if (i == 1)
        items += ' ' + r(v);
      else
        items += ' ' + r(v - 3 * (i - 1)) + '-' + r(v) + "\\3";
      // One or two remaining sites are too few for another step of three, so they are listed
      // singly.
      if (last - v == 1 || last - v == 2) {
        for (std::int64_t s = v + 1; s <= last; ++s)
          if (p(static_cast<std::int32_t>(s)) == k) items += ' ' + r(s);
        break;
      }
      ++v;
    }
    if (!items.empty()) lists.push_back("      " + std::to_string(k) + ":" + items);
  }
  std::string sepComma = ',' + std::string(sep);
  return JoinLines(lists, sepComma);
}

std::string NexusCommentSafe(std::string text) {
  for (char& c : text) {
    // One bracket replaces another, so the text keeps its length.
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

// With a name width of 10 and positions 5 to 25, the first multiple is 10. Its column is 1 + 11 +
// 5 = 17, where the star and the digit 0 stand, with the digit 1 in column 16.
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
      // Digits go in from the last one leftwards, so a long number near the start runs into the
      // name column.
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
  // A code outside the name table falls back to row 1.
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
