#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>
#include <functional>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "support/error_of.hpp"
#include "platform/format.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/chi_square_tail.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"
#include "stats/marks.hpp"
#include "stats/tables_2x2.hpp"

namespace velmo {
namespace {

using test::ErrorOf;

TEST(Table2x2Test, WorkedExamples) {
  EXPECT_EQ(Format(ComputeChiSquare2x2(10, 2, 3, 15), "0.00000"), "13.03167");
  // Rounded to single precision three times it prints 10.45815; in double it would be 10.45814.
  EXPECT_EQ(Format(ComputeChiSquareYates2x2(10, 2, 3, 15), "0.00000"), "10.45815");
  EXPECT_EQ(Format(129.0 * 129 * 30 / 216 / 221, "0.00000"), "10.45814");
  float williams = 0;
  EXPECT_FLOAT_EQ(ComputeGTestWilliams2x2(10, 2, 3, 15, williams), 14.02023f);
  EXPECT_FLOAT_EQ(williams, 13.30128f);
  EXPECT_NEAR(14.020233375839739 / williams, 1.0540514, 1e-6);  // q
  EXPECT_FLOAT_EQ(ComputeGTest2x2(10, 2, 3, 15), 14.02023f);
  EXPECT_EQ(ComputeChiSquare2x2(5, 5, 5, 5), 0.0f);
  EXPECT_EQ(ComputeGTest2x2(5, 5, 5, 5), 0.0f);
}

// Reference values: scipy 1.10 chi2_contingency(table, correction=False / True)[0], which for
// 2 x 2 tables is R's chisq.test(correct = FALSE / TRUE); G from chi2_contingency(...,
// lambda_="log-likelihood", correction=False), and with correction=True for G on the shifted
// table (scipy moves each cell towards independence by min(0.5, |observed - expected|)).
TEST(Table2x2Test, AgreesWithIndependentChiSquareAndG) {
  struct Case {
    int a, b, c, d;
    double chi, yates, g, g_yates;  // NaN: a zero cell, no G
  } cases[] = {
      {10, 2, 3, 15, 13.031674208144796, 10.45814479638009, 14.020233375839739, 11.038412474375177},
      {1, 0, 40, 1, 0.024985127900059495, 0.0, NAN, NAN},
      {16, 1, 1, 0, 0.062283737024221464, 0.0, NAN, NAN},
      {5, 5, 5, 5, 0.0, 0.0, 0.0, 0.0},
      {3, 3, 3, 3, 0.0, 0.0, 0.0, 0.0},
      {1, 2, 3, 4, 0.07936507936507939, 0.0, 0.08043486460964827, 0.0},
      {12, 5, 7, 9, 2.4305755196815575, 1.455996378814684, 2.460043007730719, 1.4660007253363232},
      {100, 200, 300, 400, 7.936507936507937, 7.544642857142857, 8.043486460964836, 7.6432267759747745},
      {0, 5, 5, 0, 10.0, 6.4, NAN, NAN},
      {7, 1, 2, 9, 8.926641414141415, 6.3627209595959595, 9.827549489016466, 6.774578350802907},
      {20000, 5000, 3000, 4000, 3732.2291235334715, 3730.391944568668, 3443.486811673668, 3441.8130435698404},
      {2, 30, 25, 3, 41.6017316017316, 38.31439393939394, 48.5460038940245, 43.9309100328591},
      {1, 1, 1, 2, 0.1388888888888888, 0.0, 0.13844293808390656, 0.0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.d);
    EXPECT_NEAR(ComputeChiSquare2x2(c.a, c.b, c.c, c.d), c.chi, 1e-6 * c.chi + 1e-12);
    EXPECT_NEAR(ComputeChiSquareYates2x2(c.a, c.b, c.c, c.d), c.yates, 1e-6 * c.yates + 1e-12);
    if (std::isnan(c.g)) continue;
    float williams = -1;
    const float g = ComputeGTestWilliams2x2(c.a, c.b, c.c, c.d, williams);
    EXPECT_NEAR(g, c.g, 1e-6 * c.g + 1e-6);
    EXPECT_GE(williams, 0.0f);
    // The real-cell G keeps its partial sums in single precision: its error grows with N ln N.
    const double n = c.a + c.b + c.c + c.d;
    const double single_sums = 4e-7 * n * std::log(n) + 1e-6;
    EXPECT_NEAR(ComputeGTest2x2(c.a, c.b, c.c, c.d), c.g, single_sums);
    const ShiftedTable2x2 s = ShiftTableTowardsIndependence2x2(c.a, c.b, c.c, c.d);
    EXPECT_NEAR(ComputeGTest2x2(s.a, s.b, s.c, s.d), c.g_yates, single_sums);
  }
}

// A table with ad = bc has no association. Its sum of x ln x terms is only a rounding residue,
// negative for 1,1,1,1, 2,2,2,2 and 5,5,5,5: G and G/q are then 0 and their tail 1 (a negative G
// used to reach the tail's square root). Other such tables leave a residue far below any
// printed digit. Yates' term never overshoots past independence.
TEST(Table2x2Test, IndependentTablesGiveNoStatistic) {
  for (int x : {1, 2, 5}) {
    float williams = -1;
    const float g = ComputeGTestWilliams2x2(x, x, x, x, williams);
    EXPECT_EQ(g, 0.0f) << x;
    EXPECT_EQ(williams, 0.0f) << x;
    EXPECT_EQ(ComputeChiSquareUpperTail(g, 1), 1.0) << x;
    EXPECT_EQ(ComputeChiSquareUpperTail(williams, 1), 1.0) << x;
  }
  for (int x = 1; x <= 60; ++x)
    for (int f = 1; f <= 4; ++f) {
      float williams = -1;
      const float g = ComputeGTestWilliams2x2(x, f * x, 2 * x, 2 * f * x, williams);
      ASSERT_GE(g, 0.0f);
      ASSERT_LT(g, 1e-9f) << x << " " << f;
      ASSERT_GE(williams, 0.0f);
      ASSERT_GT(ComputeChiSquareUpperTail(williams, 1), 0.9999);
      ASSERT_EQ(ComputeChiSquareYates2x2(x, f * x, 2 * x, 2 * f * x), 0.0f);
    }
  // 1, 0, 40, 1 is the most probable table of its margins: corrected, it is not significant.
  EXPECT_EQ(ComputeChiSquareYates2x2(1, 0, 40, 1), 0.0f);
  EXPECT_EQ(ComputeChiSquareYates2x2(16, 1, 1, 0), 0.0f);
  // The shift moves the cells at most to independence: 3,3,3,3 stays, and its G is 0, not the
  // residue of the single-precision sums (a full 0.5 shift gave 0.335).
  const ShiftedTable2x2 s = ShiftTableTowardsIndependence2x2(3, 3, 3, 3);
  EXPECT_EQ(s.a, 3.0f);
  EXPECT_EQ(s.b, 3.0f);
  EXPECT_EQ(ComputeGTest2x2(s.a, s.b, s.c, s.d), 0.0f);
  EXPECT_EQ(ComputeGTest2x2(1.5f, 3, 2.5f, 5), 0.0f);
  const ShiftedTable2x2 t = ShiftTableTowardsIndependence2x2(10, 2, 3, 15);
  EXPECT_EQ(t.a, 9.5f);
  EXPECT_EQ(t.b, 2.5f);
  EXPECT_EQ(t.c, 3.5f);
  EXPECT_EQ(t.d, 14.5f);
  const ShiftedTable2x2 u = ShiftTableTowardsIndependence2x2(2, 10, 15, 3);
  EXPECT_EQ(u.a, 2.5f);
  EXPECT_EQ(u.d, 3.5f);
}

// G with Yates' correction is 0, with P 1, on every table that the shift brings to independence
// (|ad - bc| <= N/2), whatever residue the shifted cells leave in single precision; on the others
// it is G of the shifted table.
TEST(Table2x2Test, GWithYatesIsZeroWhereTheShiftReachesIndependence) {
  long reached = 0;
  for (int a = 1; a <= 14; ++a)
    for (int b = 1; b <= 14; ++b)
      for (int c = 1; c <= 14; ++c)
        for (int d = 1; d <= 14; ++d) {
          const float g = ComputeGTestYates2x2(a, b, c, d);
          if (2 * std::abs(a * d - b * c) <= a + b + c + d) {
            ++reached;
            ASSERT_EQ(g, 0.0f) << a << " " << b << " " << c << " " << d;
            ASSERT_EQ(ComputeChiSquareUpperTail(g, 1), 1.0);
          } else {
            const ShiftedTable2x2 s = ShiftTableTowardsIndependence2x2(a, b, c, d);
            ASSERT_EQ(g, ComputeGTest2x2(s.a, s.b, s.c, s.d)) << a << " " << b << " " << c << " " << d;
            ASSERT_GT(g, 0.0f);
          }
        }
  EXPECT_GT(reached, 1000);
  EXPECT_EQ(ComputeGTestYates2x2(10, 2, 3, 15), ComputeGTest2x2(9.5f, 2.5f, 3.5f, 14.5f));
}

TEST(Table2x2Test, BadTablesRaise) {
  float w;
  struct {
    const char* what;
    int error;
    std::function<void()> call;
  } cases[] = {
      {"zero row", kErrDivisionByZero, [] { (void)ComputeChiSquare2x2(0, 0, 3, 4); }},
      {"zero column", kErrDivisionByZero, [] { (void)ComputeChiSquareYates2x2(0, 2, 0, 4); }},
      {"empty", kErrDivisionByZero, [] { (void)ComputeChiSquare2x2(0, 0, 0, 0); }},
      {"zero cell G", kErrInvalidCall, [&] { (void)ComputeGTestWilliams2x2(0, 2, 3, 4, w); }},
      {"negative cell G", kErrInvalidCall, [&] { (void)ComputeGTestWilliams2x2(5, -2, 3, 4, w); }},
      {"zero cell real G", kErrInvalidCall, [] { (void)ComputeGTest2x2(1.5f, 0, 3, 4); }},
      {"zero cell Yates G", kErrInvalidCall, [] { (void)ComputeGTestYates2x2(0, 1, 1, 0); }},
      {"product overflow", kErrOverflow, [] { (void)ComputeChiSquare2x2(100000, 1, 1, 100000); }},
      {"margin product overflow", kErrOverflow, [] { (void)ComputeChiSquare2x2(50000, 50000, 50000, 40000); }},
  };
  for (const auto& c : cases) EXPECT_EQ(ErrorOf(c.call), c.error) << c.what;
}

TEST(FisherExactTest, WorkedTables) {
  BuildLogFactorialTable(100);
  struct {
    int a, b, c, d;
    double one, two;
  } cases[] = {
      {3, 1, 1, 3, 0.2428571, 0.4857143},
      {5, 0, 0, 5, 0.0039683, 0.0079365},
      {2, 2, 2, 2, 53.0 / 70, 1.0},        // the walk adds 1/70, 16/70, 36/70: capped
      {0, 2, 2, 3, 10.0 / 21, 11.0 / 21},  // stops before 1,1,1,4, as probable as the observed
  };
  for (const auto& c : cases) {
    double one = 0;
    EXPECT_NEAR(ComputeFisherExactTest2x2(c.a, c.b, c.c, c.d, one), c.two, 1e-7) << c.a << c.b << c.c << c.d;
    EXPECT_NEAR(one, c.one, 1e-7);
  }
  BuildLogFactorialTable(1);
}

// Reference values: scipy 1.10 fisher_exact(table) (two-sided, as R's fisher.test) and
// fisher_exact(table, alternative='less' when ad < bc, else 'greater') for the one tail. The
// two-sided P here is defined differently (the opposite tail walked from its far end while its sum
// stays within the observed tail's), so it agrees on most tables and the others are listed with
// both values.
TEST(FisherExactTest, AgreesWithIndependentExactTest) {
  BuildLogFactorialTable(200);
  struct {
    int a, b, c, d;
    double reference_two, reference_one, own_two;  // own_two < 0: same as the reference
  } cases[] = {
      {3, 1, 1, 3, 0.48571428571428565, 0.24285714285714283, -1},
      {5, 0, 0, 5, 0.007936507936507938, 0.003968253968253969, -1},
      {2, 2, 2, 2, 1.0, 0.7571428571428571, -1},
      {0, 2, 2, 3, 1.0, 0.4761904761904761, 11.0 / 21},
      {10, 2, 3, 15, 0.0005367241191434357, 0.000465180943362905, -1},
      {1, 0, 40, 1, 1.0, 0.9761904761904762, -1},
      {7, 1, 2, 9, 0.005477494641581329, 0.004882114789235533, -1},
      {12, 5, 7, 9, 0.16632006577356484, 0.11367380825716177, -1},
      {2, 30, 25, 3, 2.0889723659414206e-11, 1.8601484894948773e-11, -1},
      {1, 9, 11, 3, 0.0027594561852200836, 0.0013797280926100418, -1},
      {0, 10, 10, 0, 1.082508822446903e-05, 5.412544112234515e-06, -1},
      {4, 7, 2, 9, 0.6351172047766476, 0.31755860238832373, -1},
      {6, 2, 1, 8, 0.015220074043603454, 0.013368983957219251, -1},
      {20, 15, 10, 25, 0.028950076987203314, 0.014475038493601657, -1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << "," << c.b << "," << c.c << "," << c.d);
    double one = 0;
    const float two = ComputeFisherExactTest2x2(c.a, c.b, c.c, c.d, one);
    const double expected = c.own_two >= 0 ? c.own_two : c.reference_two;
    EXPECT_NEAR(two, expected, expected * 1e-6);
    EXPECT_NEAR(one, c.reference_one, c.reference_one * 1e-12);
  }
  BuildLogFactorialTable(1);
}

// Over every table with cells 0 to 8 and non-zero margins, the two-tailed P lies between the
// one-tailed P and 1 (within single-precision rounding).
TEST(FisherExactTest, TwoTailsBetweenOneTailAndOne) {
  BuildLogFactorialTable(32);
  for (int a = 0; a <= 8; ++a)
    for (int b = 0; b <= 8; ++b)
      for (int c = 0; c <= 8; ++c)
        for (int d = 0; d <= 8; ++d) {
          if (a + b == 0 || c + d == 0 || a + c == 0 || b + d == 0) continue;
          double one = -1;
          const float two = ComputeFisherExactTest2x2(a, b, c, d, one);
          ASSERT_GE(two, static_cast<float>(one) * (1 - 1e-6f)) << a << b << c << d;
          ASSERT_LE(two, 1.0f);
          ASSERT_GT(one, 0.0);
        }
  BuildLogFactorialTable(1);
}

// The test leaves out the terms that cannot change its sums (exp giving 0, the rest of a falling
// tail below the sum's last place) and takes the far tail's terms in batches: on large and
// lopsided tables, on tables near independence and on seeded random ones, both P-values equal the
// plain walk's to the bit.
TEST(FisherExactTest, ShortenedWalksEqualThePlainWalk) {
  // The plain walk, stated by the margins: a table with the margins of (a, b, c, d) is known by
  // its first cell x, from max(0, a - d) to min(a + b, a + c). The observed tail takes every x from
  // a to the end the table leans to (the low end when ad < bc); the other tail starts at the
  // opposite end and moves the same way, adding each term while its sum stays within the observed
  // tail's (to 1e-13).
  const auto plain = [](long a, long b, long c, long d, double& one_tailed) {
    const double* lf = LogFactorialTableData();
    const long n = a + b + c + d, row = a + b, col = a + c;
    const double k = lf[a + c] + lf[b + d] + lf[a + b] + lf[c + d];
    const auto probability = [&](long x) {
      return std::exp(k - lf[x] - lf[row - x] - lf[col - x] - lf[n - row - col + x] - lf[n]);
    };
    const long low = std::max(0L, a - d), high = std::min(row, col);
    const bool leans_low = a * d < b * c;
    const long dir = leans_low ? -1 : 1;
    const long near_end = leans_low ? low : high, far_end = leans_low ? high : low;
    double p1 = 0;
    for (long x = a;; x += dir) {
      p1 += probability(x);
      if (x == near_end) break;
    }
    one_tailed = p1;
    double q = 0;
    for (long x = far_end; x >= low && x <= high; x += dir) {
      const double p = probability(x);
      if (!(q + p <= p1 || std::fabs(q + p - p1) < 1e-13)) break;
      q += p;
    }
    return static_cast<float>(std::min(1.0, p1 + q));
  };
  struct Table {
    int a, b, c, d;
  };
  std::vector<Table> tables = {
      {10000, 10000, 10000, 2766}, {2766, 10000, 10000, 10000}, {10000, 2766, 10000, 10000},
      {16000, 383, 383, 16000},    {8191, 8192, 8192, 8191},    {0, 16383, 16383, 0},
      {5000, 5000, 5000, 5000},    {1, 32000, 700, 64},         {12000, 13, 9000, 4000},
      {300, 200, 250, 260},        {40, 3, 2, 38},              {0, 0, 5, 7},
      {250, 250, 250, 249},        {250, 250, 250, 250},        {999, 0, 0, 1},
      {1, 0, 0, 1},                {3, 3, 3, 3},                {0, 32766, 0, 0},
  };
  std::mt19937 gen(36);
  // Small tables walk plainly, large ones (from 1000) with the shortened walks: both sides.
  for (int i = 0; i < 400; ++i) {
    const int scales[] = {40, 300, 2000, 8000};
    const int scale = scales[i % 4];
    std::uniform_int_distribution<int> cell(0, scale);
    tables.push_back({cell(gen), cell(gen), cell(gen), cell(gen)});
  }
  BuildLogFactorialTable(32766);
  for (const Table& t : tables) {
    SCOPED_TRACE(testing::Message() << t.a << "," << t.b << "," << t.c << "," << t.d);
    double one = -1, expected_one = -2;
    const float two = ComputeFisherExactTest2x2(t.a, t.b, t.c, t.d, one);
    const float expected_two = plain(t.a, t.b, t.c, t.d, expected_one);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(two), std::bit_cast<std::uint32_t>(expected_two));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(one), std::bit_cast<std::uint64_t>(expected_one));
    // The road through the running sums reads the same values without the table.
    double from_sums_one = -3;
    const float from_sums = ComputeFisherExactTest2x2FromSums(t.a, t.b, t.c, t.d, from_sums_one);
    EXPECT_EQ(std::bit_cast<std::uint32_t>(from_sums), std::bit_cast<std::uint32_t>(expected_two));
    EXPECT_EQ(std::bit_cast<std::uint64_t>(from_sums_one), std::bit_cast<std::uint64_t>(expected_one));
  }
  BuildLogFactorialTable(1);
}

TEST(FisherExactTest, FailuresShowTheirMessage) {
  struct {
    const char* what;
    int table, a, b, c, d;
  } cases[] = {{"table shorter than N", 10, 3, 4, 5, 6}, {"negative cell", 30, 3, -1, 5, 6}, {"no table", -1, 1, 1, 1, 1}};
  for (const auto& c : cases) {
    ResetProgramState();
    if (c.table >= 0) BuildLogFactorialTable(c.table);
    RecordingHost rec;
    double one = 0.125;
    EXPECT_EQ(ComputeFisherExactTest2x2(c.a, c.b, c.c, c.d, one), 0.0f) << c.what;
    EXPECT_EQ(one, 0.125) << c.what;
    EXPECT_EQ(AnalysisFailed, 1) << c.what;
    const auto messages = rec.Messages();
    ASSERT_EQ(messages.size(), 1u) << c.what;
    EXPECT_EQ(messages[0].text, "Error computing Fisher Exact test");
    EXPECT_EQ(messages[0].icon, MsgIcon::Exclamation);
    EXPECT_EQ(messages[0].title, "Velmo");
  }
  // The running-sums road needs no table but stops at their bound.
  struct {
    const char* what;
    int a, b, c, d;
  } sums_cases[] = {{"total above 32767", 10000, 10000, 10000, 2768}, {"negative cell", 3, -1, 5, 6}};
  for (const auto& c : sums_cases) {
    ResetProgramState();
    RecordingHost rec;
    double one = 0.125;
    EXPECT_EQ(ComputeFisherExactTest2x2FromSums(c.a, c.b, c.c, c.d, one), 0.0f) << c.what;
    EXPECT_EQ(one, 0.125) << c.what;
    EXPECT_EQ(AnalysisFailed, 1) << c.what;
    ASSERT_EQ(rec.Messages().size(), 1u) << c.what;
    EXPECT_EQ(rec.Messages()[0].text, "Error computing Fisher Exact test");
  }
  ResetProgramState();
}

TEST(MarksTest, BoundariesInSinglePrecision) {
  struct {
    float x;
    const char* mark;
  } chi[] = {{3.841f, "   "}, {3.842f, "*  "}, {6.634f, "*  "}, {6.635f, "** "}, {10.827f, "** "},
             {10.828f, "***"}, {0.0f, "   "}, {NAN, "   "}};
  for (const auto& c : chi) EXPECT_EQ(FormatChiSquareStars(c.x), c.mark) << c.x;
  struct {
    float p;
    const char* stars;
    const char* ns;
  } p[] = {{0.05f, "  (not significant)", " ns"}, {0.0499f, "*", " *"}, {0.01f, "*", " *"},
           {0.0099f, "**", " **"}, {0.001f, "**", " **"}, {0.0009f, "***", " ***"},
           {1.0f, "  (not significant)", " ns"}, {NAN, "  (not significant)", " ns"}};
  for (const auto& c : p) {
    EXPECT_EQ(FormatPValueStars(c.p), c.stars) << c.p;
    EXPECT_EQ(FormatPValueStarsNs(c.p), c.ns) << c.p;
  }
  // In double, 0.01f lies below 0.01 and would give "**".
  EXPECT_LT(static_cast<double>(0.01f), 0.01);
}

}  // namespace
}  // namespace velmo
