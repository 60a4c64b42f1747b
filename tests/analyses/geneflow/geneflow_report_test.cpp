// The gene-flow report's pieces: the genome rows with their Nm divisors and the Nm rule.
#include "analyses/geneflow/geneflow_report.hpp"

#include <gtest/gtest.h>

#include "data/data_model.hpp"
#include "platform/state.hpp"

namespace velmo {
namespace {

class GeneFlowReportTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(GeneFlowReportTest, GenomeRows) {
  const struct {
    std::int16_t location, haploid;
    const char* text;
    double divisor;
  } rows[] = {
      {2, 0, " Genome: Diploid-Y chromosome ", 1}, {4, 1, " Genome: Diploid-W chromosome ", 1},
      {1, 1, " Genome: Diploid-X chromosome ", 3}, {3, 0, " Genome: Diploid-Z chromosome ", 3},
      {6, 1, " Genome: Haploid ", 2},              {6, 0, " Genome: Diploid-Autosome ", 4},
      {0, 0, " Genome: Diploid-Autosome ", 4},
  };
  if (FileChromosomalLocation.Upper() < 1) FileChromosomalLocation.ReDim(1);
  if (FileHaploid.Upper() < 1) FileHaploid.ReDim(1);
  for (const auto& r : rows) {
    FileChromosomalLocation(1) = r.location;
    FileHaploid(1) = r.haploid;
    EXPECT_EQ(GenomeText(), r.text) << r.location << " " << r.haploid;
    EXPECT_EQ(NmDivisor(), r.divisor) << r.location << " " << r.haploid;
  }
}

// Nm follows a statistic only when its printed text is not a zero: rounding noise around 0 gets
// none, a Gst of 1 gets 0.00.
TEST_F(GeneFlowReportTest, NmOnlyBesideAStatisticThatShows) {
  const struct {
    double x, divisor;
    const char* text;
  } cases[] = {
      {0, 4, "0.00000"},
      {-2.5e-16, 4, "-0.00000"},
      {0.000004, 4, "0.00000"},
      {1, 4, "1.00000    Nm: 0.00"},
      {-1, 4, "-1.00000    Nm: -0.50"},
      {0.00001, 4, "0.00001    Nm: 24999.75"},
      {0.2, 1, "0.20000    Nm: 4.00"},
  };
  for (const auto& c : cases) EXPECT_EQ(StatisticWithNm(c.x, c.divisor), c.text) << c.x;
}

}  // namespace
}  // namespace velmo
