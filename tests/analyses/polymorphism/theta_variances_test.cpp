// Theta and k with their variances: the whole block from the summary's values.
#include "analyses/polymorphism/theta_variances.hpp"

#include "analyses/polymorphism/summary.hpp"
#include "polymorphism_fixture.hpp"

namespace velmo {
namespace {

using test::Lines;

// Each test loads made-up summary values into the program's shared state, calls
// WriteThetaAndKVariances and reads back what was written. The writer takes no data of its own,
// only a flag for the sliding-window block, so Summary has to run first. The cases cover a
// complete block, a sample without variation, two sequences, a very large sample and a zero
// denominator. Success is judged by the text together with AnalysisFailed and the host's messages.
class ThetaVariancesTest : public test::PolymorphismTest {
 protected:
  // RegionDiversitySum is derived here so that it agrees with Pi: for l = 100 and pi = 0.015 it is
  // 1.5, the k that the report prints.
  static void Summary(std::int32_t n, std::int32_t l, std::int32_t s, float eta, double pi) {
    Set1SequenceCount = n;
    NetSites = l;
    SegregatingSiteCount = s;
    MutationCountEta = eta;
    NucleotideDiversityPi = pi;
    RegionDiversitySum = l * pi;
  }
};

TEST_F(ThetaVariancesTest, BlockOfFourSequences) {
  // n = 4, L = 100, S = Eta = 3, Pi = 0.015 (k = 1.5): a1 = 11/6, a2 = 49/36, b = 1.
  Summary(4, 100, 3, 3, 0.015);
  // Theta per sequence is 3 / (11/6) = 1.636, and divided by the 100 sites 0.01636. Its variances
  // scale with the square of the length, so 1.407 per sequence becomes 0.0001407 per site, with
  // the root 0.01186.
  WriteThetaAndKVariances(false);
  EXPECT_EQ(Text(), "\r\n"
                    " Theta (per site) from Eta: 0.01636\r\n"
                    "\r\n"
                    " Theta (per site) from S, Theta-W: 0.01636\r\n"
                    "    Variance of theta (no recombination): 0.0001407\r\n"
                    "       Standard deviation of theta (no recombination): 0.01186\r\n"
                    "    Variance of theta (free recombination): 0.0000893\r\n"
                    "       Standard deviation of theta (free recombination): 0.00945\r\n"
                    "\r\n"
                    " Finite Sites Model \r\n"
                    "    Theta (per site) from Pi: 0.01531\r\n"
                    "    Theta (per site) from S: 0.01679\r\n"
                    "    Theta (per site) from Eta: 0.01668\r\n"
                    "\r\n"
                    " Average number of nucleotide differences, k: 1.500\r\n"
                    "    Stochastic variance of k (no recombination), Vst(k): 0.721\r\n"
                    "    Sampling variance of k (no recombination), Vs(k): 0.536\r\n"
                    "       Total variance of k (no recombination), V(k): 1.256\r\n"
                    "    Stochastic variance of k (free recombination), Vst(k): 0.500\r\n"
                    "    Sampling variance of k (free recombination), Vs(k): 0.333\r\n"
                    "       Total variance of k (free recombination), V(k): 0.833\r\n"
                    "\r\n"
                    " Theta (per sequence) from S, Theta-W: 1.636\r\n"
                    "    Variance of theta (no recombination): 1.407\r\n"
                    "    Variance of theta (free recombination): 0.893\r\n");
}

// Zero S, Eta and Pi are valid input: the estimates print as zeros and the run does not count as
// failed.
TEST_F(ThetaVariancesTest, NoSegregatingSiteStillWritesEveryLine) {
  Summary(6, 50, 0, 0, 0);
  WriteThetaAndKVariances(false);
  const auto lines = Lines(Text());
  // The block has 25 lines; the 26th piece is the empty text after the last line break.
  EXPECT_EQ(lines.size(), 26u);
  EXPECT_EQ(lines[1], " Theta (per site) from Eta: 0.00000");
  EXPECT_EQ(lines[4], "    Variance of theta (no recombination): 0.0000000");
  EXPECT_EQ(lines[14], " Average number of nucleotide differences, k: 0.000");
  EXPECT_EQ(AnalysisFailed, 0);
}

TEST_F(ThetaVariancesTest, TwoSequencesAndTheWindowBlock) {
  // n = 2: the total variance of k under free recombination equals k.
  Summary(2, 200, 7, 7, 0.035);
  // The window block is built from these three globals, so they are set before the call with true.
  WindowCountsGapSites = 1;
  SlidingWindowLength = 100;
  SlidingWindowStep = 25;
  WriteThetaAndKVariances(true);
  const auto lines = Lines(Text());
  EXPECT_EQ(lines[20], "       Total variance of k (free recombination), V(k): 7.000");
  EXPECT_EQ(lines[14], " Average number of nucleotide differences, k: 7.000");
  // Line 24 ends with its line break; the window block follows after an empty line.
  EXPECT_EQ(lines[24], "    Variance of theta (free recombination): " + lines[24].substr(44));
  EXPECT_EQ(lines[25], "");
  EXPECT_EQ(lines[26], " Sliding Window Option");
  EXPECT_EQ(lines[27], " Sites with alignment gaps were counted in the window length (and slide)");
  EXPECT_EQ(lines[28], "   Window length: 100     Step size: 25");
}

// At n = 14,000 the expression is 2,155,902,006, above the 32-bit maximum of 2,147,483,647, so
// evaluating it in 32-bit integers would overflow.
TEST_F(ThetaVariancesTest, FourteenThousandSequences) {
  // 11n^2 - 7n + 6 passes the 32-bit range from n = 13,973; the block is still written.
  Summary(14000, 1000, 50, 55, 0.01);
  WriteThetaAndKVariances(false);
  EXPECT_EQ(AnalysisFailed, 0);
  EXPECT_TRUE(host_.Messages().empty());
  const auto lines = Lines(Text());
  // k is 1000 * 0.01 = 10, which makes the limit below 30/11 + 200/11 = 20.909.
  EXPECT_EQ(lines[14], " Average number of nucleotide differences, k: 10.000");
  // Stochastic variance (no recombination) tends to 3k / 11 + 2k^2 / 11 for large n.
  EXPECT_EQ(lines[15], "    Stochastic variance of k (no recombination), Vst(k): 20.909");
}

TEST_F(ThetaVariancesTest, ZeroDenominatorFailsWithItsMessage) {
  // Pi = 0.75 makes 1 - 4Pi/3 zero: nothing is appended.
  Summary(5, 10, 3, 3, 0.75);
  WriteThetaAndKVariances(false);
  // Even the lines that do not depend on the zero denominator are absent, so a failure leaves no
  // partial block.
  EXPECT_EQ(Text(), "");
  EXPECT_EQ(AnalysisFailed, 1);
  // This must stop the test when no message was recorded, because the next lines index the first
  // one.
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].text, "Error computing Tajima's Variances : ");
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Exclamation);
}

}  // namespace
}  // namespace velmo
