#pragma once
// The codon walk over a map of codon positions (0 noncoding, 1, 2, 3): a codon is the next
// position-1 site, then the next position-2 site after it, then the next position-3 site after
// that; every other site on the way (noncoding sites, positions out of order) is passed over and
// belongs to no codon, so a codon may span an intron. The sites of a codon still open when the
// walk ends belong to no codon either.
#include <cstdint>

#include "codon/codon_pathways.hpp"
#include "platform/array.hpp"

namespace velmo {

// The first site from `first` on whose position is 1, or `last` when none comes before it.
[[nodiscard]] inline std::int32_t FirstCodonStart(const Array1<std::int16_t>& positions, std::int32_t first,
                                                  std::int32_t last) {
  std::int32_t s = first;
  while (s < last && positions[s] != 1) ++s;
  return s;
}

// One step of the walk: from site `s` on, while s <= last and fewer than three positions are
// found, a site whose position is found + 1 becomes that position of `sites`; every other site is
// passed over (on_passed(site)). `s` ends one past the last site examined. Returns `found`.
template <class OnPassed>
int GatherCodonSites(const Array1<std::int16_t>& positions, std::int32_t& s, std::int32_t last, int found,
                     CodonSites& sites, OnPassed&& on_passed) {
  while (s <= last && found < 3) {
    if (positions[s] == found + 1)
      sites[++found] = s;
    else
      on_passed(s);
    ++s;
  }
  return found;
}

// Walks sites first..last. For each complete codon calls on_codon(sites, next), `next` being the
// site after its third position; for each site passed over calls on_passed(site). Sites gathered
// into a codon that never completes are reported to neither. on_codon may return false to stop.
template <class OnCodon, class OnPassed>
void WalkCodons(const Array1<std::int16_t>& positions, std::int32_t first, std::int32_t last, OnCodon&& on_codon,
                OnPassed&& on_passed) {
  std::int32_t s = first;
  while (s <= last) {
    CodonSites sites{};
    if (GatherCodonSites(positions, s, last, 0, sites, on_passed) < 3) return;
    if (!on_codon(sites, s)) return;
  }
}

}  // namespace velmo
