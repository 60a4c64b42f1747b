#pragma once
// Notes on codons whose changes could not be counted plainly, from the set-1 change codes: a
// multiple-path site (codes 12, 112, 122, or 2, 22, 222 while the site's nonsynonymous pairwise
// difference within set 1 is above 0) and a complex-path site (codes -2, -3, -4). Ranges are
// inclusive; a range whose first site lies after its last is empty.
#include <cstdint>
#include <string>

namespace velmo {

// CodonPathNotes of the range: 2 at complex-path sites, 1 at multiple-path sites, others kept.
void MarkComplexAndMultiplePathSites(std::int32_t first, std::int32_t last);
// 1 as soon as a site of the range is a multiple-path or complex-path site, else 0.
[[nodiscard]] std::int16_t HasMultipleOrComplexPathCodonInRange(std::int32_t first, std::int32_t last);
// CodonPathNotes over the range: 0 none, 1 only marks 1, 10 only other marks, 11 both.
[[nodiscard]] std::int16_t ClassifyPathNotes(std::int32_t first, std::int32_t last);
// The marked sites of the range (kind 1 marks 1, 2 marks 2, 3 any mark): " n" each, a line break
// and ten blanks before every fourteenth. Any other kind gives "".
[[nodiscard]] std::string FormatAffectedSitesList(std::int16_t kind, std::int32_t first, std::int32_t last);
// One entry of such a site list: `counter` counts it, and every fourteenth entry starts a new line.
void AppendSiteListEntry(std::string& text, long& counter, std::int32_t site);

// The note lines, each ending with a line break except the last, which the site list follows.
// `marked` gives the "#," (complex) or "!," (multiple) form of the first line.
[[nodiscard]] std::string ComplexPathNote(bool marked);
[[nodiscard]] std::string MultiplePathNote(bool marked);

}  // namespace velmo
