// The gene-conversion computation against a slow literal version of its rules, on a few hundred
// seeded random pairs of sets: a per-sequence scan that counts the shares cell by cell, column
// copies with "*" rows for the converted sequences, the weight formula written out in A, T, C, G
// order, and a window walk that rescans every window. The tracts, the converted-site list (as one
// multiset per site), the weights (bit for bit), the report and both grids must agree.
#include <algorithm>
#include <cstring>
#include <random>
#include <tuple>

#include "analyses/ld/gene_conversion.hpp"
#include "gene_conversion_fixture.hpp"
#include "platform/format.hpp"
#include "platform/strings.hpp"
#include "shell/result_output.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {
namespace {

using test::OpenPopulations;

// What Literal() derives from the same sets the program reads. The tracts stay in scan order, set
// 1 before set 2, then by sequence and position, and are compared in that order. The list is
// sorted, because the order of entries within one site is left open. The weights are indexed by
// site, so element 0 is unused and sites outside the region stay 0.
struct Oracle {
  std::vector<std::tuple<int, int, int, int, int>> tracts;  // set, sequence, first, last, distance
  std::vector<std::tuple<int, int, int>> listed;             // site, set, sequence
  std::vector<float> weights;                                // by site
  std::string report;
  std::vector<std::vector<std::string>> site_rows, window_rows;
};

const SiteMatrix<char>& Matrix(int k) { return k == 1 ? Set1Matrix : Set2Matrix; }
std::int32_t Size(int k) { return k == 1 ? Set1SequenceCount : Set2SequenceCount; }
char Cell(int k, int site, int row) { return std::as_const(Matrix(k))(site, row); }

double LiteralWeight(const int c1[4], int n1, const int c2[4], int n2) {
  double sum = 0;
  for (int x = 0; x < 4; ++x) {  // A, T, C, G
    const double f1 = static_cast<double>(c1[x]) / n1, f2 = static_cast<double>(c2[x]) / n2;
    const double e1 = (f1 * (n1 - 1) + 1) * (1.0 / n1), e2 = (f2 * (n2 - 1) + 1) * (1.0 / n2);
    if (e2 <= 0.2 && f1 >= 3 * e2) sum += f1;
    if (e1 <= 0.2 && f2 >= 3 * e1) sum += f2;
  }
  return 0.5 * sum;
}
// Anything but the four nucleotides gives 4, which is outside the four-element count arrays.
// Callers must therefore leave out gap sites or supply a fifth slot.
int Index(char c) { return c == 'A' ? 0 : c == 'T' ? 1 : c == 'C' ? 2 : c == 'G' ? 3 : 4; }

Oracle Literal() {
  Oracle o;
  const int first = RegionStart, last = RegionEnd, n1 = Set1SequenceCount, n2 = Set2SequenceCount;
  std::vector<float> marks(static_cast<std::size_t>(AnalysisNumSites) + 1, 0.0f);
  std::vector<int> informative(marks.size(), 0);
  // A site of class 5 in either set takes neither branch and stays uninformative. At a variable
  // site one nucleotide meeting the test is enough, and one absent from both sets meets it too (0
  // <= 0.2 and 0 <= 0), so only a site showing all four nucleotides can fail.
  for (int s = first; s <= last; ++s) {
    const int k1 = SiteClassSet1(s), k2 = SiteClassSet2(s);
    if (k1 != 5 && k2 != 5 && !(k1 == 0 && k2 == 0)) {
      for (const char x : {'A', 'T', 'C', 'G'}) {
        int a = 0, b = 0;
        for (int r = 1; r <= n1; ++r) a += Cell(1, s, r) == x;
        for (int r = 1; r <= n2; ++r) b += Cell(2, s, r) == x;
        const double f1 = static_cast<double>(a) / n1, f2 = static_cast<double>(b) / n2;
        if ((f2 <= 0.2 && 3 * f2 <= f1) || (f1 <= 0.2 && 3 * f1 <= f2)) informative[static_cast<std::size_t>(s)] = 1;
      }
    } else if (k1 == 0 && k2 == 0) {
      // Both sets have one nucleotide here, so the first row stands for the whole set and the site
      // informs only when the sets differ.
      informative[static_cast<std::size_t>(s)] = Cell(1, s, 1) != Cell(2, s, 1) ? 1 : 0;
    }
  }
  // Each candidate site is appended as it is found, so the last entry belongs to the open run.
  // Closing a run of one relies on this to remove the right entry.
  std::vector<std::tuple<int, int, int>> list;  // set, sequence, site, in scan order
  for (int k = 1; k <= 2; ++k) {
    const int other = 3 - k;
    for (int r = 1; r <= Size(k); ++r) {
      int length = 0, run_first = 0, run_last = 0;
      const auto close = [&] {
        if (length >= 2) {
          // The distance is the span less this sequence's own '-' cells; '?' still counts. A tract
          // from 10 to 14 with one '-' has distance 5 - 1 = 4.
          int d = run_last - run_first + 1;
          for (int s = run_first; s <= run_last; ++s) d -= Cell(k, s, r) == '-';
          o.tracts.emplace_back(k, r, run_first, run_last, d);
        } else {
          // A lone site is no tract and is taken back. The mark is cleared even if another
          // sequence still lists the site, which does no harm: the pass over the list below sets
          // the weight of every listed site again.
          marks[static_cast<std::size_t>(std::get<2>(list.back()))] = 0;
          list.pop_back();
        }
        length = 0;
      };
      for (int s = first; s <= last; ++s) {
        if (informative[static_cast<std::size_t>(s)] == 1) {
          const char x = Cell(k, s, r);
          int a = 0, b = 0;
          for (int q = 1; q <= Size(k); ++q) a += Cell(k, s, q) == x;
          for (int q = 1; q <= Size(other); ++q) b += Cell(other, s, q) == x;
          // Shares and products are rounded to single precision before the compare, and this
          // decides ties. With 1 of 5 here and 3 of 5 in the other set, 3 * 0.2f equals 0.6f and
          // the site qualifies, while in double 3 * 0.2 lies just above 0.6 and would fail.
          const float own = static_cast<float>(static_cast<double>(a) / Size(k));
          const float oth = static_cast<float>(static_cast<double>(b) / Size(other));
          const float three = 3.0f * own;
          if (own <= 0.2f && three <= oth) {
            if (length == 0) {
              run_first = s;
              length = 1;
            } else {
              // run_last is set from the second site on, so it may be read only once length is at
              // least 2, as close() does.
              run_last = s;
              ++length;
            }
            list.emplace_back(k, r, s);
            marks[static_cast<std::size_t>(s)] = -1.0f;
          } else if (length > 0 && own > 0.2f && oth == 0.0f) {
            close();
          }
        }
        // A run still open at the end of the region is closed here, so none carries over into the
        // next sequence.
        if (s == last && length > 0) close();
      }
    }
  }
  // Brings the entries of one site together from both sets and all sequences; the grouping in step
  // 2 needs them adjacent.
  std::stable_sort(list.begin(), list.end(), [](const auto& a, const auto& b) { return std::get<2>(a) < std::get<2>(b); });
  for (const auto& [k, r, s] : list) o.listed.emplace_back(s, k, r);
  std::sort(o.listed.begin(), o.listed.end());

  // Weights: step 1 over the sites, step 2 over the groups of the list.
  for (int s = first; s <= last; ++s) {
    // A negative mark means a listed site, whose weight comes from step 2. Gap sites match neither
    // branch below and keep 0.
    if (marks[static_cast<std::size_t>(s)] < 0) continue;
    const int k1 = SiteClassSet1(s), k2 = SiteClassSet2(s);
    if ((k1 != 0 || k2 != 0) && k1 != 5 && k2 != 5) {
      int c1[4] = {0, 0, 0, 0}, c2[4] = {0, 0, 0, 0};
      for (int r = 1; r <= n1; ++r) ++c1[Index(Cell(1, s, r))];
      for (int r = 1; r <= n2; ++r) ++c2[Index(Cell(2, s, r))];
      marks[static_cast<std::size_t>(s)] = static_cast<float>(LiteralWeight(c1, n1, c2, n2));
    } else if (k1 == 0 && k2 == 0) {
      // The weight formula gives the same for a fixed difference: each set of at least five
      // sequences lets the other's nucleotide add 1, halved at the end. The 0.5 assumes that one
      // of the sets has five, which the test ensures when it draws the sizes.
      marks[static_cast<std::size_t>(s)] =
          Cell(1, s, 1) == Cell(2, s, 1) ? 0.0f : (n1 >= 5 && n2 >= 5) ? 1.0f : 0.5f;
    }
  }
  for (std::size_t t = 0; t < list.size();) {
    const int site = std::get<2>(list[t]);
    std::size_t c = 0;
    while (t + c < list.size() && std::get<2>(list[t + c]) == site) ++c;
    std::string copy1, copy2;
    for (int r = 1; r <= n1; ++r) copy1 += Cell(1, site, r);
    for (int r = 1; r <= n2; ++r) copy2 += Cell(2, site, r);
    // The entry's row is 1-based and the copy is 0-based. Both copies may receive stars, as a site
    // can be converted in sequences of either set.
    for (std::size_t e = t; e < t + c; ++e)
      (std::get<0>(list[e]) == 1 ? copy1 : copy2)[static_cast<std::size_t>(std::get<1>(list[e]) - 1)] = '*';
    int counts[2][5] = {};
    for (char ch : copy1) ++counts[0][ch == '*' ? 4 : Index(ch)];
    for (char ch : copy2) ++counts[1][ch == '*' ? 4 : Index(ch)];
    // The starred sequences count as the commonest remaining nucleotide of their set, a tie going
    // to the first in A, T, C, G order. Nine A and one converted G become ten A, so the total
    // still equals the set size used as divisor.
    for (auto& k : counts) {
      int top = 0;
      for (int x = 1; x < 4; ++x)
        if (k[x] > k[top]) top = x;
      k[top] += k[4];
    }
    marks[static_cast<std::size_t>(site)] = static_cast<float>(LiteralWeight(counts[0], n1, counts[1], n2));
    t += c;
  }
  o.weights = marks;

  // Report and site grid.
  const auto net = [](int s) { return SiteClassSet1(s) != 5 && SiteClassSet2(s) != 5; };
  int g = 0, info = 0;
  double sum = 0;
  // Psi divides by all gap-free sites, including those of weight 0, whereas the grid and the count
  // of informative sites take only positive weights.
  for (int s = first; s <= last; ++s) {
    if (!net(s)) continue;
    ++g;
    sum += marks[static_cast<std::size_t>(s)];
    if (marks[static_cast<std::size_t>(s)] > 0) {
      ++info;
      o.site_rows.push_back({FormatText(CStr(s), "@@@@@"), Format(marks[static_cast<std::size_t>(s)], "0.00000")});
    }
  }
  std::string t = "\r\n Input Data File: " + DataFileShortName + "\r\n Selected region: " + CStr(first) + "-" + CStr(last) +
                  "     Number of sites: " + CStr(last - first + 1) +
                  "\r\n Total sites (excluding alignment gaps): " + CStr(g) + "\r\n\r\n Population 1: pop1" +
                  "\r\n   Number of sequences: " + CStr(n1) + "\r\n Population 2: pop2\r\n   Number of sequences: " +
                  CStr(n2) + "\r\n\r\n Number of Gene Conversion tracts identified:  " +
                  CStr(static_cast<long long>(o.tracts.size())) + "\r\n";
  for (const auto& [k, r, a, b, d] : o.tracts)
    t += "     Line: " + RTrim((k == 1 ? Set1Names(r) : Set2Names(r)).view()) + " (population " + CStr(k) +
         "). Tract located between sites: " + CStr(a) + "-" + CStr(b) +
         "\r\n           Nucleotide distance (excluding gaps): " + CStr(d) + "\r\n";
  t += "\r\n Average number of informative nucleotide sites per site, Psi: " + Format(g > 0 ? sum / g : 0.0, "0.00000") +
       "\r\n Number of sites with information: " + CStr(info);
  o.report = t;

  // Windows, each rescanned.
  int start = first;
  // The window bounds and midpoints come from the program's own geometry functions, so this loop
  // checks the sums and the stepping but not the bounds themselves. The window that reaches the
  // end of the region is the last.
  for (bool more = true; more;) {
    float count = 0;
    const int end = FindWindowEndNetSites(start, SlidingWindowLength, last, 2, count);
    const int mid = FindWindowMidpointNetSites(start, end, count, 3, 2);
    double w = 0;
    for (int s = start; s <= end; ++s)
      if (net(s)) w += marks[static_cast<std::size_t>(s)];
    const float psi = count > 0 ? static_cast<float>(w / count) : 0.0f;
    o.window_rows.push_back({FormatText(CStr(start) + "-" + CStr(end), "@@@@@@@@@@@"), FormatText(CStr(mid), "@@@@@"),
                             Format(psi, "0.00000")});
    more = end < last;
    if (more) start = FindWindowStartAfterStep(start, SlidingWindowStep, last, 2);
  }
  return o;
}

// A random pair of sets: mostly monomorphic sites, fixed differences, gap and missing cells, and
// variants at chosen shares, with some sequences carrying runs of rare variants.
std::vector<std::string> RandomColumns(std::mt19937& rng, int n1, int n2, int sites, double variable) {
  std::uniform_real_distribution<double> u(0, 1);
  const auto pick = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); };
  const std::string nuc = "ATCG";
  // One sequence per set is favoured as carrier, so that rare variants gather in the same row and
  // form runs of two or more sites; evenly scattered variants would seldom do so.
  const int carrier1 = pick(n1), carrier2 = pick(n2);
  std::vector<std::string> columns;
  for (int s = 0; s < sites; ++s) {
    const char base = nuc[static_cast<std::size_t>(pick(4))];
    std::string a(static_cast<std::size_t>(n1), base), b(static_cast<std::size_t>(n2), base);
    const double kind = u(rng);
    if (kind < variable) {
      // The variant may equal the base, which leaves the column unchanged unless a stray cell is
      // added below.
      const char v = nuc[static_cast<std::size_t>(pick(4))];
      const auto share = [&](int n) {
        // The counts sit around the limits of the rules: n / 5 is at or just under the 0.2 share,
        // and (3 * n + 4) / 5 is three fifths rounded up. For n = 10 they are 2 and 6.
        const int options[] = {0, 1, 2, n / 5, n / 6, (3 * n + 4) / 5, n / 2, pick(n + 1)};
        return options[pick(8)];
      };
      const auto place = [&](std::string& col, int count, int carrier) {
        std::vector<int> rows(col.size());
        for (std::size_t i = 0; i < rows.size(); ++i) rows[i] = static_cast<int>(i);
        std::shuffle(rows.begin(), rows.end(), rng);
        // Moving the carrier to the front puts it among the rows changed, whatever the count.
        if (count > 0 && u(rng) < 0.5) std::swap(*std::find(rows.begin(), rows.end(), carrier), rows[0]);
        for (int i = 0; i < count; ++i) col[static_cast<std::size_t>(rows[static_cast<std::size_t>(i)])] = v;
        if (u(rng) < 0.15) col[static_cast<std::size_t>(pick(static_cast<int>(col.size())))] = nuc[static_cast<std::size_t>(pick(4))];
      };
      place(a, share(n1), carrier1);
      place(b, share(n2), carrier2);
    } else if (kind < variable + 0.02) {
      // The offset of 1 to 3 modulo 4 never returns to the base, so this is always a fixed
      // difference.
      std::fill(b.begin(), b.end(), nuc[static_cast<std::size_t>((nuc.find(base) + 1 + pick(3)) % 4)]);
    }
    if (u(rng) < 0.03) (u(rng) < 0.5 ? a : b)[0] = u(rng) < 0.5 ? '-' : '?';
    // A gap in the carrier can fall inside one of its tracts, which exercises the distance without
    // gaps.
    if (u(rng) < 0.02) a[static_cast<std::size_t>(carrier1)] = '-';
    columns.push_back(a + "|" + b);
  }
  return columns;
}

class GeneConversionOracle : public test::GeneConversionTest {};

TEST_F(GeneConversionOracle, RandomPairsOfSets) {
  // The seed fixes the generator's output, but the standard leaves the algorithms of the
  // distributions and of shuffle to the library, so the cases drawn can differ between libraries.
  std::mt19937 rng(22);
  int with_tracts = 0, with_gaps = 0;
  for (int round = 0; round < 300; ++round) {
    SCOPED_TRACE(round);
    std::uniform_int_distribution<int> size(3, 15);
    int n1 = size(rng), n2 = size(rng);
    if (std::max(n1, n2) < 5) n2 = 5;
    const bool long_region = round % 10 == 9;
    const int sites = long_region ? 2000 : std::uniform_int_distribution<int>(5, 120)(rng);
    OpenPopulations(RandomColumns(rng, n1, n2, sites, long_region ? 0.01 : 0.4));
    // A third of the rounds work on part of the alignment, down to a single site, so that region
    // bounds are not confused with alignment bounds.
    if (round % 3 == 1 && sites > 10) {
      RegionStart = std::uniform_int_distribution<int>(1, sites / 3)(rng);
      RegionEnd = std::uniform_int_distribution<int>(RegionStart, sites)(rng);
    }
    const int region = RegionEnd - RegionStart + 1;
    // The window never exceeds the region and the step never exceeds the window, so no site is
    // skipped between windows.
    SlidingWindowLength = std::uniform_int_distribution<int>(1, std::min(region, 60))(rng);
    SlidingWindowStep = std::uniform_int_distribution<int>(1, SlidingWindowLength)(rng);
    WindowCountsGapSites = static_cast<std::int16_t>(round % 2);
    // Taken before the program's steps run, so that nothing they write can enter the expected
    // values.
    const Oracle o = Literal();

    IdentifyGeneConversionTracts();
    ComputeGeneConversionPsi();
    WriteGeneConversionResults(1, 2);
    ShowGeneConversionSites();
    ASSERT_EQ(AnalysisFailed, 0);
    std::vector<std::tuple<int, int, int, int, int>> tracts;
    for (int t = 1; t <= ConversionTractCount; ++t)
      tracts.emplace_back(ConversionTractSet(t), ConversionTractSequence(t), ConversionTractFirstSite(t),
                          ConversionTractLastSite(t), ConversionTractLength(t));
    EXPECT_EQ(tracts, o.tracts);
    std::vector<std::tuple<int, int, int>> listed;
    for (int t = 1; t <= ConvertedSiteCount; ++t) {
      listed.emplace_back(ConvertedSitePosition(t), ConvertedSiteSet(t), ConvertedSiteSequence(t));
      if (t > 1) {
        EXPECT_LE(ConvertedSitePosition(t - 1), ConvertedSitePosition(t));
      }
    }
    std::sort(listed.begin(), listed.end());
    EXPECT_EQ(listed, o.listed);
    for (int s = RegionStart; s <= RegionEnd; ++s) {
      const float a = GeneConversionSiteMarks(s), b = o.weights[static_cast<std::size_t>(s)];
      // Comparing bytes also tells 0 from -0, which == would treat as equal.
      EXPECT_EQ(std::memcmp(&a, &b, sizeof a), 0) << "site " << s << ": " << a << " against " << b;
    }
    EXPECT_EQ(result_output().Text(), o.report);
    const ResultGrid* g = result_output().Grid();
    if (o.site_rows.empty()) {
      EXPECT_EQ(g, nullptr);
    } else {
      ASSERT_NE(g, nullptr);
      for (std::size_t r = 0; r < o.site_rows.size(); ++r) EXPECT_EQ(g->cells[r + 1], o.site_rows[r]);
    }
    // Removes the site grid, so the grid checked next can only be the one of the windows.
    result_output().Clear();
    WriteSlidingWindowPsi();
    ASSERT_EQ(BetweenSetsWindowTooBig, 0);
    ASSERT_NE(result_output().Grid(), nullptr);
    ASSERT_EQ(static_cast<std::size_t>(GraphPointCount), o.window_rows.size());
    for (std::size_t r = 0; r < o.window_rows.size(); ++r) {
      EXPECT_EQ(result_output().Grid()->cells[r + 1], o.window_rows[r]) << "window " << r + 1;
    }
    with_tracts += o.tracts.empty() ? 0 : 1;
    for (int s = RegionStart; s <= RegionEnd; ++s)
      if (SiteClassSet1(s) == 5 || SiteClassSet2(s) == 5) {
        ++with_gaps;
        break;
      }
    result_output().Clear();
    AnalysisFailed = 0;
  }
  // The draws reach what they are meant to test.
  EXPECT_GT(with_tracts, 60);
  EXPECT_GT(with_gaps, 100);
}

}  // namespace
}  // namespace velmo
