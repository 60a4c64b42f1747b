// The McDonald and Kreitman table from its four counts to its text, and Fisher's exact test
// against an oracle of its own: exact hypergeometric sums in long double applying the library's
// two-tailed rule (the observed tail, plus the opposite tail walked from its far end while it
// stays at or below the observed one). The expected figures of the named tables were computed
// with exact rational sums; the G values and their P against scipy (tests/data/mk/gtests.tsv).
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <random>
#include <sstream>

#include "analyses/neutrality/mk_state.hpp"
#include "analyses/neutrality/mk_table.hpp"
#include "data/run_state.hpp"
#include "platform/host.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "stats/fisher_exact.hpp"
#include "stats/log_factorial.hpp"

namespace velmo {
namespace {

class MkTableTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

std::string Table(std::int32_t dn, std::int32_t pn, std::int32_t ds, std::int32_t ps, bool silent = false) {
  return FormatMcDonaldKreitmanTable(dn, pn, ds, ps, silent);
}

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

// ln of the hypergeometric probability of the table with a in its first cell.
long double LogProbability(long a, long r1, long r2, long c1) {
  const long b = r1 - a, c = c1 - a, d = r2 - c;
  auto lf = [](long x) { return std::lgammal(static_cast<long double>(x) + 1); };
  return lf(r1) + lf(r2) + lf(c1) + lf(b + d) - lf(r1 + r2) - lf(a) - lf(b) - lf(c) - lf(d);
}

long double OracleFisher(long a, long b, long c, long d) {
  const long r1 = a + b, r2 = c + d, c1 = a + c;
  const long lo = std::max(0L, c1 - r2), hi = std::min(r1, c1);
  auto p = [&](long x) { return std::exp(LogProbability(x, r1, r2, c1)); };
  const bool low_side = a * d < b * c;  // the observed tail runs towards smaller a
  long double p1 = 0;
  if (low_side)
    for (long x = lo; x <= a; ++x) p1 += p(x);
  else
    for (long x = a; x <= hi; ++x) p1 += p(x);
  long double q = 0;
  if (low_side) {
    for (long x = hi; x > a; --x) {
      if (!(q + p(x) <= p1 || std::fabs(static_cast<double>(q + p(x) - p1)) < 1e-13)) break;
      q += p(x);
    }
  } else {
    for (long x = lo; x < a; ++x) {
      if (!(q + p(x) <= p1 || std::fabs(static_cast<double>(q + p(x) - p1)) < 1e-13)) break;
      q += p(x);
    }
  }
  return std::min<long double>(1, p1 + q);
}

float LibraryFisher(long a, long b, long c, long d) {
  BuildLogFactorialTable(static_cast<std::int32_t>(a + b + c + d));
  double one = 0;
  const float pf = ComputeFisherExactTest2x2(a, b, c, d, one);
  BuildLogFactorialTable(1);
  return pf;
}

TEST_F(MkTableTest, FullTable) {
  EXPECT_EQ(Table(3, 8, 12, 5),
            "\r\n Synonymous Substitutions: "
            "\r\n     Fixed differences between species:   12   Polymorphic sites:    5"
            "\r\n Nonsynonymous Substitutions: "
            "\r\n     Fixed differences between species:    3   Polymorphic sites:    8"
            "\r\n\r\n Neutrality Index, NI: 6.400"
            "\r\n\r\n Fisher's exact test. P-value (two tailed): 0.051030  (not significant)"
            "\r\n\r\n G test. G value: 5.185      P-value: 0.02278*"
            "\r\n G value with Williams' correction: 4.904\r\n      P-value: 0.02680*"
            "\r\n G value with Yates' correction: 3.509\r\n      P-value: 0.06102  (not significant)"
            "\r\n\r\n * 0.01<P<0.05;  ** 0.001<P<0.01;  *** P<0.001");
}

TEST_F(MkTableTest, TablesFromCountsToText) {
  struct Case {
    const char* what;
    std::int32_t dn, pn, ds, ps;
    bool silent;
    std::vector<std::string> has, lacks;
  };
  const Case cases[] = {
      {"no nonsynonymous fixed difference", 0, 4, 6, 5, false,
       {" Fisher's exact test. P-value (two tailed): 0.103297  (not significant)\r\n\r\n The G test can not be performed"},
       {"Neutrality Index", "G value"}},
      {"no nonsynonymous change", 0, 0, 6, 5, false, {"sites:    0\r\n\r\n The contingency table can not be computed"},
       {"Neutrality", "Fisher"}},
      {"all zero", 0, 0, 0, 0, false,
       {"species:    0   Polymorphic sites:    0\r\n\r\n The contingency table can not be computed"}, {"Fisher"}},
      // ad = bc: the shift stops at independence, so Yates' G is 0 (half a unit would give 0.319).
      {"independent table", 2, 4, 3, 6, false,
       {" Neutrality Index, NI: 1.000", " G value with Yates' correction: 0.000\r\n      P-value: 1.00000  (not significant)",
        "two tailed): 1.000000  (not significant)", " G test. G value: 0.000"},
       {}},
      // |ad - bc| = 10 <= N/2: the shift reaches independence, so Yates' G is 0 and its P 1, not
      // the residue of the shifted cells in single precision (P 0.99907).
      {"shifted to independence", 10, 11, 10, 10, false,
       {" G value with Yates' correction: 0.000\r\n      P-value: 1.00000  (not significant)"}, {}},
      // The library's two-tailed rule; "no more probable than the observed" would give 1.
      {"two-tailed rule", 1, 3, 4, 5, false, {"two tailed): 0.608392  (not significant)"}, {}},
      {"five-digit counts", 40, 60, 30000, 20000, false,
       {"species: 30000   Polymorphic sites: 20000", "species:   40   Polymorphic sites:   60",
        "two tailed): 0.000084***"},
       {}},
      {"silent row", 2, 1, 2, 7, true,
       {"\r\n Silent Substitutions: \r\n", " Neutrality Index, NI: 0.143", "two tailed): 0.236364  (not significant)",
        " G test. G value: 1.923      P-value: 0.16558  (not significant)",
        " G value with Williams' correction: 1.588\r\n      P-value: 0.20761  (not significant)",
        " G value with Yates' correction: 0.482\r\n      P-value: 0.48738  (not significant)"},
       {"Synonymous Substitutions"}},
      {"mk-small, coding regions", 2, 1, 1, 6, false,
       {"\r\n Synonymous Substitutions: \r\n", " Neutrality Index, NI: 0.083", "two tailed): 0.183333  (not significant)",
        " G test. G value: 2.657      P-value: 0.10312  (not significant)",
        " G value with Williams' correction: 2.150\r\n      P-value: 0.14261  (not significant)",
        " G value with Yates' correction: 0.784\r\n      P-value: 0.37583  (not significant)"},
       {}},
      // The classic Adh counts. The chi-square tail's series gives 0.00641 for Williams' G where
      // the exact tail is 0.0064049.
      {"Adh counts", 7, 2, 17, 42, false,
       {" Neutrality Index, NI: 0.116", "two tailed): 0.007327**", " G test. G value: 7.907      P-value: 0.00492**",
        " G value with Williams' correction: 7.433\r\n      P-value: 0.00641**",
        " G value with Yates' correction: 5.923\r\n      P-value: 0.01495*"},
       {}},
  };
  for (const Case& c : cases) {
    const std::string text = Table(c.dn, c.pn, c.ds, c.ps, c.silent);
    for (const std::string& h : c.has) EXPECT_TRUE(Has(text, h)) << c.what << ": " << h << "\n" << text;
    for (const std::string& l : c.lacks) EXPECT_FALSE(Has(text, l)) << c.what << ": " << l;
    EXPECT_FALSE(Has(text, "inf") || Has(text, "nan")) << c.what;
    EXPECT_EQ(AnalysisFailed, 0) << c.what;
  }
}

TEST_F(MkTableTest, FisherAgreesWithTheOracle) {
  const std::vector<std::array<long, 4>> named = {{3, 8, 12, 5}, {0, 4, 6, 5}, {2, 4, 3, 6},   {1, 3, 4, 5},
                                                  {2, 1, 1, 6},  {2, 1, 2, 7}, {7, 2, 17, 42}, {40, 60, 3000, 2000}};
  for (const auto& t : named)
    EXPECT_NEAR(LibraryFisher(t[0], t[1], t[2], t[3]), static_cast<double>(OracleFisher(t[0], t[1], t[2], t[3])), 1e-6)
        << t[0] << " " << t[1] << " " << t[2] << " " << t[3];
  std::mt19937 gen(24);
  for (int k = 0; k < 400; ++k) {
    std::array<long, 4> t{};
    for (long& v : t) v = static_cast<long>(gen() % 41);
    if (t[0] + t[1] == 0 || t[2] + t[3] == 0 || t[0] + t[2] == 0 || t[1] + t[3] == 0) continue;
    ASSERT_NEAR(LibraryFisher(t[0], t[1], t[2], t[3]), static_cast<double>(OracleFisher(t[0], t[1], t[2], t[3])), 1e-6)
        << t[0] << " " << t[1] << " " << t[2] << " " << t[3];
  }
}

// G and its P against scipy's chi2_contingency (log-likelihood) and chi2.sf, Williams' q by hand.
TEST_F(MkTableTest, GTestsAgreeWithScipy) {
  std::ifstream in(std::string(VELMO_TEST_DATA_DIR "/mk/gtests.tsv"));
  ASSERT_TRUE(in.good());
  std::string line;
  int rows = 0;
  while (std::getline(in, line)) {
    if (line.empty() || line[0] == '#' || line.rfind("dn", 0) == 0) continue;
    std::istringstream f(line);
    long dn, pn, ds, ps;
    double g, pg, gw, pgw, gy, pgy;
    f >> dn >> pn >> ds >> ps >> g >> pg >> gw >> pgw >> gy >> pgy;
    const std::string text = Table(dn, pn, ds, ps);
    auto after = [&](const std::string& prefix, std::size_t from = 0) {
      const auto p = text.find(prefix, from);
      return p == std::string::npos ? -1.0 : std::stod(text.substr(p + prefix.size(), 9));
    };
    EXPECT_NEAR(after(" G test. G value: "), g, 0.0006) << line;
    EXPECT_NEAR(after("      P-value: "), pg, 0.000006) << line;
    EXPECT_NEAR(after(" G value with Williams' correction: "), gw, 0.0006) << line;
    EXPECT_NEAR(after("      P-value: ", text.find("Williams")), pgw, 0.00002) << line;
    EXPECT_NEAR(after(" G value with Yates' correction: "), gy, 0.0006) << line;
    // Yates' G sums single-precision cells, whose rounding near independence moves P by up to
    // a few thousandths where G is close to 0.
    EXPECT_NEAR(after("      P-value: ", text.find("Yates")), pgy, 0.003) << line;
    ++rows;
  }
  EXPECT_GE(rows, 5);
}

TEST_F(MkTableTest, AFailingTableIsReportedAndKeepsTheOldText) {
  MkTableText = "before";
  ReportMcDonaldKreitmanTable(1 << 30, 1 << 30, 1 << 30, 1 << 30, false);  // the total passes 32 bits
  EXPECT_EQ(MkTableText, "before");
  EXPECT_EQ(AnalysisFailed, 1);
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error computing the McDonald and Kreitman test.");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
  ResetProgramState();
  ReportMcDonaldKreitmanTable(3, 8, 12, 5, false);
  EXPECT_EQ(MkTableText, Table(3, 8, 12, 5));
  EXPECT_EQ(GaugePercent(), 100);
  EXPECT_EQ(LogFactorialTableSize(), 2);
}

}  // namespace
}  // namespace velmo
