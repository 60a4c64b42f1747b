#include "codon/codon_reading.hpp"

#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>

#include "platform/error.hpp"

namespace velmo {
namespace {

// The codon mask the plain way: one codon index per row, any character other than T, C, A or G
// ending the scan with error 13.
std::uint64_t PlainPresentCodons(const std::string& a, const std::string& b, const std::string& c, long n) {
  std::uint64_t present = 0;
  for (long q = 1; q <= n; ++q) present |= std::uint64_t{1} << CodonCellOfRow(a.data(), b.data(), c.data(), q);
  return present;
}

// Seeded random columns (index 0 unused) against the plain scan: row counts on both sides of the
// block boundaries, few or many distinct codons, and a foreign character (gap, missing data, lower
// case, N, U, a byte of 128 or above, NUL) in one column at the first, the last or any row.
TEST(PresentCodonsOfRowsTest, AgreesWithThePlainScan) {
  std::mt19937 gen(905);
  const std::string foreign = std::string("-?acgtNU\x80\xff") + '\0';
  for (long n : {0L, 1L, 2L, 63L, 64L, 65L, 127L, 128L, 129L, 200L, 1000L}) {
    for (int trial = 0; trial < 12; ++trial) {
      const int variety = 1 + static_cast<int>(gen() % 6);
      std::string variants[6];
      for (auto& v : variants) {
        v.clear();
        for (int p = 0; p < 3; ++p) v += "TCAG"[gen() % 4];
      }
      std::string col[3] = {std::string(static_cast<std::size_t>(n + 1), 'x'), std::string(static_cast<std::size_t>(n + 1), 'x'),
                            std::string(static_cast<std::size_t>(n + 1), 'x')};
      for (long q = 1; q <= n; ++q) {
        const std::string& v = variants[gen() % static_cast<unsigned>(variety)];
        for (int p = 0; p < 3; ++p) col[p][static_cast<std::size_t>(q)] = v[static_cast<std::size_t>(p)];
      }
      SCOPED_TRACE("rows " + std::to_string(n) + " trial " + std::to_string(trial));
      EXPECT_EQ(PresentCodonsOfRows(col[0].data(), col[1].data(), col[2].data(), n),
                PlainPresentCodons(col[0], col[1], col[2], n));
      if (n == 0) continue;
      const long row = trial % 3 == 0 ? 1 : trial % 3 == 1 ? n : 1 + static_cast<long>(gen() % static_cast<unsigned>(n));
      const int p = static_cast<int>(gen() % 3);
      col[p][static_cast<std::size_t>(row)] = foreign[gen() % foreign.size()];
      EXPECT_THROW(PlainPresentCodons(col[0], col[1], col[2], n), RuntimeError);
      try {
        (void)PresentCodonsOfRows(col[0].data(), col[1].data(), col[2].data(), n);
        ADD_FAILURE() << "no error for a foreign character at row " << row;
      } catch (const RuntimeError& e) {
        EXPECT_EQ(e.number(), kErrTypeMismatch);
      }
    }
  }
}

// Each of the 64 codons alone sets its own bit, the bit of its codon index less one.
TEST(PresentCodonsOfRowsTest, EachCodonSetsItsIndexBit) {
  const char bases[] = "TCAG";
  for (int i = 0; i < 64; ++i) {
    const std::string a(100, bases[i / 16]), b(100, bases[(i / 4) % 4]), c(100, bases[i % 4]);
    EXPECT_EQ(PresentCodonsOfRows(a.data(), b.data(), c.data(), 99), std::uint64_t{1} << i) << i;
  }
}

}  // namespace
}  // namespace velmo
