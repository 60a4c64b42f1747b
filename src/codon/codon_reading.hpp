#pragma once
// Reading the codons of an analysed set: the walk over the coding positions of a site range and
// the codon text of one row, for set 1 or set 2. A set argument of 0 means set 1 (Set1Matrix,
// SiteClassSet1); any other value set 2 (Set2Matrix, SiteClassSet2).
#include <array>
#include <cstdint>
#include <string>

#include "codon/codon_pathways.hpp"

namespace velmo {

// When slot is 0 moves `site` forward until its SiteCodonPosition is 1 or it reaches `last` (a
// site already past `last` stays); any other slot leaves it unchanged.
void AdvanceToFirstCodonPosition(std::int16_t slot, std::int32_t& site, std::int32_t last);

// Gathers the next codon from `first` on (the codon walk), continuing with `found` positions
// already found (callers pass 0); `first` ends one past the last site examined. Returns 1 when
// three positions were found and one of their sites has class 5 in the set, else 0.
std::int32_t NextCodonPositions(std::int32_t& first, std::int32_t last, std::int16_t& found, CodonSites& sites,
                                std::int16_t set);
// The set-1 form.
std::int32_t CollectCodonSitePositions(std::int32_t& site, std::int32_t last, std::int16_t& found,
                                       CodonSites& sites);

// The characters of `row` of the set's matrix at the three sites, in order.
[[nodiscard]] std::string BuildCodonStringFromSets(const CodonSites& sites, std::int32_t row, std::int16_t set);
// The set-1 form.
[[nodiscard]] std::string ExtractCodonString(const CodonSites& sites, std::int32_t row);

// The codon index (0 to 63) of row `row` of three site columns; error 13 unless each character is
// an upper-case T, C, A or G.
[[nodiscard]] int CodonCellOfRow(const char* c1, const char* c2, const char* c3, long row);

// The codons of rows 1 to n of three site columns as a presence mask: bit k is set when some row
// holds the codon of index k + 1. Error 13 unless every character is an upper-case T, C, A or G.
[[nodiscard]] std::uint64_t PresentCodonsOfRows(const char* c1, const char* c2, const char* c3, long n);

}  // namespace velmo
