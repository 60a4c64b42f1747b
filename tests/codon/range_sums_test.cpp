// The scans over a range of sites (the range sums, the stop-codon test, the path marks and their
// lists, the coding runs) read the per-site arrays in place when the range lies inside them. Each
// is compared here with the plain site-by-site loop through the checked accessors, on seeded
// random arrays: gap codons (-1 and -5), stop-codon marks, every kind of change code (long and
// negative ones too), missing-data classes, zeros and negative zeros; ranges from the first to the
// last site, single sites, empty ones and ones that reach outside the arrays. Sums must agree to
// the bit, and a range outside must raise the same error.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cstdint>
#include <iterator>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "codon/change_counts.hpp"
#include "codon/codon_set1_classes.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/range_sums.hpp"
#include "codon/report_blocks.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/state.hpp"
#include "support/error_of.hpp"

namespace velmo {
namespace {

using test::ErrorOf;

// --- The plain loops, as the scans read before ---
const SiteMatrix<float>& C() { return SiteSynNonsynCounts; }
const SiteMatrix<float>& D() { return SiteSynNonsynDifferences; }

float PlainDifferences(std::int32_t first, std::int32_t last, int column, int minus, float& between) {
  // Cleared before the loop and set after it, so a range error leaves 0 here and not a partial
  // sum. The tests compare this value even after an error, so the scan must behave alike.
  between = 0;
  const bool two_sets = AnalysisOptionB % 10 == 0;
  float within = 0, across = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    // The subtraction is done per site before adding. Summing the two columns apart and
    // subtracting at the end would round differently and break the agreement to the bit.
    within += minus < 0 ? D()(s, column) : D()(s, column) - D()(s, minus);
    if (two_sets) across += minus < 0 ? D()(s, column + 3) : D()(s, column + 3) - D()(s, minus + 3);
  }
  between = across;
  return within;
}

float PlainChanges(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t kind, float& nonsynonymous) {
  // This one is added to directly in the loop: after a range error it holds the sum up to the last
  // valid site, and the scan has to leave the same amount.
  nonsynonymous = 0;
  const Array1<std::int16_t>& changes = set == 0 ? CodonSiteClassSet1 : CodonSiteClassSet2;
  const Array1<std::int16_t>& classes = set == 0 ? SiteClassSet1 : SiteClassSet2;
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    if (kind == 1) {
      // A gap codon has -1 in both columns and is skipped, whatever its change code; one positive
      // count is enough to take the site.
      if (!(C()(s, 0) > 0.0f || C()(s, 1) > 0.0f)) continue;
      const ChangeDigits d = CountChangeDigits(changes[s]);
      total += static_cast<float>(d.synonymous);
      nonsynonymous += static_cast<float>(d.nonsynonymous);
    } else if (C()(s, 2) > 0.0f && changes[s] == 0) {
      // Outside kind 1 a site needs a positive count in column 2 and change code 0, so sites that
      // carry a change code are left to kind 1.
      total += static_cast<float>(MutationsOfSiteClass(classes[s]));
    }
  }
  return total;
}

float PlainSites(std::int32_t first, std::int32_t last, int column) {
  float total = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const float v = C()(s, column);
    // Keeps the gap marks -1 and -5 out of the sum. Negative zero passes the test, and adding it
    // to 0 leaves a positive zero.
    if (v >= 0.0f) total += v;
  }
  return total;
}

// Stops at the first mark, so a range that runs past the last site raises no error if a stop codon
// comes earlier; the scan must keep that order.
std::int16_t PlainStop(std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s)
    if (C()(s, 3) == 1.0f) return 1;
  return 0;
}

void PlainMarks(std::int32_t first, std::int32_t last) {
  for (std::int32_t s = first; s <= last; ++s) {
    const int code = CodonSiteClassSet1[s];
    // Codes -2 to -4 give mark 2. Codes 12, 112 and 122 give mark 1 outright, while 2, 22 and 222
    // need a positive difference in column 1. Other sites keep the mark they had, as with 1212 or
    // -5.
    if (code == -2 || code == -3 || code == -4)
      CodonPathNotes[s] = 2;
    else if (code == 12 || code == 112 || code == 122 ||
             ((code == 2 || code == 22 || code == 222) && D()(s, 1) > 0.0f))
      CodonPathNotes[s] = 1;
  }
}

std::int16_t PlainClassify(std::int32_t first, std::int32_t last) {
  bool multiple = false, complex = false;
  // Ends once both kinds are found, so sites after that are not read and cannot raise a range
  // error.
  for (std::int32_t s = first; s <= last && !(multiple && complex); ++s) {
    const int mark = CodonPathNotes[s];
    if (mark == 1)
      multiple = true;
    else if (mark > 0)
      complex = true;
  }
  // The tens digit stands for complex, the units digit for multiple: marks 1 and 2 in the range
  // give 11, mark 2 alone gives 10, and 0 or -1 count as none.
  return static_cast<std::int16_t>((complex ? 10 : 0) + (multiple ? 1 : 0));
}

std::string PlainList(std::int16_t kind, std::int32_t first, std::int32_t last) {
  std::string text;
  long counter = 0;
  for (std::int32_t s = first; s <= last; ++s) {
    const int mark = CodonPathNotes[s];
    if (kind == 3 ? mark > 0 : mark == kind) AppendSiteListEntry(text, counter, s);
  }
  return text;
}

// The runs as "c first-last" or "n first-last", a range never joined to the one before.
std::string PlainRuns(const std::vector<std::pair<std::int32_t, std::int32_t>>& ranges) {
  std::string t;
  for (const auto& [first, last] : ranges) {
    // -1 means that no site has been read yet, so an empty range adds nothing. With positions 1 2
    // 3 0 0 over sites 1 to 5 the text becomes " c1-3 n4-5".
    int state = -1;
    std::int32_t start = first;
    for (std::int32_t s = first; s <= last; ++s) {
      const int here = SiteCodonPosition[s] > 0 ? 1 : 0;
      if (state >= 0 && here != state) {
        t += (state ? " c" : " n") + std::to_string(start) + "-" + std::to_string(s - 1);
        start = s;
      }
      state = here;
    }
    if (state >= 0) t += (state ? " c" : " n") + std::to_string(start) + "-" + std::to_string(last);
  }
  return t;
}

// The same runs read back from the report's lines.
std::string RunsOfList(const std::string& list) {
  std::string t;
  const std::string coding = "Protein coding region, from site: ", noncoding = "Non coding region, from site: ";
  for (std::size_t at = 0; at < list.size();) {
    const std::size_t c = list.find(coding, at), n = list.find(noncoding, at);
    // find returns npos, the largest value, for a phrase that is absent, so the minimum is the
    // next phrase present, and it is npos when both are gone.
    const std::size_t next = std::min(c, n);
    if (next == std::string::npos) break;
    const bool is_coding = next == c;
    std::size_t p = next + (is_coding ? coding : noncoding).size();
    const long first = std::stol(list.substr(p));
    // Skips the six characters of the separator; stol then reads the digits and stops at the first
    // other character. Continuing from p moves past the phrase just read.
    p = list.find("  to  ", p) + 6;
    const long last = std::stol(list.substr(p));
    t += (is_coding ? " c" : " n") + std::to_string(first) + "-" + std::to_string(last);
    at = p;
  }
  return t;
}

// --- Seeded arrays ---
void FillArrays(std::uint32_t seed, std::int32_t sites, bool two_sets) {
  std::mt19937 gen(seed);
  const auto pick = [&gen](int n) { return static_cast<int>(gen() % static_cast<unsigned>(n)); };
  // Most thirds have no exact binary form, so a change in the order of additions can show in the
  // last bits of a sum. Many of the values are zero.
  const auto fraction = [&](void) { return pick(3) == 0 ? 0.0f : static_cast<float>(pick(7)) / 3.0f; };
  NumSites = AnalysisNumSites = sites;
  AnalysisOptionB = two_sets ? 0 : 1;
  SiteSynNonsynCounts.ReDim(sites, 3);
  SiteSynNonsynDifferences.ReDim(sites, two_sets ? 5 : 2);
  for (auto* a : {&CodonSiteClassSet1, &CodonSiteClassSet2, &SiteCodonPosition, &CodonPathNotes}) a->ReDim(sites);
  SiteClassSet1.ReDim(sites);
  SiteClassSet2.ReDim(sites);
  const int codes[] = {0, 0, 0, 0, 0, 0, 1, 2, 9, 11, 12, 21, 22, 112, 122, 222, 221, 1212, 32767, -2, -3, -4, -5, -9};
  // Seeds divisible by 3 have no stop marks, which makes the search for them run to the end of its
  // range.
  const bool stops = seed % 3 != 0;
  int position = 0, run = 0;
  for (std::int32_t s = 1; s <= sites; ++s) {
    // Gap marks go on sites 1, 4, 7 and so on alone; column 2 receives -1 or -5, so that the sums
    // meet both.
    if (s % 3 == 1 && pick(12) == 0) {  // a codon with a gap or missing data
      for (int c = 0; c <= 1; ++c) SiteSynNonsynCounts(s, c) = -1.0f;
      SiteSynNonsynCounts(s, 2) = pick(2) == 0 ? -1.0f : -5.0f;
    } else {
      SiteSynNonsynCounts(s, 0) = fraction();
      SiteSynNonsynCounts(s, 1) = fraction();
      SiteSynNonsynCounts(s, 2) = pick(5) == 0 ? -0.0f : fraction();
    }
    SiteSynNonsynCounts(s, 3) = stops && pick(400) == 0 ? 1.0f : 0.0f;
    for (long c = 0; c <= SiteSynNonsynDifferences.Sequences(); ++c)
      SiteSynNonsynDifferences(s, c) = pick(3) != 0 ? (pick(4) == 0 ? -0.0f : 0.0f)
                                                    : static_cast<float>(pick(1000)) / 997.0f - 0.1f;
    CodonSiteClassSet1[s] = static_cast<std::int16_t>(codes[pick(static_cast<int>(std::size(codes)))]);
    CodonSiteClassSet2[s] = static_cast<std::int16_t>(codes[pick(static_cast<int>(std::size(codes)))]);
    SiteClassSet1[s] = static_cast<std::int16_t>(pick(3) == 0 ? pick(6) : 0);
    SiteClassSet2[s] = static_cast<std::int16_t>(pick(3) == 0 ? pick(6) : 0);
    if (run == 0) {
      run = 1 + pick(30);
      position = pick(3) == 0 ? 0 : 1;
    }
    --run;
    // Gives 1 to 3 in a coding run, though not in codon phase: site 1 gets 2. The comparison of
    // runs asks only whether the value is above 0.
    SiteCodonPosition[s] = static_cast<std::int16_t>(position == 0 ? 0 : 1 + (s % 3));
    CodonPathNotes[s] = static_cast<std::int16_t>(pick(5) == 0 ? pick(3) : 0);
  }
  if (sites >= 8) {  // a long stretch of zero marks, as after a locus without such codons
    for (std::int32_t s = sites / 4; s <= sites / 2; ++s) CodonPathNotes[s] = 0;
    // This mark falls inside the cleared stretch: for 1000 sites it is at 333, between 250 and
    // 500. It is not zero but still counts as no mark, so a scan that skips over zeros must not
    // report it.
    CodonPathNotes[sites / 3] = -1;
  }
}

std::vector<std::pair<std::int32_t, std::int32_t>> RangesOf(std::uint32_t seed, std::int32_t sites) {
  std::mt19937 gen(seed * 7 + 1);
  // Besides valid ranges these include empty ones, one of them beyond the last site, where the
  // plain loops read nothing and raise no error, and ranges that start below or end above the
  // arrays. With a single site several of them coincide.
  std::vector<std::pair<std::int32_t, std::int32_t>> r = {
      {1, sites}, {sites, sites}, {1, 1}, {0, sites}, {sites, 1}, {5, 4}, {1, sites + 1}, {sites / 2, sites + 7},
      {-1, 3}, {sites + 2, sites + 1}};
  for (int k = 0; k < 12; ++k) {
    const auto a = static_cast<std::int32_t>(1 + gen() % static_cast<unsigned>(sites));
    const auto b = static_cast<std::int32_t>(1 + gen() % static_cast<unsigned>(sites));
    r.emplace_back(std::min(a, b), std::max(a, b));
  }
  return r;
}

// Comparing the bits tells 0.0 from -0.0, which == would treat as equal.
std::uint32_t Bits(float v) { return std::bit_cast<std::uint32_t>(v); }

class RangeScansTest : public ::testing::Test {
 protected:
  void SetUp() override { ResetProgramState(); }
  void TearDown() override { ResetProgramState(); }
};

TEST_F(RangeScansTest, SumsAgreeWithThePlainLoopsToTheBit) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed)
    for (bool two_sets : {true, false})
      for (std::int32_t sites : {1, 7, 1000}) {
        FillArrays(seed, sites, two_sets);
        for (const auto& [first, last] : RangesOf(seed, sites)) {
          const std::string where = "seed " + std::to_string(seed) + (two_sets ? " two sets " : " one set ") +
                                    std::to_string(first) + ".." + std::to_string(last);
          for (int column = 0; column <= 3; ++column) {
            // A sum of sites cannot be -7, so the value shows that a call ended in an error before
            // its result was stored; both sides must then still hold it.
            float fast = -7, plain = -7;
            const int e1 = ErrorOf([&] { fast = SumSynNonsynSitesOverRange(first, last, static_cast<std::int16_t>(column)); });
            const int e2 = ErrorOf([&] { plain = PlainSites(first, last, column); });
            ASSERT_EQ(e1, e2) << where << " sites " << column;
            EXPECT_EQ(Bits(fast), Bits(plain)) << where << " sites " << column;
          }
          for (std::int16_t set : {0, 1})
            for (std::int16_t kind : {1, 2}) {
              float fast = -7, plain = -7, fast_non = -7, plain_non = -7;
              const int e1 = ErrorOf([&] { fast = SumChangesByClassOverRange(first, last, set, kind, fast_non); });
              const int e2 = ErrorOf([&] { plain = PlainChanges(first, last, set, kind, plain_non); });
              ASSERT_EQ(e1, e2) << where << " changes " << kind;
              EXPECT_EQ(Bits(fast), Bits(plain)) << where << " changes " << kind << " set " << set;
              EXPECT_EQ(Bits(fast_non), Bits(plain_non)) << where << " changes " << kind << " set " << set;
            }
          // Kind 4 is column 2 less column 0, taken site by site; for the other three no column is
          // subtracted.
          const struct {
            std::int16_t kind;
            int column, minus;
          } differences[] = {{0, 0, -1}, {1, 1, -1}, {2, 2, -1}, {4, 2, 0}};
          for (const auto& k : differences) {
            float fast = -7, plain = -7, fast_between = -7, plain_between = -7;
            const int e1 = ErrorOf([&] { fast = SumPairwiseDifferencesOverRange(first, last, 0, k.kind, fast_between); });
            const int e2 = ErrorOf([&] { plain = PlainDifferences(first, last, k.column, k.minus, plain_between); });
            ASSERT_EQ(e1, e2) << where << " differences " << k.kind;
            EXPECT_EQ(Bits(fast), Bits(plain)) << where << " differences " << k.kind;
            EXPECT_EQ(Bits(fast_between), Bits(plain_between)) << where << " differences " << k.kind;
          }
          std::int16_t fast_stop = -7, plain_stop = -7;
          const int e1 = ErrorOf([&] { fast_stop = HasStopCodonInRange(first, last); });
          const int e2 = ErrorOf([&] { plain_stop = PlainStop(first, last); });
          ASSERT_EQ(e1, e2) << where << " stop";
          EXPECT_EQ(fast_stop, plain_stop) << where << " stop";
        }
      }
}

TEST_F(RangeScansTest, PathMarksListsAndCodingRunsAgreeWithThePlainLoops) {
  for (std::uint32_t seed = 1; seed <= 8; ++seed)
    for (std::int32_t sites : {1, 7, 1000}) {
      for (const auto& [first, last] : RangesOf(seed, sites)) {
        const std::string where = "seed " + std::to_string(seed) + " " + std::to_string(first) + ".." + std::to_string(last);
        FillArrays(seed, sites, seed % 2 == 0);
        const Array1<std::int16_t> start = CodonPathNotes;
        const int e1 = ErrorOf([&] { MarkComplexAndMultiplePathSites(first, last); });
        const Array1<std::int16_t> fast = CodonPathNotes;
        // Both markers start from the same copy of the marks. The whole arrays are compared even
        // after an error, so marks written before it was raised count too.
        CodonPathNotes = start;
        const int e2 = ErrorOf([&] { PlainMarks(first, last); });
        ASSERT_EQ(e1, e2) << where << " marks";
        EXPECT_TRUE(fast == CodonPathNotes) << where << " marks";
        // From here on the marks are those PlainMarks left, so the scan and the loop classify and
        // list the same data.
        std::int16_t fast_kind = -7, plain_kind = -7;
        ASSERT_EQ(ErrorOf([&] { fast_kind = ClassifyPathNotes(first, last); }),
                  ErrorOf([&] { plain_kind = PlainClassify(first, last); }))
            << where;
        EXPECT_EQ(fast_kind, plain_kind) << where;
        for (std::int16_t kind : {1, 2, 3}) {
          std::string fast_list = "?", plain_list = "?";
          ASSERT_EQ(ErrorOf([&] { fast_list = FormatAffectedSitesList(kind, first, last); }),
                    ErrorOf([&] { plain_list = PlainList(kind, first, last); }))
              << where << " list " << kind;
          EXPECT_EQ(fast_list, plain_list) << where << " list " << kind;
        }
      }
      // Coding runs over one range, and over two (which never join).
      FillArrays(seed, sites, true);
      const auto ranges = RangesOf(seed, sites);
      // Each range but the last is taken alone and then with the one after it, which may overlap
      // it, be empty or reach outside the arrays.
      for (std::size_t k = 0; k + 1 < ranges.size(); ++k) {
        for (const auto& chosen : {std::vector{ranges[k]}, std::vector{ranges[k], ranges[k + 1]}}) {
          std::string fast = "?", plain = "?";
          const int e1 = ErrorOf([&] { fast = RunsOfList(FormatCodingRegionList(chosen)); });
          const int e2 = ErrorOf([&] { plain = PlainRuns(chosen); });
          ASSERT_EQ(e1, e2) << "seed " << seed << " ranges from " << k;
          EXPECT_EQ(fast, plain) << "seed " << seed << " ranges from " << k;
        }
      }
    }
}

}  // namespace
}  // namespace velmo
