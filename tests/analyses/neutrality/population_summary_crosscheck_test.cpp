// This reports against the values the DNA polymorphism cross-check recorded for its three
// simulated gap-free alignments (tests/data/analyses/polymorphism/crosscheck: bpp_values.txt from
// Bio++ libbpp-popgen-dev 2.4.1 through bpp_values.cpp, dendropy_values.txt from python3-dendropy
// 4.5.2 through dendropy_values.py; the columns are named in the polymorphism cross-check test):
// the Polymorphic Sites variable sites and mutations (numberOfPolymorphicSites,
// totalNumberOfMutations), the overview's S, Eta, k and Tajima's D (tajima83, tajimaDss,
// tajimaDtnm), the mean of the mismatch distribution (average_number_of_pairwise_differences) and
// both Pi of the pairwise deletion (nucleotide_diversity).
#include "analyses/neutrality/population_summary.hpp"
#include "analyses/polymorphism/pairwise_deletion.hpp"
#include "analyses/polymorphism/polymorphic_sites.hpp"
#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "analyses/polymorphism/size_changes.hpp"
#include "data/mismatch_counts.hpp"
#include "platform/format.hpp"
#include "shell/run_helpers.hpp"
#include "support/fasta_rows.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

struct Recorded {
  const char* file;
  int s, eta;
  double k, d_from_s, d_from_eta, dendropy_pi;
};
const Recorded kRecorded[] = {
    {"sim_10x500.fas", 23, 23, 9.9333333333, 1.0511690166, 1.0511690166, 0.0198666667},
    {"sim_200x5000.fas", 152, 152, 49.5226130653, 2.8699863626, 2.8699863626, 0.0099045226},
    {"sim_50x2000.fas", 101, 153, 38.5885714286, 2.5294210476, 0.4660162863, 0.0192942857},
};

class OverviewCrossCheckTest : public test::PolymorphismTest {
 protected:
  static bool Has(const std::string& text) { return result_output().Text().find(text) != std::string::npos; }
};

TEST_F(OverviewCrossCheckTest, RecordedPeerValues) {
  for (const Recorded& r : kRecorded) {
    const auto rows =
        test::ReadFastaRows(std::string(VELMO_TEST_DATA_DIR "/analyses/polymorphism/crosscheck/") + r.file);
    test::OpenForRun(rows, 1);
    WritePolymorphicSitesReport();
    EXPECT_TRUE(Has("   Variable (polymorphic) sites: " + std::to_string(r.s) +
                    "   (Total number of mutations: " + std::to_string(r.eta) + ")"))
        << r.file;

    AnalysisCode = 24;
    AnalysisSampleSize = Set1SequenceCount;
    for (const std::int16_t segregating : {1, 0}) {
      UseSegregatingSites = segregating;
      WriteIntraspecificOverview();
      ASSERT_EQ(AnalysisFailed, 0) << r.file;
      EXPECT_TRUE(Has(" Number of variable sites, S: " + std::to_string(r.s) + "\r\n")) << r.file;
      EXPECT_TRUE(Has(" Total number of mutations, Eta: " + std::to_string(r.eta) + "\r\n")) << r.file;
      EXPECT_TRUE(Has(" Average number of nucleotide differences, k: " + Format(r.k, "0.00000"))) << r.file;
      EXPECT_TRUE(Has(" Tajima's D: " + Format(segregating ? r.d_from_s : r.d_from_eta, "0.00000") + "\r\n"))
          << r.file << " " << segregating;
    }

    // The mean of the observed mismatch distribution is k.
    AnalysisCode = 15;
    Form9Choice.CodingAndNoncoding = 0;
    ReportMismatchDistribution();
    ASSERT_EQ(AnalysisFailed, 0) << r.file;
    double pairs = 0, total = 0;
    for (long d = 0; d <= MismatchCounts.Upper(); ++d) {
      pairs += MismatchCounts[d];
      total += static_cast<double>(d) * MismatchCounts[d];
    }
    EXPECT_NEAR(total / pairs, r.k, 1e-9) << r.file;

    AnalysisCode = 2;
    ASSERT_TRUE(ComputePiPairwiseDeletion());
    ComputePiAtIndividualSites();
    const std::string pi = "   Nucleotide diversity, Pi: " + Format(r.dendropy_pi, "0.00000");
    const std::string t = result_output().Text();
    EXPECT_NE(t.find(pi), std::string::npos) << r.file;
    EXPECT_NE(t.find(pi), t.rfind(pi)) << r.file;  // both parts
  }
}

// libsequence 1.9 (tests/data/peer/libsequence-values.tsv, its README): S, Eta, k, thetaW, D,
// FuLiDstar, FuLiFstar, K and Hd of the six gap-free alignments, to the printed decimals.
TEST_F(OverviewCrossCheckTest, LibsequenceValues) {
  const std::vector<test::PeerRow> peers = test::ReadPeerValues();
  ASSERT_EQ(peers.size(), 6u);
  for (const test::PeerRow& p : peers) {
    test::OpenForRun(test::ReadFastaRows(test::PeerFile(p.file)), 24);
    AnalysisSampleSize = Set1SequenceCount;
    UseSegregatingSites = 1;
    WriteIntraspecificOverview();
    ASSERT_EQ(AnalysisFailed, 0) << p.file;
    const std::string lines[] = {
        " Number of variable sites, S: " + std::to_string(p.Whole("S")) + "\r\n",
        " Total number of mutations, Eta: " + std::to_string(p.Whole("Eta")) + "\r\n",
        " Number of Haplotypes, h: " + std::to_string(p.Whole("K")) + "\r\n",
        " Haplotype (gene) diversity, Hd: " + Format(p.Number("Hd"), "0.000") + "\r\n",
        " Average number of nucleotide differences, k: " + Format(p.Number("k"), "0.00000") + "\r\n",
        " Theta (per sequence) from S, Theta-W: " + Format(p.Number("thetaW"), "0.00000") + "\r\n",
        " Tajima's D: " + Format(p.Number("D"), "0.00000") + "\r\n",
        " Fu and Li's D* test statistic: " + Format(p.Number("FuLiDstar"), "0.00000") + "\r\n",
        " Fu and Li's F* test statistic: " + Format(p.Number("FuLiFstar"), "0.00000") + "\r\n",
    };
    for (const std::string& line : lines) EXPECT_TRUE(Has(line)) << p.file << ": " << line;
  }
}

}  // namespace
}  // namespace velmo
