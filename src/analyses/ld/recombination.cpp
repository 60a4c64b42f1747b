#include "analyses/ld/recombination.hpp"

#include <bit>
#include <cstdint>
#include <cmath>
#include <exception>
#include <string>
#include <utility>
#include <vector>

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
    for (std::size_t k = 0; k < sites.size(); ++k) {
      const char* cells = Set1Matrix.Site(sites[k]);
      char seen[4] = {0, 0, 0, 0};
      int kinds = 0;
      for (std::int32_t q = 1; q <= n; ++q) {
        int code = 0;
        while (code < kinds && seen[code] != cells[q]) ++code;
        if (code == kinds) {
          if (kinds == 4) RaiseError(kErrSubscript);  // not a site of one to four nucleotides
          seen[kinds++] = cells[q];
        }
        const std::uint64_t bit = std::uint64_t{1} << (k % 64);
        const std::size_t at = static_cast<std::size_t>(q) * words_ + k / 64;
        if (code & 1) low_[at] |= bit;
        if (code & 2) high_[at] |= bit;
      }
    }
  }
  [[nodiscard]] std::int32_t Differences(std::int32_t i, std::int32_t j) const {
    const std::uint64_t* li = low_.data() + static_cast<std::size_t>(i) * words_;
    const std::uint64_t* lj = low_.data() + static_cast<std::size_t>(j) * words_;
    const std::uint64_t* hi = high_.data() + static_cast<std::size_t>(i) * words_;
    const std::uint64_t* hj = high_.data() + static_cast<std::size_t>(j) * words_;
    std::int32_t k = 0;
    for (std::size_t w = 0; w < words_; ++w) k += std::popcount((li[w] ^ lj[w]) | (hi[w] ^ hj[w]));
    return k;
  }

 private:
  std::size_t words_;
  std::vector<std::uint64_t> low_, high_;
};

using Interval = std::pair<std::int32_t, std::int32_t>;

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
  RaiseGauge(90);
  std::vector<Interval> kept;
  for (auto it = minimal.rbegin(); it != minimal.rend(); ++it)
    if (kept.empty() || it->first >= kept.back().second) kept.push_back(*it);
  return kept;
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
    for (std::int32_t i = 1; i <= n - 1; ++i) {
      for (std::int32_t j = i + 1; j <= n; ++j) {
        const float d = static_cast<float>(planes.Differences(i, j)) - k_mean;
        sum += static_cast<double>(d) * static_cast<double>(d);
      }
      RaiseGauge(static_cast<int>(Int(static_cast<double>(i) / n * 30)));
    }
  }
  const std::int32_t n2 = CheckInt32(static_cast<long long>(n) * n);
  const float sk2 = static_cast<float>((2 * sum + static_cast<double>(k_mean * k_mean) * n) / n2);
  double h1 = 0, h2 = 0;
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    const std::int16_t c = SiteClassSet1(s);
    if (c == 0 || c == 5) continue;
    const double h = (n - 1) * SiteDiversitySet1(s) / n;
    h1 += h;
    h2 += h * h;
  }
  const double theta = n * h1 / (n - 1);
  if (theta == 0) {
    AnalysisFailed = 1;
    MsgBox(DataMessage(std::string("No polymorphisms in the data.") + kCr + "Can't estimate 4Nc and Rm parameters"),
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
    text += "(" + CStr(static_cast<long long>(items[k].first)) + "," + CStr(static_cast<long long>(items[k].second)) + ")  ";
  }
  return text;
}

void OutOfMemoryMessage() {
  MsgBox(std::string("             Out of memory !!!") + NewLine + NewLine +
             "I can't estimate the RM value. Try to reduce the number of polymorphic sites to be analyzed",
         MsgButtons::OK, MsgIcon::Critical, "Velmo");
}

// One bit per sequence, set where the cell differs from sequence 1's.
struct PackedDifferences {
  std::size_t words = 0;
  std::vector<std::uint64_t> bits;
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
  PackedDifferences packed;
  try {
    if (recombination_hooks.before_packing) recombination_hooks.before_packing();
    packed.words = Words(static_cast<std::size_t>(n));
    packed.bits.assign(sites.size() * packed.words, 0);
  } catch (const std::bad_alloc&) {
    packed.bits = {};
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
      const char* x = Set1Matrix.Site(sites[static_cast<std::size_t>(i)]);
      for (long long j = i + 1; j < s2; ++j) {
        const char* y = Set1Matrix.Site(sites[static_cast<std::size_t>(j)]);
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
    const std::size_t w = packed.words;
    for (long long i = 0; i < s2; ++i) {
      const char* cells = Set1Matrix.Site(sites[static_cast<std::size_t>(i)]);
      std::uint64_t* row = packed.bits.data() + static_cast<std::size_t>(i) * w;
      for (std::int32_t q = 2; q <= n; ++q)
        if (cells[q] != cells[1]) row[static_cast<std::size_t>(q - 1) / 64] |= std::uint64_t{1} << ((q - 1) % 64);
      RaiseGauge(static_cast<int>(Int(30 + static_cast<double>(i + 1) / s2 * 10)));
    }
    // nearest[i]: the first partner j > i with four gametes (-1: none).
    std::vector<long long> nearest(sites.size(), -1);
    for (long long i = 0; i + 1 < s2; ++i) {
      const std::uint64_t* x = packed.bits.data() + static_cast<std::size_t>(i) * w;
      for (long long j = i + 1; j < s2; ++j) {
        const std::uint64_t* y = packed.bits.data() + static_cast<std::size_t>(j) * w;
        std::uint64_t f1 = 0, f2 = 0, f3 = 0;
        for (std::size_t k = 0; k < w; ++k) {
          f1 |= ~x[k] & y[k];
          f2 |= x[k] & ~y[k];
          f3 |= x[k] & y[k];
        }
        if (f1 != 0 && f2 != 0 && f3 != 0) {
          ++incompatible;
          if (nearest[static_cast<std::size_t>(i)] < 0) nearest[static_cast<std::size_t>(i)] = j;
          if (listed.size() < kListedItems) listed.emplace_back(sites[static_cast<std::size_t>(i)], sites[static_cast<std::size_t>(j)]);
        }
      }
      RaiseGauge(static_cast<int>(Int(40 + static_cast<double>(i + 1) / (s2 - 1) * 40)));
    }
    std::vector<Interval> first_partners;
    for (std::size_t i = 0; i < nearest.size(); ++i)
      if (nearest[i] >= 0) first_partners.emplace_back(sites[i], sites[static_cast<std::size_t>(nearest[i])]);
    events = IntervalsFromNearest(first_partners);
  }

  std::string text = NewLine + NewLine + " Minimum number of recombination events (Hudson and Kaplan 1985)";
  if (RunOutcome != 0) text += NewLine + "    Not computed. There are too many polymorphic sites" + NewLine;
  if (RunOutcome == 2) return text;
  if (!multi.empty()) {
    text += NewLine + "    Sites segregating for three or four nucleotides were not considered";
    text += NewLine + (multi.size() == 1 ? "          Site position: " : "          Site positions: ");
    for (std::size_t k = 0; k < multi.size(); ++k) {
      if ((k + 1) % 15 == 0) text += NewLine + Space(10);
      text += " " + CStr(static_cast<long long>(multi[k]));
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
