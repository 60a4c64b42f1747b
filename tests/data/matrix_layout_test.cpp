#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "data/matrix_layout.hpp"

namespace velmo {
namespace {

// Rows whose every cell tells its sequence and site, in shapes around the blocks of 8 or 16 the
// layout moves at once: fewer, exact multiples, and past them, in both directions.
TEST(MatrixLayoutTest, EveryCellLandsAtItsSiteAndSequence) {
  for (const long n : {1L, 7L, 8L, 9L, 16L, 17L, 31L, 64L, 67L}) {
    for (const long sites : {1L, 8L, 15L, 16L, 17L, 64L, 130L}) {
      std::vector<std::string> rows(static_cast<std::size_t>(n));
      std::vector<const char*> pointers;
      for (long q = 0; q < n; ++q) {
        for (long s = 0; s < sites; ++s) rows[static_cast<std::size_t>(q)].push_back(static_cast<char>(1 + (q * 31 + s * 7) % 250));
        pointers.push_back(rows[static_cast<std::size_t>(q)].data());
      }
      SiteMatrix<char> m;
      LayOutSequenceRows(pointers, sites, m);
      ASSERT_EQ(m.Sites(), sites);
      ASSERT_EQ(m.Sequences(), n);
      for (long s = 1; s <= sites; ++s) {
        EXPECT_EQ(m(s, 0), '\0');
        for (long q = 1; q <= n; ++q)
          ASSERT_EQ(m(s, q), rows[static_cast<std::size_t>(q - 1)][static_cast<std::size_t>(s - 1)])
              << n << " x " << sites << " at site " << s << ", sequence " << q;
      }
    }
  }
}

TEST(MatrixLayoutTest, PartOfTheSitesLeavesTheOthersAndRefusesARangeOutside) {
  const std::string a = "ACGT", b = "TTGA";
  const std::vector<const char*> rows{a.data(), b.data()};
  SiteMatrix<char> m(6, 2);
  LayOutSequenceRowsAt(rows, 3, 4, m);
  EXPECT_EQ(m(2, 1), '\0');
  EXPECT_EQ(m(3, 1), 'A');
  EXPECT_EQ(m(6, 1), 'T');
  EXPECT_EQ(m(3, 2), 'T');
  EXPECT_EQ(m(6, 2), 'A');
  EXPECT_THROW(LayOutSequenceRowsAt(rows, 4, 4, m), std::exception);
}

TEST(MatrixLayoutTest, CellRunsAreZeroedDistinctAndStay) {
  // Small runs fill blocks of growing size; runs of 1 MB fill blocks of 8 runs.
  for (const std::size_t run : {std::size_t{1}, std::size_t{100}, std::size_t{1} << 20}) {
    CellRuns runs(run);
    std::vector<char*> taken;
    const int count = run > 1000 ? 12 : 40;
    for (int k = 0; k < count; ++k) {
      char* r = runs.Take();
      for (std::size_t i = 0; i < run; ++i) ASSERT_EQ(r[i], '\0');
      r[0] = static_cast<char>(k + 1);
      r[run - 1] = static_cast<char>(k + 1);
      taken.push_back(r);
    }
    for (int k = 0; k < count; ++k) {
      EXPECT_EQ(taken[static_cast<std::size_t>(k)][0], k + 1);
      EXPECT_EQ(taken[static_cast<std::size_t>(k)][run - 1], k + 1);
    }
  }
}

}  // namespace
}  // namespace velmo
