#include "codon/codon_reading.hpp"

#include <algorithm>

#include "codon/codon_walk.hpp"
#include "data/genetic_code.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "platform/error.hpp"

namespace velmo {

void AdvanceToFirstCodonPosition(std::int16_t slot, std::int32_t& site, std::int32_t last) {
  if (slot != 0) return;
  while (site < last && SiteCodonPosition[site] != 1) ++site;
}

std::int32_t NextCodonPositions(std::int32_t& first, std::int32_t last, std::int16_t& found, CodonSites& sites,
                                std::int16_t set) {
  found = static_cast<std::int16_t>(GatherCodonSites(SiteCodonPosition, first, last, found, sites, [](std::int32_t) {}));
  if (found < 3) return 0;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  for (int p = 1; p <= 3; ++p)
    if (classes[sites[p]] == 5) return 1;
  return 0;
}

std::int32_t CollectCodonSitePositions(std::int32_t& site, std::int32_t last, std::int16_t& found,
                                       CodonSites& sites) {
  return NextCodonPositions(site, last, found, sites, 0);
}

std::string BuildCodonStringFromSets(const CodonSites& sites, std::int32_t row, std::int16_t set) {
  const SiteMatrix<char>& m = set == 0 ? Set1Matrix : Set2Matrix;
  return {m(sites[1], row), m(sites[2], row), m(sites[3], row)};
}

std::string ExtractCodonString(const CodonSites& sites, std::int32_t row) {
  return BuildCodonStringFromSets(sites, row, 0);
}

int CodonCellOfRow(const char* c1, const char* c2, const char* c3, long row) {
  return CodonIndexOfBases(c1[row], c2[row], c3[row]) - 1;
}

namespace {

// A base's digit less one (BaseDigit - 1) from its character code, without a table, so that whole
// blocks of rows are read with vector instructions: bit 0 is bit 1 of the code, bit 1 is set when
// bits 1 and 2 of the code agree (T 0x54, C 0x43, A 0x41, G 0x47). Meaningless for any other
// character, which BaseMask tells apart.
constexpr std::uint8_t DigitLessOne(std::uint8_t c) {
  return static_cast<std::uint8_t>(((c >> 1) & 1) | ((~((c >> 1) ^ (c >> 2)) & 1) << 1));
}
static_assert(DigitLessOne('T') == BaseDigit('T') - 1 && DigitLessOne('C') == BaseDigit('C') - 1 &&
              DigitLessOne('A') == BaseDigit('A') - 1 && DigitLessOne('G') == BaseDigit('G') - 1);

// 0xFF for an upper-case T, C, A or G, else 0 (no branch).
constexpr std::uint8_t BaseMask(std::uint8_t c) {
  auto mask = [](bool b) { return static_cast<std::uint8_t>(-static_cast<int>(b)); };
  return static_cast<std::uint8_t>(mask(c == 'T') | mask(c == 'C') | mask(c == 'A') | mask(c == 'G'));
}
// Nonzero when one of three characters is not a base.
constexpr std::uint8_t ForeignMask(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return static_cast<std::uint8_t>(~(BaseMask(a) & BaseMask(b) & BaseMask(c)));
}

constexpr std::uint8_t CodonCell(std::uint8_t a, std::uint8_t b, std::uint8_t c) {
  return static_cast<std::uint8_t>((DigitLessOne(a) << 4) | (DigitLessOne(b) << 2) | DigitLessOne(c));
}

constexpr long kRowBlock = 64;

// The cells (0 to 63) of kRowBlock rows; returns nonzero when one of them holds a foreign character.
std::uint8_t CellsOfBlock(const std::uint8_t* __restrict a, const std::uint8_t* __restrict b, const std::uint8_t* __restrict c,
                          std::uint8_t* __restrict cells) {
  std::uint8_t foreign = 0;
  for (long i = 0; i < kRowBlock; ++i) {
    foreign |= ForeignMask(a[i], b[i], c[i]);
    cells[i] = CodonCell(a[i], b[i], c[i]);
  }
  return foreign;
}

// The bits of a block's cells, gathered in four independent masks.
std::uint64_t BitsOfCells(const std::uint8_t* cells) {
  std::uint64_t m0 = 0, m1 = 0, m2 = 0, m3 = 0;
  for (long i = 0; i < kRowBlock; i += 4) {
    m0 |= std::uint64_t{1} << cells[i];
    m1 |= std::uint64_t{1} << cells[i + 1];
    m2 |= std::uint64_t{1} << cells[i + 2];
    m3 |= std::uint64_t{1} << cells[i + 3];
  }
  return m0 | m1 | m2 | m3;
}

}  // namespace

std::uint64_t PresentCodonsOfRows(const char* c1, const char* c2, const char* c3, long n) {
  // Whole blocks of rows become cells in one branch-free loop, then each cell sets its bit.
  const auto* a = reinterpret_cast<const std::uint8_t*>(c1) + 1;
  const auto* b = reinterpret_cast<const std::uint8_t*>(c2) + 1;
  const auto* c = reinterpret_cast<const std::uint8_t*>(c3) + 1;
  std::uint8_t cells[kRowBlock];
  std::uint64_t present = 0;
  std::uint8_t foreign = 0;
  long q = 0;
  for (; q + kRowBlock <= n; q += kRowBlock) {
    foreign |= CellsOfBlock(a + q, b + q, c + q, cells);
    present |= BitsOfCells(cells);
  }
  // The rows left over (all of them below one block) through the digit table.
  bool not_a_base = false;
  for (; q < n; ++q) {
    const int d1 = BaseDigit(static_cast<char>(a[q])), d2 = BaseDigit(static_cast<char>(b[q])),
              d3 = BaseDigit(static_cast<char>(c[q]));
    not_a_base |= d1 == 0 || d2 == 0 || d3 == 0;
    present |= std::uint64_t{1} << ((CodonIndexOfDigits(d1, d2, d3) - 1) & 63);
  }
  if (foreign != 0 || not_a_base) RaiseError(kErrTypeMismatch);
  return present;
}

}  // namespace velmo
