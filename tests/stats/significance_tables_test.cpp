#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "platform/error.hpp"
#include "stats/significance_tables.hpp"

namespace velmo {
namespace {

// The null distribution of U for sizes (m, n) as the coefficients of the Gaussian binomial
// [m + n choose n](q) = prod_{i=1..n} (1 - q^(m+i)) / (1 - q^i), in exact 64-bit integers: an
// independent way to the counts N(m, n, u).
std::vector<std::uint64_t> NullCounts(int m, int n) {
  std::vector<std::int64_t> poly{1};
  for (int i = 1; i <= n; ++i) {
    // Multiply by (1 - q^(m+i)).
    std::vector<std::int64_t> next(poly.size() + static_cast<std::size_t>(m + i), 0);
    for (std::size_t k = 0; k < poly.size(); ++k) {
      next[k] += poly[k];
      next[k + static_cast<std::size_t>(m + i)] -= poly[k];
    }
    // Divide by (1 - q^i): c[k] = next[k] + c[k - i].
    for (std::size_t k = static_cast<std::size_t>(i); k < next.size(); ++k) next[k] += next[k - static_cast<std::size_t>(i)];
    next.resize(static_cast<std::size_t>(m * i) + 1);
    poly = next;
  }
  return {poly.begin(), poly.end()};
}

int RuleEntry(int m, int n, int level, const std::vector<std::uint64_t>& counts) {
  static const std::uint64_t per_mille[4] = {50, 25, 5, 1};
  std::uint64_t total = 0;
  for (auto c : counts) total += c;
  int entry = 1000;
  for (int u = m * n; u >= 0; --u) {
    std::uint64_t tail = 0;
    for (int v = u; v <= m * n; ++v) tail += counts[static_cast<std::size_t>(v)];
    if (1000 * tail <= per_mille[level] * total) entry = u;
  }
  return entry;
}

TEST(MannWhitneyUTableTest, EveryEntryFollowsTheRule) {
  int entries = 0, unreachable[4] = {0, 0, 0, 0};
  for (int m = 3; m <= 20; ++m)
    for (int n = 2; n <= m; ++n) {
      const std::vector<std::uint64_t> counts = NullCounts(m, n);
      for (int level = 0; level < 4; ++level) {
        const int entry = MannWhitneyUCriticalValue(m, n, level);
        ASSERT_EQ(entry, RuleEntry(m, n, level, counts)) << m << " " << n << " " << level;
        if (entry == 1000) ++unreachable[level];
        if (level > 0) {
          ASSERT_GE(entry, MannWhitneyUCriticalValue(m, n, level - 1));
        }
        ++entries;
      }
    }
  EXPECT_EQ(entries, 756);
  EXPECT_EQ(unreachable[0], 2);
  EXPECT_EQ(unreachable[1], 7);
  EXPECT_EQ(unreachable[2], 24);
  EXPECT_EQ(unreachable[3], 42);
  EXPECT_EQ(MannWhitneyUCriticalValue(20, 20, 3), 312);
}

TEST(MannWhitneyUTableTest, TellingRowsAndExactTails) {
  struct {
    int m, n, levels[4];
  } rows[] = {{3, 2, {1000, 1000, 1000, 1000}}, {3, 3, {9, 1000, 1000, 1000}}, {4, 4, {15, 16, 1000, 1000}},
              {5, 3, {14, 15, 1000, 1000}},     {5, 5, {21, 23, 25, 1000}},     {7, 6, {34, 36, 39, 42}},
              {9, 3, {23, 25, 27, 1000}},       {14, 2, {25, 27, 1000, 1000}},  {17, 3, {42, 45, 49, 51}},
              {20, 2, {36, 38, 40, 1000}},      {10, 10, {73, 77, 84, 90}},     {20, 20, {262, 273, 295, 312}}};
  for (const auto& r : rows)
    for (int level = 0; level < 4; ++level)
      EXPECT_EQ(MannWhitneyUCriticalValue(r.m, r.n, level), r.levels[level]) << r.m << " " << r.n << " " << level;
  // The three entries whose upper tail is exactly 0.05 (a tail equal to the level qualifies).
  struct {
    int m, n, u;
  } exact[] = {{3, 3, 9}, {9, 3, 23}, {14, 2, 25}};
  for (const auto& e : exact) {
    const std::vector<std::uint64_t> counts = NullCounts(e.m, e.n);
    std::uint64_t total = 0, tail = 0;
    for (auto c : counts) total += c;
    for (int v = e.u; v <= e.m * e.n; ++v) tail += counts[static_cast<std::size_t>(v)];
    EXPECT_EQ(20 * tail, total) << e.m;
    EXPECT_EQ(MannWhitneyUCriticalValue(e.m, e.n, 0), e.u);
  }
}

// The same entries from an independent program's null distribution, computed in doubles. On the
// three entries whose tail is exactly 0.05 a double tail could fall either side; the exact counts
// above decide those, so they are the only ones allowed to differ.
TEST(MannWhitneyUTableTest, AgreesWithIndependentTails) {
  struct {
    int m, n, levels[4];
  } reference[] = {
#include "u_table_scipy.inc"
  };
  ASSERT_EQ(std::size(reference), 189u);
  for (const auto& r : reference)
    for (int level = 0; level < 4; ++level) {
      const bool exact_tie = level == 0 && ((r.m == 3 && r.n == 3) || (r.m == 9 && r.n == 3) || (r.m == 14 && r.n == 2));
      if (exact_tie) continue;
      EXPECT_EQ(MannWhitneyUCriticalValue(r.m, r.n, level), r.levels[level]) << r.m << " " << r.n << " " << level;
    }
}

TEST(MannWhitneyUTableTest, Marks) {
  struct {
    int s1, s2;
    double u;
    const char* mark;
  } cases[] = {{3, 2, 6, "ns"},    {2, 3, 6, "ns"},     {3, 3, 9, "#"},      {3, 3, 8.5, "ns"},  {4, 4, 16, "*"},
               {4, 4, 15, "#"},    {4, 4, 14.5, "ns"},  {9, 3, 23, "#"},     {3, 9, 25, "*"},    {9, 3, 27, "**"},
               {20, 20, 312, "***"}, {20, 20, 311.5, "**"}, {20, 20, 295, "**"}, {20, 20, 294.5, "*"},
               {20, 20, 273, "*"}, {20, 20, 272.5, "#"}, {20, 20, 262, "#"}, {20, 20, 261.5, "ns"},
               {20, 20, NAN, "ns"}};
  for (const auto& c : cases)
    EXPECT_EQ(MarkMannWhitneyUSignificance(static_cast<std::int16_t>(c.s1), static_cast<std::int16_t>(c.s2), c.u),
              c.mark)
        << c.s1 << " " << c.s2 << " " << c.u;
  for (auto [a, b] : {std::pair{2, 2}, {21, 5}, {10, 1}, {5, 21}, {0, 0}, {-3, 5}})
    EXPECT_THROW((void)MarkMannWhitneyUSignificance(static_cast<std::int16_t>(a), static_cast<std::int16_t>(b), 10),
                 RuntimeError)
        << a << " " << b;
}

TEST(StudentTTableTest, Marks) {
  double t = -2.5;
  EXPECT_EQ(MarkStudentTSignificance(t, 10), "*");
  EXPECT_EQ(t, 2.5);
  struct {
    double t;
    int df;
    const char* mark;
  } cases[] = {{3.17, 10, "**"},  {636, 1, "**"},     {700, 1, "***"},   {2.228, 10, "*"},   {1.96, 10000, "#"},
               {2.03, 34, "#"},   {2.03, 35, "*"},    {1.98, 549, "#"},  {1.98, 550, "*"},   {1.961, 5499, "#"},
               {1.961, 5500, "*"}, {1.64, 15000, "ns"}, {1.65, 15000, "#"}, {3.3, 15000, "***"}, {1.65, 0, "#"},
               {3.3, -3, "***"},  {0, 1, "ns"},       {0, 10000, "ns"},  {NAN, 10, "ns"},    {-700, 1, "***"}};
  for (const auto& c : cases) {
    double value = c.t;
    EXPECT_EQ(MarkStudentTSignificance(value, c.df), c.mark) << c.t << " df " << c.df;
  }
  // The values held are the single-precision numbers nearest to the decimals.
  EXPECT_LT(static_cast<double>(StudentTCriticalRow(9)[2]), 2.228);
  EXPECT_GT(static_cast<double>(StudentTCriticalRow(36)[2]), 1.96);
  // A |t| equal to the value held does not reach its level.
  double held = StudentTCriticalRow(9)[2];
  EXPECT_EQ(MarkStudentTSignificance(held, 10), "#");
}

TEST(StudentTTableTest, RowsByDegreesOfFreedom) {
  struct {
    int from, to, row_df;
  } ranges[] = {{31, 34, 30}, {35, 44, 40}, {45, 54, 50}, {55, 69, 60}, {70, 89, 80},
                {90, 549, 100}, {550, 5499, 1000}, {5500, 10000, 10000}};
  for (int df = 1; df <= 30; ++df) EXPECT_EQ(StudentTCriticalRow(StudentTRowFor(df))[0], df);
  for (const auto& r : ranges)
    for (int df = r.from; df <= r.to; ++df) ASSERT_EQ(StudentTCriticalRow(StudentTRowFor(df))[0], r.row_df) << df;
  for (int df : {0, -3, 10001, 15000}) EXPECT_EQ(StudentTCriticalRow(StudentTRowFor(df))[0], 10000) << df;
}

// Reference values: scipy 1.10 stats.t.ppf(1 - P/2, df), the same as R's qt(1 - P/2, df).
// Rounded to three decimals each matches the table, except 2 df at P = 0.001 (31.599 against the
// 31.598 the table has always held).
TEST(StudentTTableTest, EntriesAreTheRoundedQuantiles) {
  struct {
    int df;
    double q[4];
  } quantiles[] = {
#include "t_quantiles.inc"
  };
  ASSERT_EQ(std::size(quantiles), static_cast<std::size_t>(kStudentTRows));
  for (int row = 0; row < kStudentTRows; ++row) {
    const auto& q = quantiles[row];
    ASSERT_EQ(StudentTCriticalRow(row)[0], q.df);
    for (int level = 1; level <= 4; ++level) {
      const double rounded = std::round(q.q[level - 1] * 1000) / 1000;
      const float held = StudentTCriticalRow(row)[level];
      if (q.df == 2 && level == 4) {
        EXPECT_EQ(held, 31.598f);
        EXPECT_EQ(rounded, 31.599);
        continue;
      }
      EXPECT_EQ(held, static_cast<float>(rounded)) << q.df << " level " << level;
    }
  }
}

}  // namespace
}  // namespace velmo
