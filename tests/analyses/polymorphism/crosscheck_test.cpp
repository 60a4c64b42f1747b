// The printed statistics against an independent library. libsequence 1.9 computed the values
// of tests/data/peer/libsequence-values.tsv for the six gap-free alignments beside it (its README:
// coalescent samples of 15 x 400 and 40 x 800 sites, every segregating site with two variants):
// polymorphic sites S, total mutations Eta, k (ThetaPi), Watterson's theta per sequence, Tajima's
// D, haplotype diversity Hd and the number of haplotypes K. libsequence's Hd is
// n/(n - 1) (1 - sum p^2), as here.
#include "analyses/polymorphism/summary.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "analyses/polymorphism/theta_variances.hpp"
#include "platform/format.hpp"
#include "polymorphism_fixture.hpp"
#include "support/fasta_rows.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

using test::Lines;

bool HasLine(const std::vector<std::string>& lines, const std::string& want) {
  for (const auto& l : lines)
    if (l == want) return true;
  return false;
}

class CrossCheckTest : public test::PolymorphismTest {};

TEST_F(CrossCheckTest, LibsequenceValues) {
  const std::vector<test::PeerRow> peers = test::ReadPeerValues();
  ASSERT_EQ(peers.size(), 6u);
  for (const test::PeerRow& peer : peers) {
    const std::string& file = peer.file;
    const auto rows = test::ReadFastaRows(test::PeerFile(file));
    ASSERT_FALSE(rows.empty()) << file;
    const struct {
      int s, eta;
      double k, theta_w, d, hd;
      int haplotypes;
    } r{peer.Whole("S"), peer.Whole("Eta"), peer.Number("k"), peer.Number("thetaW"), peer.Number("D"),
        peer.Number("Hd"), peer.Whole("K")};
    test::OpenForRun(rows, 2);
    WritePolymorphismSummary();
    WriteThetaAndKVariances(false);
    auto lines = Lines(Text());
    EXPECT_TRUE(HasLine(lines, " Number of polymorphic (segregating) sites, S: " + std::to_string(r.s))) << file;
    EXPECT_TRUE(HasLine(lines, " Total number of mutations, Eta: " + std::to_string(r.eta))) << file;
    EXPECT_TRUE(HasLine(lines, " Number of Haplotypes, h: " + std::to_string(r.haplotypes))) << file;
    EXPECT_TRUE(HasLine(lines, " Haplotype (gene) diversity, Hd: " + Format(r.hd, "0.000"))) << file;
    EXPECT_TRUE(HasLine(lines, " Average number of nucleotide differences, k: " + Format(r.k, "0.000"))) << file;
    EXPECT_TRUE(HasLine(lines, " Theta (per sequence) from S, Theta-W: " + Format(r.theta_w, "0.000"))) << file;

    AnalysisCode = 5;
    WritePolymorphismSummary();
    InitTajimaDCriticalTable();
    WriteTajimaTest(false);
    lines = Lines(Text());
    EXPECT_TRUE(HasLine(lines, " Average number of nucleotide differences, k: " + Format(r.k, "0.00000"))) << file;
    EXPECT_TRUE(HasLine(lines, " Theta (per sequence) from S, Theta-W: " + Format(r.theta_w, "0.00000"))) << file;
    bool d_found = false;
    for (const auto& l : lines)
      if (l.rfind(" Tajima's D: " + Format(r.d, "0.00000") + "     Statistical significance: ", 0) == 0) d_found = true;
    EXPECT_TRUE(d_found) << file;
  }
  EXPECT_TRUE(host_.Messages().empty());
}

// Three simulated gap-free alignments (tests/data/analyses/polymorphism/crosscheck, written by its
// make_alignments.py with a fixed seed) and the values of two Debian programs, as their scripts
// there print them (bpp_values.txt, dendropy_values.txt):
// - Bio++ (libbpp-popgen-dev 2.4.1), bpp_values.cpp: SequenceStatistics::numberOfPolymorphicSites,
//   totalNumberOfMutations, tajima83 (k), watterson75, dvk (h), dvh, tajimaDss (D from S) and
//   tajimaDtnm (D from Eta). Its dvh is 1 - sum p^2, without the factor n / (n - 1) of Hd.
// - DendroPy (python3-dendropy 4.5.2, Debian's python3), dendropy_values.py:
//   popgenstat.num_segregating_sites, average_number_of_pairwise_differences,
//   nucleotide_diversity, wattersons_theta, tajimas_d.
struct Simulated {
  const char* file;
  int n, sites;
  // Bio++
  int s, eta;
  double k, theta_w;
  int h;
  double dvh, d_from_s, d_from_eta;
  // DendroPy
  int dendropy_s;
  double dendropy_k, dendropy_pi, dendropy_theta_w, dendropy_d;
};

const Simulated kSimulated[] = {
    {"sim_10x500.fas", 10, 500, 23, 23, 9.9333333333, 8.1301725347, 10, 0.9000000000, 1.0511690166, 1.0511690166,
     23, 9.9333333333, 0.0198666667, 8.1301725347, 1.0511690166},
    {"sim_200x5000.fas", 200, 5000, 152, 152, 49.5226130653, 25.8810146486, 200, 0.9950000000, 2.8699863626,
     2.8699863626, 152, 49.5226130653, 0.0099045226, 25.8810146486, 2.8699863626},
    {"sim_50x2000.fas", 50, 2000, 101, 153, 38.5885714286, 22.5486425317, 50, 0.9800000000, 2.5294210476,
     0.4660162863, 101, 38.5885714286, 0.0192942857, 22.5486425317, 2.5294210476},
};

TEST_F(CrossCheckTest, BioPlusPlusAndDendroPyValues) {
  for (const Simulated& r : kSimulated) {
    const auto rows = test::ReadFastaRows(std::string(VELMO_TEST_DATA_DIR "/analyses/polymorphism/crosscheck/") + r.file);
    ASSERT_EQ(static_cast<int>(rows.size()), r.n) << r.file;
    test::OpenForRun(rows, 2);
    WritePolymorphismSummary();
    WriteThetaAndKVariances(false);
    auto lines = Lines(Text());
    ASSERT_EQ(r.s, r.dendropy_s);
    EXPECT_TRUE(HasLine(lines, " Number of polymorphic (segregating) sites, S: " + std::to_string(r.s))) << r.file;
    EXPECT_TRUE(HasLine(lines, " Total number of mutations, Eta: " + std::to_string(r.eta))) << r.file;
    EXPECT_TRUE(HasLine(lines, " Number of Haplotypes, h: " + std::to_string(r.h))) << r.file;
    const double hd = r.dvh * r.n / (r.n - 1);
    EXPECT_TRUE(HasLine(lines, " Haplotype (gene) diversity, Hd: " + Format(hd, r.h >= 100 ? "0.0000" : "0.000")))
        << r.file;
    EXPECT_TRUE(HasLine(lines, " Nucleotide diversity, Pi: " + Format(r.dendropy_pi, "0.00000"))) << r.file;
    EXPECT_TRUE(HasLine(lines, " Average number of nucleotide differences, k: " + Format(r.k, "0.000"))) << r.file;
    EXPECT_TRUE(HasLine(lines, " Average number of nucleotide differences, k: " + Format(r.dendropy_k, "0.000")));
    EXPECT_TRUE(HasLine(lines, " Theta (per sequence) from S, Theta-W: " + Format(r.theta_w, "0.000"))) << r.file;
    EXPECT_TRUE(HasLine(lines, " Theta (per sequence) from S, Theta-W: " + Format(r.dendropy_theta_w, "0.000")));

    // Tajima's D from S ("Segregating sites") and from Eta ("The total number of mutations").
    for (const bool mutations : {false, true}) {
      AnalysisCode = 5;
      WritePolymorphismSummary();
      InitTajimaDCriticalTable();
      WriteTajimaTest(mutations);
      lines = Lines(Text());
      const double d = mutations ? r.d_from_eta : r.d_from_s;
      bool found = false;
      for (const auto& l : lines)
        if (l.rfind(" Tajima's D: " + Format(d, "0.00000") + "     Statistical significance: ", 0) == 0) found = true;
      EXPECT_TRUE(found) << r.file << (mutations ? " from Eta" : " from S");
      if (!mutations) {
        EXPECT_EQ(Format(r.dendropy_d, "0.00000"), Format(d, "0.00000"));
      }
    }
  }
}

}  // namespace
}  // namespace velmo
