#include "codon/path_notes.hpp"

#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/data_model.hpp"

namespace velmo {
namespace {

bool IsComplex(int code) { return code == -2 || code == -3 || code == -4; }

bool IsMultiple(std::int32_t site, int code) {
  if (code == 12 || code == 112 || code == 122) return true;
  if (code == 2 || code == 22 || code == 222) return SiteSynNonsynDifferences(site, 1) > 0.0f;
  return false;
}

}  // namespace

void MarkComplexAndMultiplePathSites(std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s) {
    const int code = CodonSiteClassSet1[s];
    if (IsComplex(code))
      CodonPathNotes[s] = 2;
    else if (IsMultiple(s, code))
      CodonPathNotes[s] = 1;
  }
}

std::int16_t HasMultipleOrComplexPathCodonInRange(std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s) {
    const int code = CodonSiteClassSet1[s];
    if (IsComplex(code) || IsMultiple(s, code)) return 1;
  }
  return 0;
}

std::int16_t ClassifyPathNotes(std::int32_t first, std::int32_t last) {
  bool multiple = false, complex = false;
  for (std::int32_t s = first; s <= last && !(multiple && complex); ++s) {
    const int mark = CodonPathNotes[s];
    if (mark == 1)
      multiple = true;
    else if (mark > 0)
      complex = true;
  }
  return static_cast<std::int16_t>((complex ? 10 : 0) + (multiple ? 1 : 0));
}

std::string FormatAffectedSitesList(std::int16_t kind, std::int32_t first, std::int32_t last) {
  if (kind < 1 || kind > 3) return "";
  std::string text;
  long counter = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const int mark = CodonPathNotes[s];
    const bool match = kind == 3 ? mark > 0 : mark == kind;
    if (!match) continue;
    AppendSiteListEntry(text, counter, s);
  }
  return text;
}

void AppendSiteListEntry(std::string& text, long& counter, std::int32_t site) {
  ++counter;
  if (counter % 14 == 0) text += NewLine + std::string(10, ' ');
  text += ' ' + std::to_string(site);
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
