#include "codon/path_notes.hpp"

#include <array>
#include <charconv>
#include <cstddef>
#include <cstring>
#include <utility>

#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/site_reads.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/data_model.hpp"

namespace velmo {
namespace {

// The mark a set-1 change code gives its site: 2 complex path (codes -2, -3, -4), 1 multiple path
// (codes 12, 112, 122, or 2, 22, 222 with a nonsynonymous difference within set 1), else 0.
template <class Differences>
constexpr int PathMarkOf(const Differences& differences, std::int32_t site, int code) {
  switch (code) {
    case -2: case -3: case -4: return 2;
    case 12: case 112: case 122: return 1;
    case 2: case 22: case 222: return differences(site, 1) > 0.0f ? 1 : 0;
    default: return 0;
  }
}

// The same marks as a table by code (-4 to 222, every code that marks) and by whether the
// site's difference is above 0, for the scan on the arrays in place: it reads the difference of
// every site, so that the reads run in order through the differences instead of stalling on each
// marked codon.
struct FixedDifference {
  float value;
  constexpr float operator()(std::int32_t, long) const { return value; }
};
constexpr int kLowestMarkingCode = -4, kHighestMarkingCode = 222;
constexpr auto kPathMarkOfCode = [] {
  std::array<std::array<std::int16_t, 2>, kHighestMarkingCode - kLowestMarkingCode + 1> table{};
  for (int code = kLowestMarkingCode; code <= kHighestMarkingCode; ++code)
    for (int above = 0; above < 2; ++above)
      table[static_cast<std::size_t>(code - kLowestMarkingCode)][static_cast<std::size_t>(above)] =
          static_cast<std::int16_t>(PathMarkOf(FixedDifference{above != 0 ? 1.0f : 0.0f}, 0, code));
  return table;
}();

// The scans, on the arrays in place or checked (see codon/site_reads.hpp).
template <class Codes, class Notes, class Differences>
void MarkPathSites(const Codes& codes, Notes& notes, const Differences& differences, std::int32_t first,
                   std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s) {
    const int mark = PathMarkOf(differences, s, codes[s]);
    if (mark != 0) notes[s] = static_cast<std::int16_t>(mark);
  }
}

void MarkPathSitesInPlace(InPlaceArray<const std::int16_t> codes, InPlaceArray<std::int16_t> notes,
                          InPlaceMatrix<float> differences, std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s) {
    const int code = codes[s];
    const std::size_t above = differences(s, 1) > 0.0f ? 1 : 0;
    const std::int16_t mark = code >= kLowestMarkingCode && code <= kHighestMarkingCode
                                  ? kPathMarkOfCode[static_cast<std::size_t>(code - kLowestMarkingCode)][above]
                                  : std::int16_t{0};
    notes[s] = mark != 0 ? mark : notes[s];
  }
}

// The first site of s..last whose mark is not 0, or last + 1: in place, zero marks are passed
// four at a time; checked, every site is read.
std::int32_t NextMarkedSite(InPlaceArray<const std::int16_t> notes, std::int32_t s, std::int32_t last) {
  for (std::uint64_t four = 0; s <= last - 3; s += 4) {
    std::memcpy(&four, notes.cells + s, sizeof four);
    if (four != 0) break;
  }
  while (s <= last && notes[s] == 0) ++s;
  return s;
}
std::int32_t NextMarkedSite(const Array1<std::int16_t>&, std::int32_t s, std::int32_t) { return s; }

template <class Notes>
std::int16_t ClassifyMarks(const Notes& notes, std::int32_t first, std::int32_t last) {
  bool multiple = false, complex = false;
  for (std::int32_t s = NextMarkedSite(notes, first, last); s <= last && !(multiple && complex);
       s = NextMarkedSite(notes, s + 1, last)) {
    const int mark = notes[s];
    if (mark == 1)
      multiple = true;
    else if (mark > 0)
      complex = true;
  }
  return static_cast<std::int16_t>((complex ? 10 : 0) + (multiple ? 1 : 0));
}

template <class Notes>
std::string ListMarkedSites(const Notes& notes, std::int16_t kind, std::int32_t first, std::int32_t last) {
  std::string text;
  long counter = 0;
  for (std::int32_t s = NextMarkedSite(notes, first, last); s <= last; s = NextMarkedSite(notes, s + 1, last)) {
    const int mark = notes[s];
    const bool match = kind == 3 ? mark > 0 : mark == kind;
    if (!match) continue;
    AppendSiteListEntry(text, counter, s);
  }
  return text;
}

// The differences within and between the sets, read only: through the const accessor.
const SiteMatrix<float>& Differences() { return SiteSynNonsynDifferences; }

}  // namespace

void MarkComplexAndMultiplePathSites(std::int32_t first, std::int32_t last) {
  if (RangeInside(CodonSiteClassSet1, first, last) && RangeInside(CodonPathNotes, first, last) &&
      RangeInside(Differences(), first, last, 1)) {
    MarkPathSitesInPlace(InPlace(CodonSiteClassSet1), InPlaceWritable(CodonPathNotes), InPlace(Differences()), first,
                         last);
  } else {
    MarkPathSites(CodonSiteClassSet1, CodonPathNotes, Differences(), first, last);
  }
}

std::int16_t HasMultipleOrComplexPathCodonInRange(std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s)
    if (PathMarkOf(Differences(), s, CodonSiteClassSet1[s]) != 0) return 1;
  return 0;
}

std::int16_t ClassifyPathNotes(std::int32_t first, std::int32_t last) {
  if (RangeInside(CodonPathNotes, first, last)) return ClassifyMarks(InPlace(CodonPathNotes), first, last);
  return ClassifyMarks(std::as_const(CodonPathNotes), first, last);
}

std::string FormatAffectedSitesList(std::int16_t kind, std::int32_t first, std::int32_t last) {
  if (kind < 1 || kind > 3) return "";
  if (RangeInside(CodonPathNotes, first, last)) return ListMarkedSites(InPlace(CodonPathNotes), kind, first, last);
  return ListMarkedSites(std::as_const(CodonPathNotes), kind, first, last);
}

void AppendSiteListEntry(std::string& text, long& counter, std::int32_t site) {
  ++counter;
  if (counter % 14 == 0) {
    text += NewLine;
    text.append(10, ' ');
  }
  char digits[12];
  const auto end = std::to_chars(digits, digits + sizeof digits, site).ptr;
  text += ' ';
  text.append(digits, end);
}

std::string ComplexPathNote(bool marked) {
  return std::string(marked ? " #, " : " ") + "Some codons with complex evolutionary paths were detected." + NewLine +
         "    A number of synonymous and nonsynonymous mutations were not counted." + NewLine + "      Sites affected: ";
}

std::string MultiplePathNote(bool marked) {
  return std::string(marked ? " !, " : " ") + "Some codons with multiple evolutionary paths were detected." + NewLine +
         "    The number of synonymous and nonsynonymous mutations were estimated" + NewLine +
         "    using the Velmo conservative criteria (see the help file)." + NewLine + "      Sites affected: ";
}

}  // namespace velmo
