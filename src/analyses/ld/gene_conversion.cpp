#include "analyses/ld/gene_conversion.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <exception>
#include <utility>

#include "analyses/polymorphism/sliding_windows.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "shell/enabling.hpp"
#include "shell/result_output.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {

std::int32_t ConvertedSiteCount = 0;
Array1<std::int16_t> ConvertedSiteSet;
Array1<std::int16_t> ConvertedSiteSequence;
Array1<std::int32_t> ConvertedSitePosition;
std::int32_t ConversionTractCount = 0;
Array1<std::int16_t> ConversionTractSet;
Array1<std::int16_t> ConversionTractSequence;
Array1<std::int32_t> ConversionTractFirstSite;
Array1<std::int32_t> ConversionTractLastSite;
Array1<std::int32_t> ConversionTractLength;

namespace {

// A, T, C, G as 0 to 3 (the order of every count here); any other cell 4.
constexpr std::array<std::uint8_t, 256> kNucleotide = [] {
  std::array<std::uint8_t, 256> t{};
  t.fill(4);
  t['A'] = 0;
  t['T'] = 1;
  t['C'] = 2;
  t['G'] = 3;
  return t;
}();
std::uint8_t Code(char c) { return kNucleotide[static_cast<unsigned char>(c)]; }

std::int32_t CountEqual(const char* cells, std::int32_t n, char x) {
  std::int32_t k = 0;
  for (std::int32_t r = 1; r <= n; ++r) k += cells[r] == x ? 1 : 0;
  return k;
}
// Counts A, T, C, G and the other cells among rows 1..n of a column: one plain comparison pass a
// nucleotide, which the compiler turns into wide comparisons.
void CountColumn(const char* cells, std::int32_t n, std::int32_t c[5]) {
  c[0] = CountEqual(cells, n, 'A');
  c[1] = CountEqual(cells, n, 'T');
  c[2] = CountEqual(cells, n, 'C');
  c[3] = CountEqual(cells, n, 'G');
  c[4] = n - c[0] - c[1] - c[2] - c[3];
}

// The informative-site rule, in double precision.
bool InformativeCounts(const std::int32_t c1[5], std::int32_t n1, const std::int32_t c2[5], std::int32_t n2) {
  for (int x = 0; x < 4; ++x) {
    const double f1 = static_cast<double>(c1[x]) / n1;
    const double f2 = static_cast<double>(c2[x]) / n2;
    if ((f2 <= 0.2 && 3 * f2 <= f1) || (f1 <= 0.2 && 3 * f1 <= f2)) return true;
  }
  return false;
}

// What a cell does to its sequence's run at an informative site.
enum class Step : std::uint8_t { None = 0, Convert = 1, Close = 2 };
// The shares of a cell's nucleotide in its own set and in the other one, in single precision.
Step StepOf(std::int32_t own_count, std::int32_t own_n, std::int32_t other_count, std::int32_t other_n) {
  const float own = static_cast<float>(static_cast<double>(own_count) / own_n);
  const float other = static_cast<float>(static_cast<double>(other_count) / other_n);
  const float three_own = 3.0f * own;
  if (own <= 0.2f && three_own <= other) return Step::Convert;
  if (own > 0.2f && other == 0.0f) return Step::Close;
  return Step::None;
}

// The step each of A, T, C, G of each set takes at an informative site (a cell outside the four
// has its shares counted cell by cell).
using SiteSteps = std::array<std::array<Step, 4>, 2>;

void CheckRegion(const ConversionSets& s) {
  if (s.set1 == nullptr || s.set2 == nullptr || s.class1 == nullptr || s.class2 == nullptr) RaiseError(kErrSubscript);
  if (s.first < 1 || s.last < s.first || s.last > s.sites || s.last > s.set1->Sites() || s.last > s.set2->Sites() ||
      s.last > s.class1->Upper() || s.last > s.class2->Upper() || s.n1 > s.set1->Sequences() ||
      s.n2 > s.set2->Sequences() || s.n1 < 1 || s.n2 < 1)
    RaiseError(kErrSubscript);
}

// Raises the gauge to base + span * done / total, working the value out only when `done` reaches
// the next whole step.
class GaugeBand {
 public:
  GaugeBand(int base, int span, double total) : base_(base), span_(span), total_(total > 0 ? total : 1) {}
  void At(double done) {
    if (done < next_) return;
    const int v = static_cast<int>(Int(base_ + span_ * done / total_));
    if (v > last_) {
      last_ = v;
      RaiseGauge(v);
    }
    // The amount of work at which the value passes v + 1 (a little early rather than late).
    next_ = (static_cast<double>(v + 1 - base_) * total_ / span_) * (1 - 1e-12);
  }

 private:
  int base_, span_;
  double total_;
  int last_ = -1;
  double next_ = 0;
};

// Most sites of a long region hold one nucleotide in both sets and are read only for their first
// cells, one column of each set apart: asking for the columns some sites ahead keeps the walk from
// waiting on memory at every site.
constexpr std::int32_t kReadAhead = 48;
void ReadAhead(const ConversionSets& s, std::int32_t site) {
  if (site > s.last) return;
  __builtin_prefetch(s.set1->Site(site) + 1);
  __builtin_prefetch(s.set2->Site(site) + 1);
}

// The sites that can be informative, in order: those polymorphic in a set and a gap site in neither,
// and the fixed differences (each set monomorphic, the two different), which also go to `found`;
// the class-5 sites of each set go to `gap_sites`. Only the first cells of the sets are read.
std::vector<std::int32_t> FindCandidateSites(const ConversionSets& s, ConversionSearch& found,
                                             std::array<std::vector<std::int32_t>, 2>& gap_sites) {
  std::vector<std::int32_t> out;
  GaugeBand gauge(50, 10, static_cast<double>(s.last) - s.first + 1);
  for (std::int32_t site = s.first; site <= s.last; ++site) {
    ReadAhead(s, site + kReadAhead);
    const std::int16_t k1 = (*s.class1)(site), k2 = (*s.class2)(site);
    if (k1 == 5) gap_sites[0].push_back(site);
    if (k2 == 5) gap_sites[1].push_back(site);
    if (k1 != 5 && k2 != 5) {
      if (k1 != 0 || k2 != 0) {
        out.push_back(site);
      } else if (s.set1->Site(site)[1] != s.set2->Site(site)[1]) {
        out.push_back(site);
        found.fixed.push_back(site);
      }
    }
    gauge.At(static_cast<double>(site) - s.first + 1);
  }
  return out;
}

SiteSteps StepsOf(const std::int32_t c1[5], std::int32_t n1, const std::int32_t c2[5], std::int32_t n2) {
  SiteSteps steps{};
  for (std::size_t x = 0; x < 4; ++x) {
    steps[0][x] = StepOf(c1[x], n1, c2[x], n2);
    steps[1][x] = StepOf(c2[x], n2, c1[x], n1);
  }
  return steps;
}

// The open run of one sequence; `entry` is the list entry of its first site.
struct Run {
  std::int32_t length = 0;
  std::int32_t first = 0;
  std::int32_t last = 0;
  std::size_t entry = 0;
};

}  // namespace

ConversionSets AnalysedConversionSets() {
  ConversionSets s;
  s.set1 = &Set1Matrix;
  s.set2 = &Set2Matrix;
  s.n1 = Set1SequenceCount;
  s.n2 = Set2SequenceCount;
  s.class1 = &SiteClassSet1.Cells();
  s.class2 = &SiteClassSet2.Cells();
  s.first = RegionStart;
  s.last = RegionEnd;
  s.sites = AnalysisNumSites;
  return s;
}

ConversionSearch FindConversionTracts(const ConversionSets& s) {
  CheckRegion(s);
  if (s.n1 > 32767 || s.n2 > 32767) RaiseError(kErrOverflow);
  ConversionSearch out;
  // The class-5 sites of each set: only there can a sequence hold a "-".
  std::array<std::vector<std::int32_t>, 2> gap_sites;
  const std::vector<std::int32_t> candidates = FindCandidateSites(s, out, gap_sites);
  const SiteMatrix<char>* matrix[2] = {s.set1, s.set2};
  const std::int32_t n[2] = {s.n1, s.n2};
  const auto distance = [&](int k, std::int32_t row, std::int32_t first, std::int32_t last) {
    std::int32_t d = last - first + 1;
    const auto& gaps = gap_sites[static_cast<std::size_t>(k)];
    for (auto it = std::lower_bound(gaps.begin(), gaps.end(), first); it != gaps.end() && *it <= last; ++it)
      if ((*matrix[k])(*it, row) == '-') --d;
    return d;
  };

  std::vector<ConvertedSite>& listed = out.converted;
  std::vector<Run> runs(static_cast<std::size_t>(s.n1) + static_cast<std::size_t>(s.n2));
  // A run of one site leaves no tract, and its entry is withdrawn (set 0, removed at the end).
  const auto close = [&](Run& u, int k, std::int32_t row) {
    if (u.length >= 2)
      out.tracts.push_back({static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(row), u.first, u.last,
                            distance(k, row, u.first, u.last)});
    else
      listed[u.entry].set = 0;
    u.length = 0;
  };
  // Each candidate column is counted and, when informative, scanned at once, while it is at hand.
  GaugeBand gauge(60, 30, static_cast<double>(candidates.size()));
  std::size_t next_fixed = 0;
  std::int32_t c1[5], c2[5];
  for (std::size_t i = 0; i < candidates.size(); ++i) {
    const std::int32_t site = candidates[i];
    gauge.At(static_cast<double>(i + 1));
    if (next_fixed < out.fixed.size() && out.fixed[next_fixed] == site) {
      // Every sequence holds its set's only nucleotide, absent from the other set: all runs close.
      ++next_fixed;
      for (int k = 0; k < 2; ++k)
        for (std::int32_t r = 1; r <= n[k]; ++r) {
          Run& u = runs[static_cast<std::size_t>(k == 0 ? 0 : s.n1) + static_cast<std::size_t>(r - 1)];
          if (u.length > 0) close(u, k, r);
        }
      continue;
    }
    const char* col[2] = {s.set1->Site(site), s.set2->Site(site)};
    CountColumn(col[0], s.n1, c1);
    CountColumn(col[1], s.n2, c2);
    ConversionSiteCounts counts;
    counts.site = site;
    for (int x = 0; x < 4; ++x) {
      counts.c1[x] = static_cast<std::uint16_t>(c1[x]);
      counts.c2[x] = static_cast<std::uint16_t>(c2[x]);
    }
    out.polymorphic.push_back(counts);
    if (!InformativeCounts(c1, s.n1, c2, s.n2)) continue;
    const SiteSteps site_steps = StepsOf(c1, s.n1, c2, s.n2);
    for (int k = 0; k < 2; ++k) {
      const char* own = col[k];
      const char* other = col[1 - k];
      Run* run = runs.data() + (k == 0 ? 0 : s.n1);
      const auto& steps = site_steps[static_cast<std::size_t>(k)];
      for (std::int32_t r = 1; r <= n[k]; ++r) {
        const char x = own[r];
        const std::uint8_t code = Code(x);
        const Step step = code < 4 ? steps[code]
                                   : StepOf(CountEqual(own, n[k], x), n[k], CountEqual(other, n[1 - k], x), n[1 - k]);
        Run& u = run[r - 1];
        if (step == Step::Convert) {
          if (u.length == 0) {
            u.first = site;
            u.length = 1;
            u.entry = listed.size();
          } else {
            u.last = site;
            ++u.length;
          }
          // Entries come site by site, so the list is in site order as it grows.
          listed.push_back({static_cast<std::int16_t>(k + 1), static_cast<std::int16_t>(r), site});
        } else if (step == Step::Close && u.length > 0) {
          close(u, k, r);
        }
      }
    }
  }
  for (int k = 0; k < 2; ++k)
    for (std::int32_t r = 1; r <= n[k]; ++r) {
      Run& u = runs[static_cast<std::size_t>(k == 0 ? 0 : s.n1) + static_cast<std::size_t>(r - 1)];
      if (u.length > 0) close(u, k, r);
    }
  RaiseGauge(90);

  // Tracts by set and sequence; within a sequence they were closed in site order.
  std::stable_sort(out.tracts.begin(), out.tracts.end(), [](const ConversionTract& a, const ConversionTract& b) {
    return a.set != b.set ? a.set < b.set : a.sequence < b.sequence;
  });
  listed.erase(std::remove_if(listed.begin(), listed.end(), [](const ConvertedSite& e) { return e.set == 0; }),
               listed.end());
  return out;
}

float ConversionSiteWeight(const std::int32_t c1[4], std::int32_t n1, const std::int32_t c2[4], std::int32_t n2) {
  const double r1 = 1.0 / n1, r2 = 1.0 / n2;
  double sum = 0;
  for (int x = 0; x < 4; ++x) {
    const double f1 = static_cast<double>(c1[x]) / n1;
    const double f2 = static_cast<double>(c2[x]) / n2;
    const double e1 = (f1 * (n1 - 1) + 1) * r1;
    const double e2 = (f2 * (n2 - 1) + 1) * r2;
    if (e2 <= 0.2 && f1 >= 3 * e2) sum += f1;
    if (e1 <= 0.2 && f2 >= 3 * e1) sum += f2;
  }
  return static_cast<float>(0.5 * sum);
}

std::vector<float> WeighConversionSites(const ConversionSets& s, const ConversionSearch& found,
                                       const std::vector<ConvertedSite>& converted) {
  CheckRegion(s);
  std::vector<float> w(static_cast<std::size_t>(s.sites) + 1, 0.0f);
  const auto in_region = [&](std::int32_t site) { return site >= s.first && site <= s.last; };
  for (const std::int32_t site : found.fixed) {
    // A fixed difference: what the weight formula gives for it.
    if (!in_region(site)) continue;
    const int large = (s.n1 >= 5 ? 1 : 0) + (s.n2 >= 5 ? 1 : 0);
    w[static_cast<std::size_t>(site)] = large == 2 ? 1.0f : large == 1 ? 0.5f : 0.0f;
  }
  GaugeBand gauge(90, 10, static_cast<double>(found.polymorphic.size()));
  std::size_t t = 0;
  const SiteMatrix<char>* matrix[2] = {s.set1, s.set2};
  for (std::size_t i = 0; i < found.polymorphic.size(); ++i) {
    const ConversionSiteCounts& counts = found.polymorphic[i];
    const std::int32_t site = counts.site;
    if (!in_region(site)) continue;
    std::int32_t c1[4], c2[4];
    for (int x = 0; x < 4; ++x) {
      c1[x] = counts.c1[x];
      c2[x] = counts.c2[x];
    }
    while (t < converted.size() && converted[t].site < site) ++t;
    if (t < converted.size() && converted[t].site == site) {
      // The converted rows count as their set's most frequent nucleotide.
      std::int32_t* c[2] = {c1, c2};
      std::int32_t stars[2] = {0, 0};
      for (; t < converted.size() && converted[t].site == site; ++t) {
        const int k = converted[t].set == 1 ? 0 : 1;
        const std::uint8_t code = Code((*matrix[k])(site, converted[t].sequence));
        if (code < 4) --c[k][code];
        ++stars[k];
      }
      for (int k = 0; k < 2; ++k) {
        int top = 0;
        for (int x = 1; x < 4; ++x)
          if (c[k][x] > c[k][top]) top = x;
        c[k][top] += stars[k];
      }
    }
    w[static_cast<std::size_t>(site)] = ConversionSiteWeight(c1, s.n1, c2, s.n2);
    gauge.At(static_cast<double>(i + 1));
  }
  RaiseGauge(100);
  return w;
}

namespace {

// Every non-zero weight is a single-precision value of at least 2^-16, so a whole number of 2^-40
// units: sums of these units are exact in 128 bits, whatever the length of the stretch.
using Units = __int128;
Units WeightUnits(float w) { return static_cast<Units>(std::llround(std::ldexp(static_cast<double>(w), 40))); }
double UnitsValue(Units u) { return std::ldexp(static_cast<double>(u), -40); }

bool NetSite(std::int32_t site) { return SiteClassSet1(site) != 5 && SiteClassSet2(site) != 5; }

}  // namespace

PsiOfStretch PsiOverRegion(const ConversionSets& s, const float* weights) {
  PsiOfStretch p;
  Units sum = 0;
  for (std::int32_t site = s.first; site <= s.last; ++site) {
    if ((*s.class1)(site) == 5 || (*s.class2)(site) == 5) continue;
    ++p.net_sites;
    const float w = weights[site];
    if (w > 0) ++p.informative;
    sum += WeightUnits(w);
  }
  p.psi = p.net_sites > 0 ? UnitsValue(sum) / p.net_sites : 0.0;
  return p;
}

std::string FormatGeneConversionReport(const ConversionReportInput& in) {
  std::string t;
  // Two lines of about 130 characters a tract: one allocation however many tracts are listed.
  t.reserve(1024 + in.data_file.size() + in.window_header.size() + in.tracts.size() * 160);
  t += NewLine + " Input Data File: " + in.data_file;
  t += NewLine + " Selected region: " + CStr(static_cast<long long>(in.first)) + "-" +
       CStr(static_cast<long long>(in.last)) +
       "     Number of sites: " + CStr(static_cast<long long>(in.last) - in.first + 1);
  t += NewLine + " Total sites (excluding alignment gaps): " + CStr(static_cast<long long>(in.psi.net_sites));
  if (in.whole_file_gaps) t += NewLine + " Sites with alignment gaps in the complete data file have been excluded";
  t += NewLine + NewLine + " Population 1: " + in.name1;
  t += NewLine + "   Number of sequences: " + CStr(static_cast<long long>(in.n1));
  t += NewLine + " Population 2: " + in.name2;
  t += NewLine + "   Number of sequences: " + CStr(static_cast<long long>(in.n2));
  t += NewLine + NewLine + " Number of Gene Conversion tracts identified:  " +
       CStr(static_cast<long long>(in.tracts.size())) + NewLine;
  for (std::size_t i = 0; i < in.tracts.size(); ++i) {
    const ConversionTract& tr = in.tracts[i];
    t.append("     Line: ").append(in.tract_names.at(i)).append(tr.set == 1 ? " (population 1)" : " (population 2)");
    t.append(". Tract located between sites: ").append(CStr(static_cast<long long>(tr.first))).append("-");
    t.append(CStr(static_cast<long long>(tr.last))).append(NewLine);
    t.append("           Nucleotide distance (excluding gaps): ").append(CStr(static_cast<long long>(tr.length)));
    t.append(NewLine);
  }
  t += NewLine + " Average number of informative nucleotide sites per site, Psi: " + Format(in.psi.psi, "0.00000");
  t += NewLine + " Number of sites with information: " + CStr(static_cast<long long>(in.psi.informative));
  if (!in.window_header.empty()) t += NewLine + in.window_header;
  return t;
}

std::vector<std::vector<std::string>> InformativeSiteRows(const ConversionSets& s, const float* weights) {
  std::vector<std::vector<std::string>> rows;
  for (std::int32_t site = s.first; site <= s.last; ++site) {
    if ((*s.class1)(site) == 5 || (*s.class2)(site) == 5) continue;
    const float w = weights[site];
    if (w > 0)
      rows.push_back({FormatText(CStr(static_cast<long long>(site)), "@@@@@"), Format(static_cast<double>(w), "0.00000")});
  }
  return rows;
}

std::vector<PsiWindowRow> PsiWindowRows(const float* weights) {
  std::vector<PsiWindowRow> rows;
  // The sum of the net sites of the current window, kept as both ends move on.
  std::int32_t lo = RegionStart, hi = RegionStart - 1;
  Units sum = 0;
  const auto units = [&](std::int32_t site) { return NetSite(site) ? WeightUnits(weights[site]) : Units{0}; };
  (void)WalkSlidingWindows(
      PlannedWindowCount(),
      [&](std::int32_t, const WindowPlace& w) {
        while (hi < w.last) sum += units(++hi);
        while (lo < w.first) sum -= units(lo++);
        const float psi = w.net != 0 ? static_cast<float>(UnitsValue(sum) / w.net) : 0.0f;
        PsiWindowRow row;
        row.cells = {WindowRangeCell(w), WindowMidpointCell(w), Format(static_cast<double>(psi), "0.00000")};
        row.midpoint = static_cast<float>(w.midpoint);
        row.psi = psi;
        rows.push_back(std::move(row));
      },
      GapSites::Set1OrSet2);
  return rows;
}

namespace {

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

// What the tract search counted, kept for the weights of the same run.
ConversionSearch counted_sites;

std::vector<ConvertedSite> PublishedConvertedSites() {
  std::vector<ConvertedSite> list(static_cast<std::size_t>(std::max<std::int32_t>(ConvertedSiteCount, 0)));
  for (std::int32_t t = 1; t <= ConvertedSiteCount; ++t)
    list[static_cast<std::size_t>(t - 1)] = {ConvertedSiteSet(t), ConvertedSiteSequence(t), ConvertedSitePosition(t)};
  return list;
}

}  // namespace

void IdentifyGeneConversionTracts() {
  GeneConversionSiteMarks.ReDim(AnalysisNumSites);
  ConvertedSiteCount = 0;
  ConversionTractCount = 0;
  counted_sites = {};
  try {
    ConversionSearch found = FindConversionTracts(AnalysedConversionSets());
    const auto entries = static_cast<std::int32_t>(found.converted.size());
    ConvertedSiteSet.ReDim(entries);
    ConvertedSiteSequence.ReDim(entries);
    ConvertedSitePosition.ReDim(entries);
    for (std::int32_t t = 1; t <= entries; ++t) {
      const ConvertedSite& e = found.converted[static_cast<std::size_t>(t - 1)];
      ConvertedSiteSet(t) = e.set;
      ConvertedSiteSequence(t) = e.sequence;
      ConvertedSitePosition(t) = e.site;
      GeneConversionSiteMarks(e.site) = -1.0f;
    }
    ConvertedSiteCount = entries;
    const auto tracts = static_cast<std::int32_t>(found.tracts.size());
    ConversionTractSet.ReDim(tracts);
    ConversionTractSequence.ReDim(tracts);
    ConversionTractFirstSite.ReDim(tracts);
    ConversionTractLastSite.ReDim(tracts);
    ConversionTractLength.ReDim(tracts);
    for (std::int32_t t = 1; t <= tracts; ++t) {
      const ConversionTract& tr = found.tracts[static_cast<std::size_t>(t - 1)];
      ConversionTractSet(t) = tr.set;
      ConversionTractSequence(t) = tr.sequence;
      ConversionTractFirstSite(t) = tr.first;
      ConversionTractLastSite(t) = tr.last;
      ConversionTractLength(t) = tr.length;
    }
    ConversionTractCount = tracts;
    counted_sites.polymorphic = std::move(found.polymorphic);
    counted_sites.fixed = std::move(found.fixed);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error identifying tracts");
  }
}

void ComputeGeneConversionPsi() {
  try {
    const std::vector<float> w = WeighConversionSites(AnalysedConversionSets(), counted_sites, PublishedConvertedSites());
    const ConversionSets s = AnalysedConversionSets();
    if (GeneConversionSiteMarks.Upper() < s.last) RaiseError(kErrSubscript);
    for (std::int32_t site = s.first; site <= s.last; ++site)
      GeneConversionSiteMarks(site) = w[static_cast<std::size_t>(site)];
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error computing Psi");
  }
}

void WriteGeneConversionResults(std::int16_t set1Index, std::int16_t set2Index) {
  try {
    const ConversionSets s = AnalysedConversionSets();
    if (GeneConversionSiteMarks.Upper() < s.last || s.first < 1) RaiseError(kErrSubscript);
    ConversionReportInput in;
    in.data_file = DataFileShortName;
    in.first = RegionStart;
    in.last = RegionEnd;
    in.whole_file_gaps = GapExclusionMode(FileSlot()) == 2;
    in.name1 = SequenceSets(set1Index).nombre();
    in.name2 = SequenceSets(set2Index).nombre();
    in.n1 = Set1SequenceCount;
    in.n2 = Set2SequenceCount;
    for (std::int32_t t = 1; t <= ConversionTractCount; ++t) {
      const ConversionTract tr{ConversionTractSet(t), ConversionTractSequence(t), ConversionTractFirstSite(t),
                               ConversionTractLastSite(t), ConversionTractLength(t)};
      in.tracts.push_back(tr);
      in.tract_names.push_back(RTrim(tr.set == 1 ? Set1Names(tr.sequence).view() : Set2Names(tr.sequence).view()));
    }
    in.psi = PsiOverRegion(s, GeneConversionSiteMarks.data());
    if (AnalysisSubMode == 1) in.window_header = FormatSlidingWindowHeader();
    result_output().SetText(FormatGeneConversionReport(in));
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error computing Psi.");
  }
}

void ShowGeneConversionSites() {
  try {
    const ConversionSets s = AnalysedConversionSets();
    if (GeneConversionSiteMarks.Upper() < s.last || s.first < 1) RaiseError(kErrSubscript);
    std::vector<std::vector<std::string>> rows = InformativeSiteRows(s, GeneConversionSiteMarks.data());
    if (rows.empty()) return;
    OutputHasGrid = 1;
    ResultGrid g = MakeWindowTable(3000, {"Site", "Psi"}, {1500, 1200}, std::move(rows));
    g.fixed_cols = 1;
    g.fixed_alignment = {3, -1};
    g.col_alignment = {3, 3};
    result_output().SetGrid(g);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error.  Can't display Gene Conversion informative sites");
  }
}

void WriteSlidingWindowPsi() {
  try {
    if (GeneConversionSiteMarks.Upper() < RegionEnd || RegionStart < 1) RaiseError(kErrSubscript);
    const std::int16_t planned = PlannedWindowCount();
    RefreshOpenWindows();
    const std::vector<PsiWindowRow> rows = PsiWindowRows(GeneConversionSiteMarks.data());
    GraphData.ReDim(2, planned);
    std::vector<std::vector<std::string>> cells;
    cells.reserve(rows.size());
    for (std::size_t r = 0; r < rows.size(); ++r) {
      const long point = static_cast<long>(r) + 1;
      GraphData(1, point) = rows[r].midpoint;
      GraphData(2, point) = rows[r].psi;
      cells.push_back(rows[r].cells);
    }
    ResultGrid g = MakeWindowTable(3970, {"Window", "Midpoint", "Psi"}, {1650, 950, 1000}, std::move(cells));
    g.fixed_alignment = {3, 3, 3};
    result_output().SetGrid(g);
    GraphPointCount = static_cast<std::int32_t>(rows.size());
    SetToolbarState(57);
    GraphKind = 4;
    BetweenSetsWindowTooBig = 0;
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn(std::string("Output too big.  Can't display it.") + kCr + "Try to increase the step size (Sliding window)");
    BetweenSetsWindowTooBig = 1;
  }
}

static StateReset reset_gene_conversion([] {
  counted_sites = {};
  ConvertedSiteCount = 0;
  ConversionTractCount = 0;
  ConvertedSiteSet.Erase();
  ConvertedSiteSequence.Erase();
  ConvertedSitePosition.Erase();
  ConversionTractSet.Erase();
  ConversionTractSequence.Erase();
  ConversionTractFirstSite.Erase();
  ConversionTractLastSite.Erase();
  ConversionTractLength.Erase();
});

}  // namespace velmo
