// The replicate statistics on the segregating sites of the six alignments of tests/data/peer
// against the values libsequence 1.9 computed for them (libsequence-values.tsv; two variants per
// site). A site becomes a column with 1 where a sequence carries the first sequence's base; every
// statistic compared here ignores that polarity. Double statistics agree to 1e-9 relative, the
// single-precision ones (ZnS, B, Q, Rm) to 1e-5.
//
// Wall's Q: libsequence divides the congruent pairs plus the partitions by S, where here the runs
// of congruent adjacent pairs take the place of the partitions; with these data the two agree.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "coalescent/coalescent_state.hpp"
#include "coalescent/genealogy.hpp"
#include "coalescent/replicate_statistics.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "support/fasta_rows.hpp"
#include "support/peer_values.hpp"

namespace velmo {
namespace {

void ExpectRelative(double got, double want, double tolerance, const std::string& what) {
  EXPECT_NEAR(got, want, tolerance * std::max(1.0, std::fabs(want))) << what;
}

TEST(CoalescentPeerCrossCheck, LibsequenceValues) {
  ResetProgramState();
  RecordingHost host;
  const std::vector<test::PeerRow> rows = test::ReadPeerValues();
  ASSERT_EQ(rows.size(), 6U);
  for (const test::PeerRow& row : rows) {
    const std::vector<std::string> seqs = test::ReadFastaRows(test::PeerFile(row.file));
    const auto n = static_cast<std::int32_t>(seqs.size());
    std::vector<std::size_t> sites;
    for (std::size_t j = 0; j < seqs[0].size(); ++j) {
      for (const std::string& s : seqs) {
        if (s[j] != seqs[0][j]) {
          sites.push_back(j);
          break;
        }
      }
    }
    const auto s = static_cast<std::int32_t>(sites.size());
    CoalSampleSize = n;
    CoalPairCount = n * (n - 1) / 2.0;
    CoalReplicateS = s;
    CoalRecombinationMode = kCoalIntermediate;
    CoalSampleMatrix.Reset(s, n);
    for (std::int32_t c = 1; c <= s; ++c) {
      for (std::int32_t i = 0; i < n; ++i) CoalSampleMatrix.At(c, i) = seqs[i][sites[c - 1]] == seqs[0][sites[c - 1]] ? 1 : 0;
    }
    ComputeMatrixPairwiseDifferences(s);
    const std::string& f = row.file;
    EXPECT_EQ(s, row.Whole("S")) << f;
    const double k = CoalReplicatePi;
    ExpectRelative(k, row.Number("k"), 1e-9, f + " k");
    double e1 = 0, e2 = 0, ud = 0, vd = 0, uf = 0, vf = 0;
    const double a1 = ComputeTajimaDConstants(n, e1, e2);
    ExpectRelative(ComputeSimulatedTajimaD(k, s, a1, e1, e2), row.Number("D"), 1e-9, f + " D");
    (void)ComputeFuLiStarConstants(n, ud, vd, uf, vf);
    ExpectRelative(ComputeSimulatedFuLiDStar(n, s, a1, ud, vd), row.Number("FuLiDstar"), 1e-9, f + " D*");
    ExpectRelative(ComputeSimulatedFuLiFStar(n, k, s, uf, vf), row.Number("FuLiFstar"), 1e-9, f + " F*");
    std::int32_t h = 0;
    ExpectRelative(HaplotypeDiversityFromLabels(MatrixHaplotypeLabels(s), h), row.Number("Hd"), 1e-9, f + " Hd");
    EXPECT_EQ(h, row.Whole("K")) << f;
    for (const auto& [code, column] : {std::pair{kCoalRm, "Rm"}, std::pair{kCoalWallB, "WallB"},
                                       std::pair{kCoalWallQ, "WallQ"}, std::pair{kCoalZnS, "ZnS"}}) {
      CoalStatisticCode = code;
      ExpectRelative(ComputeReplicateLinkageStatistic(), row.Number(column), 1e-5, f + " " + column);
    }
  }
  EXPECT_TRUE(host.Messages().empty());
  ResetProgramState();
}

}  // namespace
}  // namespace velmo
