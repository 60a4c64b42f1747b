// Recombination: Hudson's g function and its grid search, the R block, the distance, the
// intervals of Rm from the incompatible pairs, the Rm report and its memory fallbacks.
#include "analyses/ld/recombination.hpp"

#include <algorithm>
#include <new>
#include <random>

#include "analyses/polymorphism/polymorphism_fixture.hpp"
#include "platform/format.hpp"

namespace velmo {
namespace {

using test::Lines;
using test::OpenForRun;

// Turns site columns into sequence rows: character q of a column goes to row q, so "AC", "GG",
// "TA" become the rows "AGT" and "CGA". The first column fixes the number of rows, so the list
// must not be empty (at(0) throws) and no later column may be longer than the first.
std::vector<std::string> FromColumns(const std::vector<std::string>& columns) {
  std::vector<std::string> rows(columns.at(0).size());
  for (const std::string& c : columns)
    for (std::size_t q = 0; q < c.size(); ++q) rows[q] += c[q];
  return rows;
}

// Each search restarts one character after the last hit, so overlapping matches count too. An
// empty result leaves n at 0.
std::size_t Count(const std::string& text, const std::string& what) {
  std::size_t n = 0;
  for (auto at = text.find(what); at != std::string::npos; at = text.find(what, at + 1)) ++n;
  return n;
}

// Fixture that feeds the estimators with data written site by site. The expectations then read the
// report text, the host's messages and the globals that a run leaves behind.
class RecombinationTest : public test::PolymorphismTest {
 protected:
  // Runs both steps in their working order on a fresh data set.
  void RunOn(const std::vector<std::string>& columns) {
    OpenForRun(FromColumns(columns), 7);
    EstimateRecombinationR();
    // Rm is appended only after an R step that did not fail. Data without polymorphism set
    // AnalysisFailed to 1 and stop here, so the report then has no Rm block.
    if (AnalysisFailed == 0) ComputeMinimumRecombinationRm();
  }
  // The Rm block only.
  static std::string RmBlock() {
    const std::string text = Text();
    // The block reaches from its heading to the end of the report, so comparing it whole also
    // catches text added after it. Without the heading, find gives npos and substr throws, which
    // fails the test.
    return text.substr(text.find("\r\n\r\n Minimum number of recombination events"));
  }
};

TEST_F(RecombinationTest, HudsonG) {
  // The values fall as the first argument grows, from 0.76 at 0.001 to 0.09 at 10000 for ten
  // sequences. The grid search depends on this decline, as it looks for the first point where g
  // drops below the target.
  EXPECT_EQ(Format(HudsonG(0.001, 10), "0.000000"), "0.763854");
  EXPECT_EQ(Format(HudsonG(1, 10), "0.000000"), "0.652010");
  EXPECT_EQ(Format(HudsonG(10000, 10), "0.000000"), "0.091451");
  EXPECT_EQ(Format(HudsonG(10000.999, 2), "0.000000"), "0.250454");
}

TEST_F(RecombinationTest, GridSearch) {
  // The solver takes its sample size from this global, so it must equal the 10 passed to HudsonG
  // below for the targets to lie on the same curve.
  Set1SequenceCount = 10;
  EXPECT_EQ(*SolveGFunctionForC(0.9), 0.001);  // above g(0.001, n)
  // g is still about 0.09 at 10000 for ten sequences, so a target of 0 is not reached and the
  // search runs out at its last point, 10000.999 but for rounding. A negative target ends at the
  // same point.
  const double last = *SolveGFunctionForC(0);
  EXPECT_GT(last, 10000.998);
  EXPECT_LT(last, 10001.0);
  EXPECT_EQ(*SolveGFunctionForC(-1), *SolveGFunctionForC(0));
  // The ninth point carries the rounding excess of nine steps and already counts in the second band.
  double c = 0;
  // The sum has to be built by repeated addition. The literal 0.009 would still pass the test x <=
  // 0.009 and take another step of 0.001, while the accumulated value is just above it and moves
  // on by 0.01.
  for (int i = 0; i < 9; ++i) c += 0.001;
  EXPECT_EQ(c, 0.009000000000000001);
  // A target a hair above g(c) is the smallest case that must stop at c: g(c) is below it, while g
  // at the point before is still above.
  EXPECT_EQ(*SolveGFunctionForC(HudsonG(c, 10) + 1e-12), c);
  // A target equal to g at a grid point does not stop there.
  EXPECT_EQ(*SolveGFunctionForC(HudsonG(c, 10)), c + 0.01);
  // 8 points of 0.001, 10 of 0.01 from the ninth, 999 of 0.1, 9901 of 1.
  int points = 0;
  // Walks the grid again without g. Counted by steps rather than by points in a band, it is 9 of
  // 0.001 up to 0.009, 9 of 0.01 up to 0.099, 999 of 0.1 up to 99.999 and 9901 of 1 up to
  // 10000.999, again 10918.
  for (double x = 0;;) {
    x += x <= 0.009 ? 0.001 : x <= 0.09 ? 0.01 : x <= 99.9 ? 0.1 : 1;
    ++points;
    // The limit is tested after the step, so the grid includes one point beyond 10000. That point
    // is what marks an estimate as too large to print.
    if (x > 10000) break;
  }
  EXPECT_EQ(points, 10918);
}

TEST_F(RecombinationTest, PrintingBands) {
  // The grid points carry a remainder from the finer bands, such as 0.019 or 99.999. Printing with
  // the decimals of the band's own step hides it: 0.019 shows as 0.02 and 99.999 as 100. The
  // accumulated 0.009 already belongs to the second band and shows as 0.01.
  const struct {
    double r;
    const char* shown;
  } cases[] = {{0.001, "0.001"}, {0.008, "0.008"}, {0.009000000000000001, "0.01"}, {0.019, "0.02"},
               {0.089, "0.09"},  {0.099, "0.1"},   {99.899, "99.9"},             {99.999, "100"},
               {9999.999, "10000"}};
  for (const auto& c : cases) EXPECT_EQ(FormatRPerGeneLine(c.r), std::string("    Estimate of R, per gene: ") + c.shown);
  // The last grid point means that no solution was found within the range, so it is shown as a
  // bound and not as a number. The point before it, 9999.999, still prints as 10000.
  EXPECT_EQ(FormatRPerGeneLine(10000.999), "    Estimate of R, per gene:   Greater than 10000");
}

TEST_F(RecombinationTest, DistanceRemovesGappedShares) {
  std::vector<std::string> columns(9, "ACGT");
  // Index 4 is site 5, as sites are numbered from 1. One gap among four sequences takes 0.25 off
  // the distance 9 - 1 = 8, which leaves 7.75.
  columns[4] = "-CGT";  // a quarter of the sequences
  OpenForRun(FromColumns(columns), 7);
  EXPECT_EQ(CountSitesBetweenExcludingGaps(1, 9), 7.75f);
  columns = {"----", "----"};
  OpenForRun(FromColumns(columns), 7);
  // Two sites with gaps in every sequence take off 2 from a distance of 1, and the result is held
  // at 0 instead of -1.
  EXPECT_EQ(CountSitesBetweenExcludingGaps(1, 2), 0.0f);  // 1 - 2, never below 0
}

TEST_F(RecombinationTest, OnePolymorphicSiteOrTwoSequencesGiveNoEstimate) {
  // The first set has six sequences and one polymorphic site, the second has two sequences and
  // three polymorphic sites. Both must end in the same open bound.
  for (const auto& columns : std::vector<std::vector<std::string>>{{"AAAAAG", "CCCCCC", "GGGGGG"},
                                                                  {"AC", "GG", "TA", "CC", "AT"}}) {
    RunOn(columns);
    const std::string text = Text();
    EXPECT_NE(text.find("    Estimate of R, per gene:   Greater than 10000\r\n    Average nucleotide distance"),
              std::string::npos)
        << text;
    // The line on adjacent sites is left out along with the estimate, so the distance line has to
    // follow the bound directly, as the search above requires.
    EXPECT_EQ(text.find("between adjacent sites"), std::string::npos);
  }
}

TEST_F(RecombinationTest, NoPolymorphismIsAnInformationAndNoText) {
  // The third column holds a gap but only one nucleotide, so a gap by itself does not make a site
  // polymorphic.
  RunOn({"AAAA", "CCCC", "-CCC"});
  EXPECT_EQ(AnalysisFailed, 1);
  EXPECT_EQ(Text(), "");
  ASSERT_EQ(host_.Messages().size(), 1u);
  EXPECT_EQ(host_.Messages()[0].icon, MsgIcon::Information);
  const std::string text = host_.Messages()[0].text;
  // The comparison starts at the first double carriage return, which leaves the heading of the
  // message open but fixes the rest to its last character.
  EXPECT_EQ(text.substr(text.find("\r\r")), "\r\rNo polymorphisms in the data.\rCan't estimate 4Nc and Rm parameters");
}

// The Rm intervals from incompatible pair lists, and against a plain transcription of the two
// passes on random lists.
std::vector<std::pair<std::int32_t, std::int32_t>> PlainIntervals(std::vector<std::pair<std::int32_t, std::int32_t>> p) {
  // Reference version that keeps to the two passes literally. The first drops every interval that
  // contains another one, the second drops intervals that overlap one kept before them. The input
  // order decides which of two overlapping intervals stays.
  const std::size_t n = p.size();
  std::vector<char> mark(n, 0);
  // Written as i + 1 < n because n - 1 would wrap around for an empty list.
  for (std::size_t i = 0; i + 1 < n; ++i) {
    if (mark[i]) continue;
    for (std::size_t j = i + 1; j < n && !mark[i]; ++j) {
      // Bounds may be equal here, so of two identical pairs the later one is marked. For (12,45),
      // (12,60), (30,60) the first pair lies inside the second, which is marked, and (12,45) and
      // (30,60) go on to the next pass.
      if (p[i].first >= p[j].first && p[i].second <= p[j].second)
        mark[j] = 1;
      else if (p[j].first >= p[i].first && p[j].second <= p[i].second)
        mark[i] = 1;
    }
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> m;
  for (std::size_t i = 0; i < n; ++i)
    if (!mark[i]) m.push_back(p[i]);
  // Marks of the second pass index the shortened list m, so they need a vector of their own.
  std::vector<char> second(m.size(), 0);
  for (std::size_t i = 0; i + 1 < m.size(); ++i) {
    if (second[i]) continue;
    for (std::size_t j = i + 1; j < m.size(); ++j) {
      // An interval that is already out must not remove others, or too few would be left.
      if (second[j]) continue;
      // Strict comparisons let intervals meet at a site: (3,8) and (8,20) both stay, while (12,45)
      // removes (30,60) because 12 < 30 < 45.
      if (m[i].first < m[j].first && m[j].first < m[i].second) {
        second[j] = 1;
      } else if (m[j].first < m[i].first && m[i].first < m[j].second) {
        // Reached only when a later interval starts further left, which a list sorted by first
        // site does not contain. Interval i is then out, so the loop ends before it can remove any
        // more.
        second[i] = 1;
        break;
      }
    }
  }
  std::vector<std::pair<std::int32_t, std::int32_t>> kept;
  for (std::size_t i = 0; i < m.size(); ++i)
    if (!second[i]) kept.push_back(m[i]);
  return kept;
}

TEST_F(RecombinationTest, IntervalsFromThePairList) {
  using L = std::vector<std::pair<std::int32_t, std::int32_t>>;
  const struct {
    L pairs, intervals;
  } cases[] = {
      {{{12, 45}, {12, 60}, {30, 60}}, {{12, 45}}},
      {{{3, 8}, {8, 20}}, {{3, 8}, {8, 20}}},
      {{{3, 10}, {5, 20}}, {{3, 10}}},
      {{}, {}},
  };
  for (const auto& c : cases) EXPECT_EQ(RecombinationIntervals(c.pairs), c.intervals);
  // The fixed seed gives the same 300 lists on each run, so a round number in a failure is enough
  // to find the list again.
  std::mt19937 random(17);
  for (int round = 0; round < 300; ++round) {
    L pairs;
    // Between 2 and 31 sites, with about a quarter of all pairs taken. The nested loops emit them
    // sorted by first and then second site.
    const int sites = 2 + static_cast<int>(random() % 30);
    for (int i = 1; i < sites; ++i)
      for (int j = i + 1; j <= sites; ++j)
        if (random() % 4 == 0) pairs.emplace_back(i, j);
    EXPECT_EQ(RecombinationIntervals(pairs), PlainIntervals(pairs)) << round;
  }
}

// Sites of four sequences with the patterns 0011 and 0101 (against sequence 1) are incompatible
// with each other; singletons never are, but they count in the comparisons.
std::vector<std::string> Patterns(int first, int second, int singletons = 0) {
  // AAGG with CTCT gives the combinations AC, AT, GC and GT, all four. GGGT differs in one
  // sequence only and can give at most three with another site. The number of incompatible pairs
  // is therefore first times second.
  std::vector<std::string> c;
  for (int i = 0; i < first; ++i) c.push_back("AAGG");
  for (int i = 0; i < second; ++i) c.push_back("CTCT");
  for (int i = 0; i < singletons; ++i) c.push_back("GGGT");
  return c;
}

TEST_F(RecombinationTest, RmReportLayout) {
  // Sites 1-2 have one pattern, 3-5 the other and 6 is the singleton: 6 * 5 / 2 = 15 comparisons
  // and 2 * 3 = 6 pairs. All six pairs contain (2,3), so one interval remains. The list wraps
  // after five pairs.
  RunOn(Patterns(2, 3, 1));  // 6 pairs: (1,3) (1,4) (1,5) (2,3) (2,4) / (2,5)
  EXPECT_EQ(RmBlock(),
            "\r\n\r\n Minimum number of recombination events (Hudson and Kaplan 1985)"
            "\r\n    Number of pairwise comparisons analyzed: 15"
            "\r\n    Number of pairs of sites with four gametic types: 6"
            "\r\n          (1,3)  (1,4)  (1,5)  (2,3)  (2,4)  "
            "\r\n          (2,5)  "
            "\r\n"
            "\r\n    Minimum number of recombination events, Rm: 1"
            "\r\n    Recombination has been detected between sites: "
            "\r\n          (2,3)  ");
  // Products around the limit of 500: 20 * 25 is exactly 500 and already carries the note, 3 * 167
  // = 501 loses one pair, and 19 * 26 = 494 is listed in full without a note.
  const struct {
    int first, second;
    bool note;
    std::size_t listed;
  } counts[] = {{20, 25, true, 500}, {3, 167, true, 500}, {19, 26, false, 494}};
  for (const auto& c : counts) {
    RunOn(Patterns(c.first, c.second));
    const std::string block = RmBlock();
    EXPECT_EQ(Count(block, "(Only the first 500 have been displayed)"), c.note ? 1u : 0u) << c.first;
    // Each listed item ends in a parenthesis and two blanks. The note ends in a line break and is
    // not counted, so only the single Rm interval has to be subtracted.
    EXPECT_EQ(Count(block, ")  ") - 1, c.listed) << c.first;  // and the one interval
  }
}

TEST_F(RecombinationTest, MultiStateSitesNote) {
  // A site with three nucleotides is left out of the comparisons, so as the only site it gives
  // zero for all three counts, yet the block is still written.
  std::vector<std::string> one = {"AACG"};
  RunOn(one);
  EXPECT_NE(RmBlock().find("\r\n          Site position:  1\r\n    Number of pairwise comparisons analyzed: 0"
                           "\r\n    Number of pairs of sites with four gametic types: 0"
                           "\r\n    Minimum number of recombination events, Rm: 0"),
            std::string::npos)
      << RmBlock();
  // Fifteen such sites test the plural wording and the line break after fourteen positions.
  RunOn(std::vector<std::string>(15, "AACG"));
  EXPECT_NE(RmBlock().find("          Site positions:  1 2 3 4 5 6 7 8 9 10 11 12 13 14\r\n"
                           "           15\r\n"),
            std::string::npos)
      << RmBlock();
}

// The packed sites cannot be had: below 5000 sites the pairs are still counted, from 5000 nothing.
TEST_F(RecombinationTest, OutOfMemoryFallbacks) {
  // Throwing from the hook simulates the failed allocation, so the fallback can be reached without
  // using up real memory.
  recombination_hooks.before_packing = [] { throw std::bad_alloc(); };
  // 2 + 4997 = 4999 sites with two variants stay just under the limit. The extra AACG column is
  // position 5000 but takes no part: 4999 * 4998 / 2 = 12492501 comparisons and 2 * 4997 = 9994
  // pairs.
  std::vector<std::string> sites = Patterns(2, 4997);
  sites.push_back("AACG");
  RunOn(sites);
  // The run counts as finished with a reduced result, not as failed: RunOutcome tells of the
  // fallback while AnalysisFailed stays 0.
  EXPECT_EQ(RunOutcome, 1);
  EXPECT_EQ(AnalysisFailed, 0);
  std::string block = RmBlock();
  EXPECT_EQ(block.substr(block.find("\r\n    Not computed")),
            "\r\n    Not computed. There are too many polymorphic sites\r\n"
            "\r\n    Sites segregating for three or four nucleotides were not considered"
            "\r\n          Site position:  5000"
            "\r\n    Number of pairwise comparisons analyzed: 12492501"
            "\r\n    Number of pairs of sites with four gametic types: 9994");
  EXPECT_EQ(host_.Messages().at(0).text,
            "             Out of memory !!!\r\n\r\nI can't estimate the RM value. Try to reduce the number of polymorphic "
            "sites to be analyzed");
  // Cleared so that the value checked next can only come from the second run. Here 2 + 4998 = 5000
  // sites reach the limit, and even the counts are left out.
  RunOutcome = 0;
  RunOn(Patterns(2, 4998));
  EXPECT_EQ(RunOutcome, 2);
  EXPECT_EQ(RmBlock(),
            "\r\n\r\n Minimum number of recombination events (Hudson and Kaplan 1985)"
            "\r\n    Not computed. There are too many polymorphic sites\r\n");
}

}  // namespace
}  // namespace velmo

namespace velmo {
namespace {

// Columns for the Rm oracle: repeated splits (the same split with other nucleotides too),
// random ones, singletons, splits that leave sequence 1 alone, nested splits (compatible with one
// another), sites with gaps or missing data and sites of one or three nucleotides.
std::vector<std::string> OracleColumns(std::mt19937& rng, int n, int sites, bool nested_only) {
  const char bases[] = "ACGT";
  std::vector<int> order(static_cast<std::size_t>(n));
  for (int q = 0; q < n; ++q) order[static_cast<std::size_t>(q)] = q;
  // Shuffling from the second element keeps sequence 1 at the front of the order, where the nested
  // splits below do not reach.
  std::shuffle(order.begin() + 1, order.end(), rng);
  std::vector<std::vector<char>> pool;
  for (int k = 0, kinds = 1 + static_cast<int>(rng() % 6); k < kinds; ++k) {
    // Element 0 stays 0 in each split, so sequence 1 carries the reference state. A split may come
    // out all zero and then gives a site without variation.
    std::vector<char> split(static_cast<std::size_t>(n), 0);
    for (int q = 1; q < n; ++q) split[static_cast<std::size_t>(q)] = rng() % 2;
    pool.push_back(split);
  }
  std::vector<std::string> columns;
  for (int s = 0; s < sites; ++s) {
    std::vector<char> split(static_cast<std::size_t>(n), 0);
    // Kinds 0 to 2 draw from the shared pool, which makes repeated splits common. A nested_only
    // run is fixed to kind 7, so all its sites are compatible.
    const int kind = nested_only ? 7 : static_cast<int>(rng() % 9);
    if (kind <= 2) split = pool[rng() % pool.size()];
    else if (kind == 3) for (int q = 1; q < n; ++q) split[static_cast<std::size_t>(q)] = rng() % 3 == 0;
    else if (kind == 4) split[static_cast<std::size_t>(1 + rng() % static_cast<unsigned>(n - 1))] = 1;
    else if (kind == 5) for (int q = 1; q < n; ++q) split[static_cast<std::size_t>(q)] = 1;
    else if (kind == 7) {
      // Takes the last size entries of one common order, so of two such splits one always contains
      // the other and the fourth gamete cannot arise. With the order 0 3 1 4 2, size 2 marks 2 and
      // 4 and size 3 adds 1. At most n - 1 entries are taken, which leaves out sequence 1.
      const int size = 1 + static_cast<int>(rng() % static_cast<unsigned>(n - 1));
      for (int k = 0; k < size; ++k) split[static_cast<std::size_t>(order[static_cast<std::size_t>(n - 1 - k)])] = 1;
    }
    const std::size_t f = rng() % 4;
    // The offset runs from 1 to 3, so the second nucleotide always differs from the first. Equal
    // splits still get different letters, which shows that only the pattern counts.
    const char first = bases[f], other = bases[(f + 1 + rng() % 3) % 4];
    std::string c(static_cast<std::size_t>(n), first);
    for (int q = 0; q < n; ++q)
      if (split[static_cast<std::size_t>(q)]) c[static_cast<std::size_t>(q)] = other;
    if (kind == 6) c[static_cast<std::size_t>(rng() % static_cast<unsigned>(n))] = rng() % 2 ? '-' : '?';
    if (kind == 8 && n >= 3) {
      char third = first;
      for (const char x : {'A', 'C', 'G', 'T'})
        if (x != first && x != other) third = x;
      c[static_cast<std::size_t>(1 + rng() % static_cast<unsigned>(n - 1))] = third;
    }
    columns.push_back(c);
  }
  return columns;
}

// Expected text of a pair list: five items to a line, each line opened before its first item, and
// at most 500 items. An empty list gives no text at all.
std::string Items(const std::vector<std::pair<std::int32_t, std::int32_t>>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size() && k < 500; ++k) {
    if (k % 5 == 0) text += "\r\n" + std::string(10, ' ');
    text += '(' + std::to_string(items[k].first) + "," + std::to_string(items[k].second) + ")  ";
  }
  return text;
}

// The Rm block against the four-gamete test of every pair on the cells and the two passes over
// the whole list of incompatible pairs, on seeded columns of 2 to 80 sequences (one and two words
// of sequences), with no two-variant site, one, all pairs compatible, and more than 500 pairs.
TEST_F(RecombinationTest, RmBlockAgainstEveryPairOnTheCells) {
  std::mt19937 rng(29);
  int listed_rounds = 0, event_rounds = 0;
  for (int round = 0; round < 80; ++round) {
    // The first four rounds fix 2 to 5 sequences, so the smallest samples are sure to occur. Later
    // rounds draw from 4 to 80.
    const int n = round < 4 ? 2 + round : 4 + static_cast<int>(rng() % 77);
    const int sites = round % 10 == 1 ? 1 : 2 + static_cast<int>(rng() % (round % 3 == 0 ? 140 : 40));
    const auto columns = OracleColumns(rng, n, sites, round % 7 == 3);
    // Both globals outlive a round. They are cleared so that an earlier failure cannot make this
    // round skip its comparison.
    AnalysisFailed = 0;
    RunOutcome = 0;
    RunOn(columns);
    if (AnalysisFailed == 1) continue;  // no polymorphism: R ends the run
    std::vector<std::int32_t> listed;
    for (std::int32_t s = RegionStart; s <= RegionEnd; ++s)
      if (SiteClassSet1(s) == 1 || SiteClassSet1(s) == 2) listed.push_back(s);
    std::vector<std::pair<std::int32_t, std::int32_t>> incompatible;
    for (std::size_t a = 0; a < listed.size(); ++a)
      for (std::size_t b = a + 1; b < listed.size(); ++b) {
        const std::int32_t i = listed[a], j = listed[b];
        // Starts from the letter of sequence 1 and takes over any letter that differs. At a site
        // with two variants that is the other nucleotide.
        char a2 = Set1Matrix(i, 1), b2 = Set1Matrix(j, 1);
        for (std::int32_t q = 2; q <= n; ++q) {
          if (Set1Matrix(i, q) != Set1Matrix(i, 1)) a2 = Set1Matrix(i, q);
          if (Set1Matrix(j, q) != Set1Matrix(j, 1)) b2 = Set1Matrix(j, q);
        }
        // Sequence 1 itself supplies the combination of both reference letters, so only the three
        // others have to be found among sequences 2 to n.
        bool f1 = false, f2 = false, f3 = false;
        for (std::int32_t q = 2; q <= n; ++q) {
          const char x = Set1Matrix(i, q), y = Set1Matrix(j, q);
          if (x == Set1Matrix(i, 1) && y == b2) f1 = true;
          else if (x == a2 && y == Set1Matrix(j, 1)) f2 = true;
          else if (x == a2 && y == b2) f3 = true;
        }
        if (f1 && f2 && f3) incompatible.emplace_back(i, j);
      }
    const auto events = PlainIntervals(incompatible);
    std::string want = "\r\n    Number of pairs of sites with four gametic types: " + std::to_string(incompatible.size());
    // The note appears from exactly 500 pairs on, even though nothing is cut off at that number.
    if (incompatible.size() >= 500) want += "\r\n       (Only the first 500 have been displayed)";
    want += Items(incompatible);
    if (!incompatible.empty()) want += "\r\n";
    want += "\r\n    Minimum number of recombination events, Rm: " + std::to_string(events.size());
    if (!events.empty()) {
      want += "\r\n    Recombination has been detected between sites: ";
      if (events.size() >= 500) want += "\r\n       (Only the first 500 have been displayed)";
      want += Items(events);
    }
    const std::string block = RmBlock();
    const auto at = block.find("\r\n    Number of pairs of sites with four gametic types: ");
    // Stops before substr, which would throw on npos and hide which round failed.
    ASSERT_NE(at, std::string::npos) << round;
    EXPECT_EQ(block.substr(at), want) << "round " << round << ", " << n << " x " << sites;
    // Nested splits cannot give four gametes. This checks the generator and the reference test
    // rather than the report.
    if (round % 7 == 3) { EXPECT_TRUE(incompatible.empty()) << round; }
    listed_rounds += incompatible.size() >= 500;
    event_rounds += events.size() >= 2;
  }
  // The seeded rounds reach the cases they are there for.
  EXPECT_GE(listed_rounds, 3);
  // Without these minimums, a change to the generator or the seed could leave the long lists or
  // several intervals untested while all rounds still pass.
  EXPECT_GE(event_rounds, 20);
}

}  // namespace
}  // namespace velmo
