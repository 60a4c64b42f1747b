// The printed statistics against an independent library. libsequence 1.9 computed the values below
// for six gap-free alignments (data/analyses/ld/peer-libsequence, its README: coalescent samples of
// 15 x 400 sites without and 40 x 800 sites with recombination, every segregating site with two
// variants): Kelly's ZnS (mean r^2 over all pairs of segregating sites), Wall's B and Q, Hudson and
// Kaplan's Rm and Hudson's C. crosscheck/ld_reference.py (written from the definitions) gave the
// target of g(C, n) for the same files.
//
// Definitions: ZnS, B and Rm are defined as here and agree to the printed decimals. Wall's Q is
// (congruent pairs + partitions) / S in libsequence, where here the runs of congruent adjacent pairs
// take the place of the partitions; with these data the two agree. libsequence's C solves g(C, n)
// for a target of its own: its variance of the pairwise differences is not the one over the n^2
// ordered pairs used here (for p1_001 g(C) is 0.2479 against the target 0.2551 of both this program
// and the script), and R is a point of a coarse grid. So R is compared with C within 10 % only, and
// the target to its printed decimals with the script's value.
#include "analyses/ld/linkage.hpp"
#include "analyses/ld/recombination.hpp"
#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "support/fasta_rows.hpp"

namespace velmo {
namespace {

using test::Lines;

struct Reference {
  const char* file;
  int rm;
  double wall_b, wall_q, hudson_c, zns, target;
};

// libsequence-values.tsv: file, Rm, WallB, WallQ, HudsonC, ZnS; then ld_reference.py's target.
const Reference kLibsequence[] = {
    {"p1_001.fas", 0, 0.0769230769, 0.1428571429, 21.9666827843, 0.1737930965, 0.25511755883846465},
    {"p1_002.fas", 0, 0.2173913043, 0.3750000000, 6.5268188756, 0.3198011775, 0.41123441370979336},
    {"p1_003.fas", 0, 0.2083333333, 0.4000000000, 6.5346766304, 0.2242982681, 0.4126356699418675},
    {"p2_001.fas", 4, 0.1044776119, 0.1911764706, 24.0145932510, 0.1344670903, 0.2111233240473431},
    {"p2_002.fas", 6, 0.1038961039, 0.1923076923, 15.9804660454, 0.0668957772, 0.26191093397706083},
    {"p2_003.fas", 5, 0.1785714286, 0.2823529412, 4.8794735461, 0.1419147256, 0.43853993333981306},
};

std::string ValueAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return "";
  const auto end = text.find("\r\n", at);
  return text.substr(at + label.size(), end - at - label.size());
}

class LdCrossCheckTest : public test::PolymorphismTest {};

TEST_F(LdCrossCheckTest, LibsequenceValues) {
  for (const Reference& r : kLibsequence) {
    const auto rows = test::ReadFastaRows(std::string(VELMO_TEST_DATA_DIR) + "/analyses/ld/peer-libsequence/" + r.file);
    ASSERT_FALSE(rows.empty()) << r.file;
    test::OpenForRun(rows, 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    const std::string ld = Text();
    EXPECT_EQ(ValueAfter(ld, " Value of ZnS (Kelly 1997): "), Format(r.zns, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(ld, " Value of Wall's B: "), Format(r.wall_b, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(ld, " Value of Wall's Q: "), Format(r.wall_q, "0.0000")) << r.file;

    test::OpenForRun(rows, 7);
    EstimateRecombinationR();
    ComputeMinimumRecombinationRm();
    const std::string rec = Text();
    EXPECT_EQ(ValueAfter(rec, "    Minimum number of recombination events, Rm: "), std::to_string(r.rm)) << r.file;
    const double shown = Val(ValueAfter(rec, "    Estimate of R, per gene: "));
    EXPECT_NEAR(shown, r.hudson_c, 0.1 * r.hudson_c) << r.file;
    EXPECT_EQ(ValueAfter(rec, "    Value of the function g(C,n): "), Format(r.target, "0.0000")) << r.file;
  }
}

}  // namespace
}  // namespace velmo
