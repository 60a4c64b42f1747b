// The contiguous-fragment search: the cases worked by hand, the targets below 2, the 32-bit sizes,
// and the walk of start and end together against the search written plainly, start by start.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "data/analysed_sets.hpp"
#include "data/run_state.hpp"
#include "dormant/fragments.hpp"
#include "platform/recording_host.hpp"
#include "platform/state.hpp"
#include "shell/result_output.hpp"
#include "seqsets/seqsets_fixture.hpp"
#include "support/analysed_set_fixture.hpp"

namespace velmo {
namespace {

using Fragments = std::vector<std::pair<std::int32_t, std::int32_t>>;

// Flagged sites from rows of bases (every column a flagged site), positions 1, 2, ...
FlaggedSites FromRows(const std::vector<std::string>& rows) {
  FlaggedSites f;
  f.n = static_cast<std::int32_t>(rows.size());
  const std::size_t m = rows.empty() ? 0 : rows[0].size();
  for (std::size_t i = 0; i < m; ++i) f.positions.push_back(static_cast<std::int32_t>(i + 1));
  for (const std::string& row : rows)
    for (char c : row) f.codes.push_back(static_cast<std::uint8_t>(c == 'A' ? 0 : c == 'C' ? 1 : c == 'G' ? 2 : 3));
  return f;
}

// The search as the loop of the description reads, for small fixtures: every start extends its
// end one site at a time, counting the haplotypes afresh.
FragmentResult PlainSearch(const FlaggedSites& f, std::int32_t target) {
  FragmentResult r;
  const std::int32_t m = f.Count();
  for (std::int32_t start = 1; start <= m; ++start) {
    std::int32_t end = start - 1, h = 0, reached = 0;
    while (h <= target) {
      if (end < m) {
        ++end;
        h = CountHaplotypesInSiteWindow(f, start, end);
      } else {
        reached = 1;
        break;
      }
    }
    const std::int32_t length = end - start + reached, last = end - 1 + reached;
    if (length > r.greatest) {
      r.greatest = length;
      r.fragments.assign(1, {start, last});
    } else if (length == r.greatest) {
      r.fragments.emplace_back(start, last);
    }
  }
  return r;
}

TEST(FragmentSearchTest, CasesWorkedByHand) {
  // Splits of four sequences: a = 12|34, b = 13|24, c = 1|234.
  const std::vector<std::string> b_a_c_b = {"AAAA", "GAGG", "AGGA", "GGGG"};
  const struct {
    const char* what;
    std::vector<std::string> rows;
    std::int32_t target;
    std::int32_t greatest;
    Fragments fragments;
  } cases[] = {
      {"no flagged site", {"", "", ""}, 4, 0, {}},
      {"target at least n: first to last", b_a_c_b, 4, 4, {{1, 4}}},
      {"T = 2, two equal splits then another", {"AAA", "AAG", "GGA", "GGG"}, 2, 2, {{1, 2}}},
      {"overlapping fragments, earlier start first", b_a_c_b, 3, 2, {{2, 3}, {3, 4}}},
      {"target 1: nothing fits", b_a_c_b, 1, 0, {}},
      {"target 0: nothing fits", b_a_c_b, 0, 0, {}},
  };
  for (const auto& c : cases) {
    const FragmentResult r = FindMaxContiguousSegregatingSites(FromRows(c.rows), c.target);
    EXPECT_EQ(r.greatest, c.greatest) << c.what;
    EXPECT_EQ(r.fragments, c.fragments) << c.what;
  }
}

TEST(FragmentSearchTest, WalkingStartAndEndTogetherMatchesThePlainSearch) {
  std::mt19937 gen(7);
  for (int trial = 0; trial < 60; ++trial) {
    const int n = 2 + trial % 9, m = 1 + trial % 37;
    std::vector<std::string> rows(static_cast<std::size_t>(n), std::string(static_cast<std::size_t>(m), 'A'));
    for (int s = 0; s < m; ++s) {
      const char other = "CGT"[gen() % 3];
      for (int q = 0; q < n; ++q)
        if (gen() % 3 == 0) rows[static_cast<std::size_t>(q)][static_cast<std::size_t>(s)] = other;
    }
    const FlaggedSites f = FromRows(rows);
    for (std::int32_t target : {2, 3, 4, 6}) {
      const FragmentResult fast = FindMaxContiguousSegregatingSites(f, target), plain = PlainSearch(f, target);
      EXPECT_EQ(fast.greatest, plain.greatest) << trial << " " << target;
      EXPECT_EQ(fast.fragments, plain.fragments) << trial << " " << target;
    }
  }
}

// More than 32767 flagged sites, a fragment longer than 32767 and a target of 32767 or more.
TEST(FragmentSearchTest, SizesBeyondSixteenBits) {
  const std::int32_t m = 40000;
  std::vector<std::string> rows(6, std::string(static_cast<std::size_t>(m), 'A'));
  for (std::int32_t s = 0; s < m; ++s) rows[static_cast<std::size_t>(1 + s % 5)][static_cast<std::size_t>(s)] = 'G';
  const FlaggedSites f = FromRows(rows);
  const FragmentResult whole = FindMaxContiguousSegregatingSites(f, 40000);
  EXPECT_EQ(whole.greatest, m);
  EXPECT_EQ(whole.fragments, (Fragments{{1, m}}));
  // Sequence 2 + (s mod 5) alone differs at site s: any four sites in a row give 5 haplotypes, three give 4.
  const FragmentResult four = FindMaxContiguousSegregatingSites(f, 4);
  EXPECT_EQ(four.greatest, 3);
  EXPECT_EQ(four.fragments.size(), static_cast<std::size_t>(m - 2));
  EXPECT_EQ(four.fragments.back(), (std::pair<std::int32_t, std::int32_t>{m - 2, m}));
}

class FragmentReportTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
  RecordingHost host_;
};

// Sites of classes 3, 4 and 5 between flagged sites do not break a fragment; the report gives
// alignment site numbers.
TEST_F(FragmentReportTest, OtherClassesDoNotBreakAFragment) {
  //                 site: 1234567
  test::LoadSet1({"AAAAAAA", "GAGGC-G", "AGCGGAA", "GGGGTAG"}, {2, 2, 3, 1, 4, 5, 2});
  RegionStart = 1;
  RegionEnd = 7;
  std::int32_t target = 3;
  ReportContiguousSegregatingFragments(target);
  const std::string text = result_output().Text();
  const std::string tail = "\r\n Total number of varible sites analyzed: 4\r\n"
                           " Sites with alignment gaps or missing data were ignored\r\n\r\n"
                           " Maximum Number of Contiguous Segregating Sites Defining 3 haplotypes\r\n"
                           " Maximum Number of Contiguous Segregating Sites: 2\r\n"
                           " Number of fragments: 2\r\n"
                           "   Fragment 1  From site: 2  to: 4\r\n"
                           "   Fragment 2  From site: 4  to: 7\r\n";
  ASSERT_GE(text.size(), tail.size());
  EXPECT_EQ(text.substr(text.size() - tail.size()), tail);
  EXPECT_EQ(AnalysisFailed, 0);
}

// tests/data/dormant/fragments.fas against the brute force of every window of flagged sites
// (tests/data/dormant/crosscheck/fragments_bruteforce.py FASTA T, Python 3.11, run by hand).
TEST_F(FragmentReportTest, FixtureAgreesWithTheBruteForce) {
  test::OpenAlignment({"AAAAAAAAAAAAAAAAAAAAAAAA", "CAACAATAACAATGACAAAGTCAA", "AGTGTGTATGT-TGAGA-TAAGA-",
                       "AAAATAAGAATAAATATATAAATA", "AATATGTAAATATAAAAATATAAA", "AAAAAATAAATAAGTATAAGAATA"});
  ExtractSequenceSetForAnalysis(0);
  RegionStart = 1;
  RegionEnd = 24;
  const FlaggedSites f = BuildSegregatingSiteCodeMatrix();
  ASSERT_EQ(f.Count(), 17);
  const struct {
    std::int32_t target, greatest, first, last;  // alignment sites of the only fragment
  } cases[] = {{3, 3, 3, 6}, {4, 5, 3, 8}, {6, 17, 1, 23}};
  for (const auto& c : cases) {
    const FragmentResult r = FindMaxContiguousSegregatingSites(f, c.target);
    EXPECT_EQ(r.greatest, c.greatest) << c.target;
    ASSERT_EQ(r.fragments.size(), 1u) << c.target;
    EXPECT_EQ(f.positions[static_cast<std::size_t>(r.fragments[0].first - 1)], c.first) << c.target;
    EXPECT_EQ(f.positions[static_cast<std::size_t>(r.fragments[0].second - 1)], c.last) << c.target;
  }
}

}  // namespace
}  // namespace velmo
