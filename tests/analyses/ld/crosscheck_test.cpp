// The printed statistics against an independent library: the values libsequence 1.9 computed for the
// six gap-free alignments of tests/data/peer (libsequence-values.tsv; its README: coalescent samples of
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
#include "support/peer_values.hpp"

#include <map>

namespace velmo {
namespace {

using test::Lines;

// The target of g(C, n) that crosscheck/ld_reference.py gave for each file.
const std::map<std::string, double> kScriptTarget = {
    {"p1_001.fas", 0.25511755883846465}, {"p1_002.fas", 0.41123441370979336}, {"p1_003.fas", 0.4126356699418675},
    {"p2_001.fas", 0.2111233240473431},  {"p2_002.fas", 0.26191093397706083}, {"p2_003.fas", 0.43853993333981306},
};

std::string ValueAfter(const std::string& text, const std::string& label) {
  const auto at = text.find(label);
  if (at == std::string::npos) return "";
  const auto end = text.find("\r\n", at);
  return text.substr(at + label.size(), end - at - label.size());
}

class LdCrossCheckTest : public test::PolymorphismTest {};

TEST_F(LdCrossCheckTest, LibsequenceValues) {
  const std::vector<test::PeerRow> table = test::ReadPeerValues();
  ASSERT_EQ(table.size(), 6u);
  for (const test::PeerRow& r : table) {
    const auto rows = test::ReadFastaRows(test::PeerFile(r.file));
    ASSERT_FALSE(rows.empty()) << r.file;
    test::OpenForRun(rows, 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    const std::string ld = Text();
    EXPECT_EQ(ValueAfter(ld, " Value of ZnS (Kelly 1997): "), Format(r.Number("ZnS"), "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(ld, " Value of Wall's B: "), Format(r.Number("WallB"), "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(ld, " Value of Wall's Q: "), Format(r.Number("WallQ"), "0.0000")) << r.file;

    test::OpenForRun(rows, 7);
    EstimateRecombinationR();
    ComputeMinimumRecombinationRm();
    const std::string rec = Text();
    EXPECT_EQ(ValueAfter(rec, "    Minimum number of recombination events, Rm: "), std::to_string(r.Whole("Rm"))) << r.file;
    const double shown = Val(ValueAfter(rec, "    Estimate of R, per gene: "));
    EXPECT_NEAR(shown, r.Number("HudsonC"), 0.1 * r.Number("HudsonC")) << r.file;
    EXPECT_EQ(ValueAfter(rec, "    Value of the function g(C,n): "), Format(kScriptTarget.at(r.file), "0.0000")) << r.file;
  }
}

// The summary and the regressions of three seeded alignments (crosscheck/make_alignments.py: 20 x 300
// linked biallelic sites, 50 x 2,000 with some three- and four-state sites, 100 x 1,000 sites drawn
// independently) against crosscheck/ld_reference.py, written from the definitions (its call and the
// Python version head crosscheck/ld_reference.tsv). The tables are declined; both tests are chosen.
struct Simulated {
  const char* file;
  int s, pairs;
  double zns, za, zz, wall_b, wall_q;
  int chi_significant, chi_bonferroni;
  double lines[8];  // intercept and slope of |D|, |D'|, |D'|*, r^2
};
const Simulated kScript[] = {
    {"sim20x300.fas", 274, 37401, 0.17090024018423386, 0.17367690826938503, 0.002776668085151174, 0.018315018315018316, 0.0364963503649635, 11416, 0,
     {0.06751683658588235, -0.006938185079681908, 0.7445834194263341, 0.14759971564377022, 0.35471977930564097, -0.0044536603436710065, 0.17173655976655236, -0.008359910064035712}},
    {"sim50x2000.fas", 1917, 1836486, 0.12025030667246481, 0.11889099153293235, -0.0013593151395324549, 0.0026096033402922755, 0.005216484089723527, 845590, 31175,
     {0.0550034524379263, -0.00022649563173929052, 0.6441182991027523, 0.0037268803143214978, 0.4200973251454978, 0.0010235242365004072, 0.12015270101999408, 0.000146449716357899}},
    {"sim100x1000.fas", 999, 498501, 0.010106546792847407, 0.01022346779022041, 0.00011692099737300315, 0.0, 0.0, 23977, 18,
     {0.012825539708281892, 0.00028321210428583835, 0.2769856222730234, -0.019184936740106746, 0.18399492483167806, -0.0005351713929683059, 0.010107905877785253, -4.071369805258931e-06}},
};

std::string RegressionLine(const char* label, double a, double b, int points) {
  return std::string(label) + Format(a, "0.0000") + (b >= 0 ? " + " + Format(b, "0.0000") : " - " + Format(-b, "0.0000")) +
         "X   (" + std::to_string(points) + " points)";
}

TEST_F(LdCrossCheckTest, IndependentScriptValues) {
  for (const Simulated& r : kScript) {
    const auto rows = test::ReadFastaRows(std::string(VELMO_TEST_DATA_DIR "/analyses/ld/crosscheck/") + r.file);
    ASSERT_FALSE(rows.empty()) << r.file;
    test::OpenForRun(rows, 4);
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    AnalysisOptionA = 3;
    host_.QueueAnswer(MsgResult::No);
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    ASSERT_EQ(PairwiseOutputMode, 2) << r.file;
    EXPECT_EQ(LdSitesAnalyzed, r.s) << r.file;
    EXPECT_EQ(PairwiseComparisonCount, r.pairs) << r.file;
    EXPECT_EQ(LdSignificantChiSquare, r.chi_significant) << r.file;
    EXPECT_EQ(LdSignificantChiSquareBonferroni, r.chi_bonferroni) << r.file;
    const std::string text = Text();
    EXPECT_EQ(ValueAfter(text, " Value of ZnS (Kelly 1997): "), Format(r.zns, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(text, " Value of Za (Tarsel et al. 2001): "), Format(r.za, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(text, " Value of ZZ (Tarsel et al. 2001): "), Format(r.zz, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(text, " Value of Wall's B: "), Format(r.wall_b, "0.0000")) << r.file;
    EXPECT_EQ(ValueAfter(text, " Value of Wall's Q: "), Format(r.wall_q, "0.0000")) << r.file;
    const std::string d_line = "  |D| values:  Y = " + ValueAfter(text, "  |D| values:  Y = ");
    EXPECT_EQ(d_line, RegressionLine("  |D| values:  Y = ", r.lines[0], r.lines[1], r.pairs)) << r.file;
    const std::string dp_line = "  |D'| values:  Y = " + ValueAfter(text, "  |D'| values:  Y = ");
    EXPECT_EQ(dp_line, RegressionLine("  |D'| values:  Y = ", r.lines[2], r.lines[3], r.pairs)) << r.file;
    const std::string partial = ValueAfter(text, "  |D'|* values:  Y = ");
    EXPECT_EQ(partial.substr(0, partial.find("   (")),
              RegressionLine("", r.lines[4], r.lines[5], 0).substr(0, RegressionLine("", r.lines[4], r.lines[5], 0).find("   (")))
        << r.file;
    const std::string r2_line = "  r^2 values:  Y = " + ValueAfter(text, "  r^2 values:  Y = ");
    EXPECT_EQ(r2_line, RegressionLine("  r^2 values:  Y = ", r.lines[6], r.lines[7], r.pairs)) << r.file;
  }
}

}  // namespace
}  // namespace velmo
