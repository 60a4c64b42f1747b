#include "analyses/ld/recombination.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <exception>
#include <unordered_map>
#include <string>
#include <utility>
#include <vector>

#include "analyses/ld/site_columns.hpp"
#include "platform/byte_words.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

RecombinationHooks recombination_hooks;

namespace {

constexpr int kListedItems = 500;

std::string DataMessage(const std::string& text) {
  return "Input data file: " + MainMenu().Caption("cambio(0)") + kCr + kCr + text;
}

std::size_t Words(std::size_t bits) { return (bits + 63) / 64; }

// The sites of the list transposed into two bit planes per sequence: each cell is one of at most
// four characters of its site, coded 0 to 3, so two sequences differ at a site exactly when one
// of the two planes differs there.
class SequencePlanes {
 public:
  SequencePlanes(const std::vector<std::int32_t>& sites, std::int32_t n)
      : words_(Words(sites.size())), low_(static_cast<std::size_t>(n + 1) * words_, 0),
        high_(static_cast<std::size_t>(n + 1) * words_, 0) {
    // 64 sites at a time into one word per sequence, then the words to their places.
    std::vector<std::uint64_t> low_word(static_cast<std::size_t>(n) + 1), high_word(static_cast<std::size_t>(n) + 1);
    for (std::size_t block = 0; block < words_; ++block) {
      std::fill(low_word.begin(), low_word.end(), 0);
      std::fill(high_word.begin(), high_word.end(), 0);
      for (std::size_t k = block * 64; k < sites.size() && k < block * 64 + 64; ++k) {
        const char* cells = std::as_const(Set1Matrix).Site(sites[k]);
        char seen[4] = {0, 0, 0, 0};
        int kinds = 0;
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        for (std::int32_t q = 1; q <= n; ++q) {
          int code = 0;
          while (code < kinds && seen[code] != cells[q]) ++code;
          if (code == kinds) {
            if (kinds == 4) RaiseError(kErrSubscript);  // not a site of one to four nucleotides
            seen[kinds++] = cells[q];
          }
          if (code & 1) low_word[static_cast<std::size_t>(q)] |= bit;
          if (code & 2) high_word[static_cast<std::size_t>(q)] |= bit;
        }
      }
      for (std::int32_t q = 1; q <= n; ++q) {
        low_[static_cast<std::size_t>(q) * words_ + block] = low_word[static_cast<std::size_t>(q)];
        high_[static_cast<std::size_t>(q) * words_ + block] = high_word[static_cast<std::size_t>(q)];
      }
    }
  }
  // The number of differences between sequence i and every later one j (to n), into d[j].
  void DifferencesAfter(std::int32_t i, std::int32_t n, std::int32_t* d) const {
    WithBitCounts([&]<BitCounts how>() {
      const std::uint64_t* li = low_.data() + static_cast<std::size_t>(i) * words_;
      const std::uint64_t* hi = high_.data() + static_cast<std::size_t>(i) * words_;
      for (std::int32_t j = i + 1; j <= n; ++j) {
        const std::uint64_t* lj = low_.data() + static_cast<std::size_t>(j) * words_;
        const std::uint64_t* hj = high_.data() + static_cast<std::size_t>(j) * words_;
        std::int32_t k = 0;
        for (std::size_t w = 0; w < words_; ++w)
          k += static_cast<std::int32_t>(CountSetBitsBy<how>((li[w] ^ lj[w]) | (hi[w] ^ hj[w])));
        d[j] = k;
      }
    });
  }

 private:
  std::size_t words_;
  std::vector<std::uint64_t> low_, high_;
};

using Interval = std::pair<std::int32_t, std::int32_t>;

// The greedy choice from the left among intervals that contain no other (ascending): an interval
// starting strictly inside a kept one is dropped.
std::vector<Interval> KeptIntervals(const std::vector<Interval>& minimal) {
  RaiseGauge(90);
  std::vector<Interval> kept;
  for (const Interval& m : minimal)
    if (kept.empty() || m.first >= kept.back().second) kept.push_back(m);
  return kept;
}

// From the nearest incompatible partner of each first site (ascending first sites): an interval
// contains no other exactly when it is (i, nearest(i)) and no later first site has its nearest
// partner at or before nearest(i). Then the greedy choice from the left.
std::vector<Interval> IntervalsFromNearest(const std::vector<Interval>& nearest) {
  std::vector<Interval> minimal;
  std::int64_t later = INT64_MAX;  // the smallest nearest partner of the later first sites
  for (auto it = nearest.rbegin(); it != nearest.rend(); ++it) {
    if (it->second < later) {
      minimal.push_back(*it);
      later = it->second;
    }
  }
  std::reverse(minimal.begin(), minimal.end());
  return KeptIntervals(minimal);
}

std::string RLine(double r) {
  const std::string label = "    Estimate of R, per gene: ";
  if (r >= 0 && r <= 0.009) return label + Format(r, "0.000");
  if (r >= 0.009 && r <= 0.09) return label + Format(r, "0.00");
  if (r >= 0.09 && r <= 99.9) return label + Format(r, "0.0");
  if (r >= 99.9 && r <= 10000) return label + Format(r, "0");
  return "    Estimate of R, per gene:   Greater than 10000";
}

}  // namespace

std::string FormatRPerGeneLine(double r) { return RLine(r); }

std::vector<Interval> RecombinationIntervals(const std::vector<Interval>& incompatible) {
  std::vector<Interval> first_partners;
  for (const Interval& p : incompatible)
    if (first_partners.empty() || first_partners.back().first != p.first) first_partners.push_back(p);
  return IntervalsFromNearest(first_partners);
}

namespace {

std::string EstimateText() {
  std::vector<std::int32_t> polymorphic;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c >= 1 && c <= 4) polymorphic.push_back(s);
  }
  const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
  const double k = RegionDiversitySum;
  const std::int32_t n = Set1SequenceCount;
  const float k_mean = static_cast<float>((n - 1) * k / n);
  double sum = 0;
  {
    const SequencePlanes planes(polymorphic, n);
    std::vector<std::int32_t> differences(static_cast<std::size_t>(n) + 1);
    for (std::int32_t i = 1; i <= n - 1; ++i) {
      planes.DifferencesAfter(i, n, differences.data());
      for (std::int32_t j = i + 1; j <= n; ++j) {
        const float d = static_cast<float>(differences[static_cast<std::size_t>(j)]) - k_mean;
        sum += static_cast<double>(d) * static_cast<double>(d);
      }
      RaiseGauge(static_cast<int>(Int(static_cast<double>(i) / n * 30)));
    }
  }
  const std::int32_t n2 = CheckInt32(static_cast<long long>(n) * n);
  const float sk2 = static_cast<float>((2 * sum + static_cast<double>(k_mean * k_mean) * n) / n2);
  // The per-site terms over the sites of classes 1 to 4: the polymorphic list, in its order.
  double h1 = 0, h2 = 0;
  for (const std::int32_t s : polymorphic) {
    const double h = (n - 1) * SiteDiversitySet1(s) / n;
    h1 += h;
    h2 += h * h;
  }
  const double theta = n * h1 / (n - 1);
  if (theta == 0) {
    AnalysisFailed = 1;
    MsgBox(DataMessage("No polymorphisms in the data.\rCan't estimate 4Nc and Rm parameters"),
           MsgButtons::OK, MsgIcon::Information, "Velmo");
    return {};
  }
  const double target = (static_cast<double>(sk2) - h1 + h2) / (theta * theta);
  const std::optional<double> solved = SolveGFunctionForC(target);
  const double r = solved.value_or(0.0);
  const float d = CountSitesBetweenExcludingGaps(RegionStart, RegionEnd);

  std::string text = FormatOutputHeader(net) + NewLine + " Number of polymorphic (segregating) sites, S: " +
                     CStr(static_cast<long long>(RegionPolymorphicSites)) + NewLine;
  text += NewLine + " Estimate of the recombination parameter, R (or C) (Hudson 1987)";
  text += NewLine + "    Variance of the sample distribution of Kij, Sk^2: " + Format(sk2, "0.000");
  text += NewLine + "    Estimate of Theta, per gene: " + Format(theta, "0.000");
  text += NewLine + "    Value of the function g(C,n): " + Format(target, "0.0000");
  text += NewLine + RLine(r);
  if (r <= 10000)
    text += NewLine + "    Estimate of R, between adjacent sites: " + Format(Divide(r, d), "0.0000") + NewLine + "   ";
  else
    text += NewLine;
  text += "    Average nucleotide distance between the most distant sites: " + Format(d, "0.00");
  return text;
}

// The list of items "(a,b)  ", five to a line, each line after CR LF and ten blanks.
std::string FormatIntervals(const std::vector<std::pair<std::int32_t, std::int32_t>>& items) {
  std::string text;
  for (std::size_t k = 0; k < items.size(); ++k) {
    if (k % 5 == 0) text += NewLine + Space(10);
    text += '(' + CStr(static_cast<long long>(items[k].first)) + "," + CStr(static_cast<long long>(items[k].second)) + ")  ";
  }
  return text;
}

void OutOfMemoryMessage() {
  MsgBox(std::string("             Out of memory !!!") + NewLine + NewLine +
             "I can't estimate the RM value. Try to reduce the number of polymorphic sites to be analyzed",
         MsgButtons::OK, MsgIcon::Critical, "Velmo");
}

// The incompatible pairs of the two-variant sites, without a table of pairs. Sites with the same
// column (the sequences that differ from sequence 1) share every four-gamete test, and a column
// that marks one sequence or all but one is compatible with every other; so the pair pass tests
// each pair of distinct columns of the other kind once and counts its pairs of sites. The
// intervals and the listed pairs then come from short scans along the sites.
class FourGameteScan {
 public:
  FourGameteScan(const SiteColumns& columns, std::int32_t n) : columns_(columns), pattern_(columns.Size(), -1) {
    // Distinct columns, numbered in order of their first site.
    std::unordered_map<std::uint64_t, std::vector<std::int32_t>> by_hash;
    const std::size_t w = columns.Words();
    for (std::size_t k = 0; k < columns.Size(); ++k) {
      const std::int32_t m = columns.Marked(k);
      if (m <= 1 || m >= n - 1) continue;
      const std::uint64_t* x = columns.Column(k);
      std::uint64_t h = 0x9E3779B97F4A7C15ull;
      for (std::size_t i = 0; i < w; ++i) h = (h ^ x[i]) * 0x100000001B3ull + (h >> 29);
      std::vector<std::int32_t>& same = by_hash[h];
      std::int32_t found = -1;
      for (const std::int32_t u : same)
        if (std::equal(x, x + w, columns.Column(first_[static_cast<std::size_t>(u)]))) found = u;
      if (found < 0) {
        found = static_cast<std::int32_t>(first_.size());
        first_.push_back(k);
        sites_of_.push_back(0);
        same.push_back(found);
      }
      pattern_[k] = found;
      ++sites_of_[static_cast<std::size_t>(found)];
    }
    partnered_.assign(first_.size(), 0);
  }

  // The pair pass: the number of incompatible pairs of sites, and which columns have a partner.
  long long CountIncompatible() {
    const std::size_t d = first_.size(), w = columns_.Words();
    long long total = 0;
    // The distinct columns side by side, so that the pass reads them in order; the outcome of a
    // test is added, not branched on (it is as often one as the other).
    std::vector<std::uint64_t> distinct(d * w);
    for (std::size_t u = 0; u < d; ++u) std::copy_n(columns_.Column(first_[u]), w, &distinct[u * w]);
    for (std::size_t u = 0; u + 1 < d; ++u) {
      const std::uint64_t* x = &distinct[u * w];
      long long partners = 0;
      if (w == 1) {
        const std::uint64_t x0 = x[0];
        for (std::size_t v = u + 1; v < d; ++v) {
          const std::uint64_t y = distinct[v];
          const bool four = ((x0 & ~y) != 0) & ((~x0 & y) != 0) & ((x0 & y) != 0);
          partners += four * sites_of_[v];
          partnered_[v] |= static_cast<char>(four);
        }
      } else {
        for (std::size_t v = u + 1; v < d; ++v) {
          const bool four = HasFourGametes(x, &distinct[v * w], w);
          partners += four * sites_of_[v];
          partnered_[v] |= static_cast<char>(four);
        }
      }
      if (partners > 0) partnered_[u] = 1;
      total += partners * sites_of_[u];
      RaiseGauge(static_cast<int>(Int(40 + static_cast<double>(u + 1) / static_cast<double>(d - 1) * 40)));
    }
    return total;
  }

  // The intervals that contain no other: (i, nearest(i)) where nearest(i) is the first site after i
  // with four gametes and comes before the nearest partner of every later site. From the right,
  // the scan of a site stops at that bound and at the next site of its own column (whose nearest
  // partner is then its own, already found or beyond the bound). Ascending order.
  [[nodiscard]] std::vector<Interval> MinimalIntervals(const std::vector<std::int32_t>& sites) const {
    const std::size_t s2 = pattern_.size(), w = columns_.Words();
    std::vector<std::size_t> next_same(first_.size(), s2);
    std::vector<Interval> minimal;
    std::size_t later = s2;
    for (std::size_t i = s2; i-- > 0;) {
      const std::int32_t u = pattern_[i];
      if (u < 0) continue;
      if (partnered_[static_cast<std::size_t>(u)]) {
        const std::uint64_t* x = columns_.Column(i);
        const std::size_t bound = std::min(later, next_same[static_cast<std::size_t>(u)]);
        for (std::size_t j = i + 1; j < bound; ++j)
          if (pattern_[j] >= 0 && HasFourGametes(x, columns_.Column(j), w)) {
            minimal.emplace_back(sites[i], sites[j]);
            later = j;
            break;
          }
      }
      next_same[static_cast<std::size_t>(u)] = i;
    }
    std::reverse(minimal.begin(), minimal.end());
    return minimal;
  }

  // The first `limit` incompatible pairs in list order (by first site, then second).
  [[nodiscard]] std::vector<Interval> FirstPairs(const std::vector<std::int32_t>& sites, std::size_t limit) const {
    const std::size_t s2 = pattern_.size(), w = columns_.Words();
    std::vector<Interval> pairs;
    for (std::size_t i = 0; i + 1 < s2 && pairs.size() < limit; ++i) {
      const std::int32_t u = pattern_[i];
      if (u < 0 || !partnered_[static_cast<std::size_t>(u)]) continue;
      const std::uint64_t* x = columns_.Column(i);
      for (std::size_t j = i + 1; j < s2 && pairs.size() < limit; ++j)
        if (pattern_[j] >= 0 && HasFourGametes(x, columns_.Column(j), w)) pairs.emplace_back(sites[i], sites[j]);
    }
    return pairs;
  }

 private:
  const SiteColumns& columns_;
  std::vector<std::int32_t> pattern_;  // per site: its distinct column, -1 when compatible with all
  std::vector<std::size_t> first_;     // per distinct column: its first site
  std::vector<long long> sites_of_;    // per distinct column: its number of sites
  std::vector<char> partnered_;        // per distinct column: incompatible with some other
};

std::string MinimumText() {
  std::vector<std::int32_t> sites;
  std::vector<std::int32_t> multi;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 1 || c == 2) sites.push_back(s);
    if (c == 3 || c == 4) multi.push_back(s);
  }
  const long long s2 = static_cast<long long>(sites.size());
  const std::int32_t n = Set1SequenceCount;
  SiteColumns columns;
  try {
    if (recombination_hooks.before_packing) recombination_hooks.before_packing();
    columns = SiteColumns(sites.size(), n);
  } catch (const std::bad_alloc&) {
    columns = {};
    OutOfMemoryMessage();
    RunOutcome = s2 < 5000 ? 1 : 2;
  }

  long long incompatible = 0;
  std::vector<std::pair<std::int32_t, std::int32_t>> listed;
  std::vector<std::pair<std::int32_t, std::int32_t>> events;
  if (RunOutcome == 2) {
    SetGaugePercent(100);
  } else if (RunOutcome == 1) {
    // Without the packed sites: the four-gamete test on the cells, counting only.
    for (long long i = 0; i < s2; ++i) RaiseGauge(static_cast<int>(Int(30 + static_cast<double>(i + 1) / s2 * 10)));
    for (long long i = 0; i + 1 < s2; ++i) {
      const char* x = std::as_const(Set1Matrix).Site(sites[static_cast<std::size_t>(i)]);
      for (long long j = i + 1; j < s2; ++j) {
        const char* y = std::as_const(Set1Matrix).Site(sites[static_cast<std::size_t>(j)]);
        bool f1 = false, f2 = false, f3 = false;
        for (std::int32_t q = 2; q <= n; ++q) {
          const bool di = x[q] != x[1], dj = y[q] != y[1];
          f1 |= !di && dj;
          f2 |= di && !dj;
          f3 |= di && dj;
        }
        if (f1 && f2 && f3) ++incompatible;
      }
      RaiseGauge(static_cast<int>(Int(40 + static_cast<double>(i + 1) / (s2 - 1) * 60)));
    }
  } else {
    // Each column marks the cells that differ from sequence 1's (the site's other nucleotide).
    for (long long i = 0; i < s2; ++i) {
      const char* cells = std::as_const(Set1Matrix).Site(sites[static_cast<std::size_t>(i)]);
      char other = cells[1];
      for (std::int32_t q = 2; q <= n; ++q)
        if (cells[q] != cells[1]) other = cells[q];
      columns.Mark(static_cast<std::size_t>(i), cells, n, other);
      RaiseGauge(static_cast<int>(Int(30 + static_cast<double>(i + 1) / s2 * 10)));
    }
    FourGameteScan scan(columns, n);
    incompatible = scan.CountIncompatible();
    RaiseGauge(80);
    if (incompatible > 0) {
      listed = scan.FirstPairs(sites, kListedItems);
      events = KeptIntervals(scan.MinimalIntervals(sites));
    }
  }

  std::string text = NewLine + NewLine + " Minimum number of recombination events (Hudson and Kaplan 1985)";
  if (RunOutcome != 0) text += NewLine + "    Not computed. There are too many polymorphic sites" + NewLine;
  if (RunOutcome == 2) return text;
  if (!multi.empty()) {
    text += NewLine + "    Sites segregating for three or four nucleotides were not considered";
    text += NewLine + (multi.size() == 1 ? "          Site position: " : "          Site positions: ");
    for (std::size_t k = 0; k < multi.size(); ++k) {
      if ((k + 1) % 15 == 0) text += NewLine + Space(10);
      text += ' ' + CStr(static_cast<long long>(multi[k]));
    }
  }
  text += NewLine + "    Number of pairwise comparisons analyzed: " + CStr(s2 * (s2 - 1) / 2);
  text += NewLine + "    Number of pairs of sites with four gametic types: " + CStr(incompatible);
  if (RunOutcome == 0) {
    if (incompatible >= kListedItems) text += NewLine + "       (Only the first 500 have been displayed)";
    text += FormatIntervals(listed);
    if (incompatible > 0) text += NewLine;
    const long long rm = static_cast<long long>(events.size());
    text += NewLine + "    Minimum number of recombination events, Rm: " + CStr(rm);
    if (rm > 0) {
      text += NewLine + "    Recombination has been detected between sites: ";
      if (rm >= kListedItems) {
        text += NewLine + "       (Only the first 500 have been displayed)";
        events.resize(kListedItems);
      }
      text += FormatIntervals(events);
    }
  }
  return text;
}

}  // namespace

double HudsonG(double c, std::int32_t n) {
  const double s97 = std::sqrt(97.0);
  const double l = std::log((13 + s97) * (2 * c + 13 - s97) / ((13 - s97) * (2 * c + 13 + s97))) / s97;
  const double a = std::log((c * c + 13 * c + 18) / 18) / 2 - 13 * l / 2;
  const double t1 = -c + (c - 1) * a + 2 * l * (7 * c + 9);
  const double t2 = (c * c / 2 + c + (5 - c) * a - 18 * l * (c + 1)) / n;
  const std::int32_t n2 = CheckInt32(static_cast<long long>(n) * n);
  const double t3 = (-c * c / 2 + 2 * c - 2 * a * (c + 9) - 4 * l * (2 * c + 9)) / n2;
  const double t4 = (-2 * c + 2 * a * (c + 7) + 12 * l * (c + 3)) / n2 / n;
  return CheckFinite(2 * (t2 + t1 + t3 + t4) / (c * c));
}

std::optional<double> SolveGFunctionForC(double target) {
  try {
    const std::int32_t n = Set1SequenceCount;
    double c = 0;
    for (;;) {
      double step = 1;
      if (c >= 0 && c <= 0.009)
        step = 0.001;
      else if (c >= 0.009 && c <= 0.09)
        step = 0.01;
      else if (c >= 0.09 && c <= 99.9)
        step = 0.1;
      c += step;
      const double g = HudsonG(c, n);
      if (target > g || c > 10000) return c;
    }
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox(DataMessage("Error computing g(C,n) function"), MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
    return std::nullopt;
  }
}

float CountSitesBetweenExcludingGaps(std::int32_t first, std::int32_t last) {
  float gapped = 0;
  for (std::int32_t s = first; s <= last; ++s)
    if (SiteClassSet1(s) == 5) gapped += static_cast<float>(SiteDiversitySet1(s));
  const float d = static_cast<float>(static_cast<double>(last - first) - static_cast<double>(gapped) / Set1SequenceCount);
  return d < 0 ? 0.0f : d;
}

void EstimateRecombinationR() {
  try {
    std::string text = EstimateText();
    if (AnalysisFailed == 1 && text.empty()) return;
    result_output().SetText(text);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox(DataMessage("Error computing the recombination parameter"), MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

void ComputeMinimumRecombinationRm() {
  try {
    const std::string text = MinimumText();
    result_output().Append(text);
    SetGaugePercent(100);
  } catch (const std::exception& e) {
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      OutOfMemoryMessage();
      RunOutcome = 1;
    }
    AnalysisFailed = 1;
    MsgBox(DataMessage("Error computing Recombination Rm"), MsgButtons::OK, MsgIcon::Exclamation, "Velmo");
  }
}

static StateReset reset_recombination_hooks([] { recombination_hooks = {}; });

}  // namespace velmo
