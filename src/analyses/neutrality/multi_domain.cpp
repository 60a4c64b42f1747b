/*
 * Computes a row of polymorphism and neutrality statistics for each domain that has sites in the
 * analysed region, and shows the rows as a grid and as text. ComputeDomainOverview has the sites
 * marked by codon position, cuts each domain's site list to the region (its walk) and hands the
 * walk to WriteDomainRow, whose helpers read the shared site classes and diversities. Some results
 * travel through shared state, such as RegionDiversitySum and DomainGCContent, so they are read
 * right after the call that sets them. With two or more domains a union domain is added for the
 * run and removed again, also after a failure.
 */
#include "analyses/neutrality/multi_domain.hpp"

#include <algorithm>
#include <array>
#include <cassert>
#include <exception>
#include <optional>
#include <span>
#include <vector>

#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/fu_li_tests.hpp"
#include "analyses/polymorphism/fu_li_star_constants.hpp"
#include "analyses/polymorphism/population_summary_statistics.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "coalescent/ewens_fu.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/run_support.hpp"
#include "data/sequence_sets.hpp"
#include "platform/busy_indicator.hpp"
#include "platform/convert.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/strings.hpp"
#include "shell/output_header.hpp"
#include "stats/failure.hpp"
#include "stats/haplotypes.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

// Per site: the codon position, or 10 where that is 0, negated for a site of class 5.
Array1<std::int16_t> DomainSiteMarks;
// Elements 1 to 3 are the noncoding sites, the coding sites and both together; GCContentOfWalk
// overwrites them for each domain.
Array1<float> DomainGCContent;
// The numbers of sites behind the three fractions, with class 5 sites left out.
Array1<float> DomainGCSiteCounts;

namespace {

constexpr long kColumns = 29;
// The leading ! fills the places from the left, so a short name gets its blanks on the right.
constexpr const char* kNameMask = "!@@@@@@@@@@@@@@@";

// The domain's sites inside the region: the domain walk as one span of its increasing list.
std::span<const std::int32_t> DomainWalk(std::int16_t domain) {
  // The result points into the domain's own list, so it holds until that list is resized or
  // removed. With sites 5, 9, 14, 30 and a region from 9 to 20, the lower search stops at 9 and
  // the upper one at 30, which leaves 9 and 14.
  const Array1<std::int32_t>& sites = DomainSets(domain).Sites;
  if (sites.Upper() < 1) return {};
  const std::int32_t* begin = sites.data() + 1;
  const std::int32_t* end = sites.data() + sites.Upper() + 1;
  // Both binary searches and the separator's count depend on a strictly increasing list without
  // duplicates.
  assert(std::is_sorted(begin, end) && std::adjacent_find(begin, end) == end);
  const std::int32_t* from = std::lower_bound(begin, end, RegionStart);
  const std::int32_t* to = std::upper_bound(from, end, RegionEnd);
  return {from, to};
}

std::string Cut15(const std::string& name) { return FormatText(CutTextKeepingWidth(name, 15), kNameMask); }

// Format(value, "0." and `decimals` zeros), right-aligned in `width` places (0: as it is),
// through the table writer.
std::string Fixed(double value, int decimals, std::size_t width = 0) {
  char text[kFixedTextRoom];
  return {text, WriteFixed(text, value, decimals, width)};
}

}  // namespace

void ClassifyDomainSites() {
  DomainSiteMarks.ReDim(NumSites);
  for (std::int32_t s = 1; s <= NumSites; ++s) {
    std::int16_t value = SiteCodonPosition(s);
    // Zero cannot carry a sign, so a noncoding site becomes 10 and stays recognisable when negated
    // below.
    if (value == 0) value = 10;
    // Class 5 is what CountSitesOfWalk counts as a gap. The negative mark takes the site out of
    // the G+C counts, which test for positive marks.
    if (SiteClassSet1(s) == 5) value = static_cast<std::int16_t>(-value);
    DomainSiteMarks(s) = value;
  }
}

bool IsDomainUsable(std::int16_t domain, std::int32_t& first, std::int32_t& last) {
  const auto walk = DomainWalk(domain);
  // When there is no site, first and last keep the values the caller gave them.
  if (walk.empty()) return false;
  first = walk.front();
  last = walk.back();
  return true;
}

namespace {

// The routines below on a domain walk already worked out (a row of the table works it out once).
using Walk = std::span<const std::int32_t>;

const char* RangeSeparatorOfWalk(Walk walk, std::int32_t first, std::int32_t last) {
  // Every site of the walk lies in the region; those between first and last are all of them.
  long count = 0;
  for (const std::int32_t s : walk)
    if (s >= first && s <= last) ++count;
  // Sites 9, 10, 11 count 3, equal to 11 - 9 + 1, and get a dash. Sites 9 and 11 count 2 and get
  // two dots, because the range has a hole.
  return count == static_cast<long>(last) - first + 1 ? "-" : "..";
}

std::int32_t CountSitesOfWalk(Walk walk, std::int32_t& net_sites, std::int32_t& eta) {
  std::int32_t sites = 0, gaps = 0, s_count = 0, extra = 0;
  double k = 0;
  for (const std::int32_t s : walk) {
    ++sites;
    const std::int16_t cls = SiteClassSet1(s);
    // A gap site counts in the returned total but adds nothing to net_sites, the diversity sum or
    // the mutations.
    if (cls == 5) {
      ++gaps;
      continue;
    }
    const double diversity = SiteDiversitySet1(s);
    if (diversity > 0) ++s_count;
    k += diversity;
    // A variable site counts once in s_count; classes 3 and 4 add one and two further mutations.
    // Ten variable sites with one of each class give S = 10 and eta = 13.
    if (cls == 3) extra += 1;
    if (cls == 4) extra += 2;
  }
  net_sites = sites - gaps;
  eta = s_count + extra;
  // The sum and S go back through shared variables that the whole-region count also sets, so a
  // caller copies them before running another count.
  RegionDiversitySum = k;
  RegionPolymorphicSites = s_count;
  return sites;
}

std::int32_t CountSingletonsOfWalk(Walk walk) {
  std::int32_t singletons = 0, extra = 0;
  for (const std::int32_t s : walk) {
    const std::int16_t cls = SiteClassSet1(s);
    if (cls == 1) {
      ++singletons;
    } else if (cls == 3 || cls == 4) {
      std::int32_t x = CountSingletonsAtSite(s);
      // With four sequences a class 4 site takes 3 singletons, matching the 1 + 2 mutations that
      // CountSitesOfWalk gives it in eta.
      if (cls == 4 && AnalysisSampleSize == 4) x = 3;
      singletons += x;
      // Collects what a site adds beyond its first singleton. When segregating sites are the unit,
      // a site with x = 3 adds 3 and loses 2, so it counts once; when mutations are the unit all 3
      // stay.
      if (x > 1) extra += x - 1;
    }
  }
  return UseSegregatingSites == 1 ? singletons - extra : singletons;
}

void GCContentOfWalk(Walk walk) {
  DomainGCContent.ReDim(3);
  DomainGCSiteCounts.ReDim(3);
  // Whole counts, exact however many nucleotides they add up to.
  long long count[4] = {0, 0, 0, 0};
  long long gc[4] = {0, 0, 0, 0};
  for (const std::int32_t s : walk) {
    const std::int16_t mark = DomainSiteMarks(s);
    // Negative marks pass neither test, so class 5 sites stay out of the denominators; the class
    // test in the next loop keeps them out of the numerators.
    if (mark == 10) ++count[1];
    else if (mark > 0) ++count[2];
  }
  count[3] = count[1] + count[2];
  for (const std::int32_t s : walk) {
    const std::int16_t cls = SiteClassSet1(s);
    long long g = 0;
    if (cls == 0) g = static_cast<long long>(CountGCAtMonomorphicSite(s));
    else if (cls >= 1 && cls <= 4) g = static_cast<long long>(CountGCAtSiteAllSequences(s));
    else continue;
    const std::int16_t mark = DomainSiteMarks(s);
    if (mark == 10) gc[1] += g;
    else if (mark >= 1 && mark <= 3) gc[2] += g;
  }
  gc[3] = gc[1] + gc[2];
  for (int i = 1; i <= 3; ++i) {
    DomainGCSiteCounts(i) = static_cast<float>(count[i]);
    // The numerator counts G and C over the sequences, so the divisor is sites times sequences: 36
    // in 10 sites of 8 sequences give 36/80 = 0.45. A group without sites is not divided and keeps
    // the 0 it got from ReDim.
    if (count[i] > 0)
      DomainGCContent(i) = static_cast<float>(static_cast<double>(gc[i]) /
                                              (static_cast<double>(count[i]) * static_cast<double>(AnalysisSampleSize)));
  }
}

double HaplotypeDiversityOfWalk(Walk walk, std::int16_t& h, double& variance) {
  try {
    // The list keeps its storage from domain to domain.
    thread_local std::vector<std::int32_t> compared;
    // The storage still holds the previous domain's sites, which would otherwise join this
    // comparison.
    compared.clear();
    for (const std::int32_t s : walk) {
      const std::int16_t cls = SiteClassSet1(s);
      // Class 0 sites are the same in the whole sample and cannot separate haplotypes, and class 5
      // sites are left out as gaps.
      if (cls >= 1 && cls <= 4) compared.push_back(s);
    }
    return HaplotypeDiversityOfGroups(GroupSet1HaplotypesAtSites(compared), Set1SequenceCount, h, variance);
  } catch (const std::exception&) {
    // A failure is reported here and does not leave the function, so the caller goes on with a
    // diversity of 0; WriteDomainRow sets h and the variance to 0 beforehand.
    ReportStatisticsFailure("Error computing the Haplotype Diversity in Domains");
    return 0;
  }
}

}  // namespace

std::string GetDomainRangeSeparator(std::int16_t domain, std::int32_t first, std::int32_t last) {
  return RangeSeparatorOfWalk(DomainWalk(domain), first, last);
}
std::int32_t CountDomainSites(std::int16_t domain, std::int32_t& net_sites, std::int32_t& eta) {
  return CountSitesOfWalk(DomainWalk(domain), net_sites, eta);
}
std::int32_t CountDomainSingletons(std::int16_t domain) { return CountSingletonsOfWalk(DomainWalk(domain)); }
// Reads DomainSiteMarks, so ClassifyDomainSites must have run for the current data.
void ComputeDomainGCContent(std::int16_t domain) { GCContentOfWalk(DomainWalk(domain)); }
double ComputeDomainHaplotypeDiversity(std::int16_t domain, std::int16_t& h, double& variance) {
  return HaplotypeDiversityOfWalk(DomainWalk(domain), h, variance);
}

void AddTotalDomain() {
  // Replaces whatever domains were there. The list covers the full data, and the cut to the region
  // is left to DomainWalk.
  DomainSets.ReDim(1);
  CharacterSet& total = DomainSets(1);
  total.Name = "Total";
  total.Flag = 1;
  total.Sites.ReDim(NumSites);
  for (std::int32_t s = 1; s <= NumSites; ++s) total.Sites(s) = s;
}

void AddIncludedTotalDomain() {
  // One mark per site number, element 0 unused. A site shared by several domains is marked once,
  // and reading the marks upwards gives the increasing list that DomainWalk needs: 3, 5 and 5, 8
  // become 3, 5, 8.
  std::vector<unsigned char> marked(static_cast<std::size_t>(NumSites) + 1, 0);
  const long sets = DomainSets.Upper();
  for (long d = 1; d <= sets; ++d) {
    const Array1<std::int32_t>& sites = DomainSets(d).Sites;
    // The checked access throws for a site number outside the data instead of writing past the
    // marks.
    for (long i = 1; i <= sites.Upper(); ++i) marked.at(static_cast<std::size_t>(sites(i))) = 1;
  }
  CharacterSet total;
  total.Name = "Total_included";
  total.Flag = 1;
  long count = 0;
  for (std::int32_t s = 1; s <= NumSites; ++s) count += marked[static_cast<std::size_t>(s)];
  total.Sites.ReDim(count);
  long i = 0;
  for (std::int32_t s = 1; s <= NumSites; ++s)
    if (marked[static_cast<std::size_t>(s)]) total.Sites(++i) = s;
  // The list grows after the union is complete, so a bad site number has already thrown with the
  // domains unchanged.
  DomainSets.ReDimPreserve(sets + 1);
  DomainSets(sets + 1) = std::move(total);
}

void RemoveIncludedTotalDomain() {
  // Takes off the last domain whatever it is, so it must be paired with a completed
  // AddIncludedTotalDomain. An empty list is left as it is.
  if (DomainSets.Upper() >= 1) DomainSets.ReDimPreserve(DomainSets.Upper() - 1);
}

std::string FormatDomainStatistic(double value) {
  // A six-character text is that of a value from 0 to below 10: the mask " 0.0000" only adds
  // its blank.
  const std::string t = Fixed(value, 4);
  // 1.2345 has six characters and gains a blank, while -1.2345 and 12.3456 already have seven, so
  // the three line up.
  return t.size() == 6 ? " " + t : t;
}

ResultGrid SetupDomainOverviewGrid() {
  host().SetStatusText("Computing and displaying output...");
  static const char* const kHeaders[kColumns] = {
      "DataFile", "Population", "Domain", "Region", "n",       "Sites",    "NetSites", "S",      "Eta",    "Hap",
      "Hd",       "VarHd",      "Pi",     "VarPi",  "ThetaNuc", "AvNumDif", "ThetaG",  "SilMuts", "NoSynMut", "TajimaD",
      "SigD",     "FuLiD*",     "SigD",   "FuLiF*", "SigF",    "FuFs",     "G+Cn",     "G+Cc",   "G+Ctot"};
  ResultGrid g;
  // The extra row is the header, row 0.
  g.Resize(MinGridRows + 1, kColumns);
  g.window_height = 6700;
  g.grid_height = 5390;
  g.width = 13800;
  g.fixed_cols = 3;
  g.scroll_bars = 3;
  for (long c = 0; c < kColumns; ++c) {
    g.fixed_alignment[static_cast<std::size_t>(c)] = 3;
    g.col_alignment[static_cast<std::size_t>(c)] = c < 3 ? 0 : c == 3 ? 3 : 6;
    g.col_widths[static_cast<std::size_t>(c)] = c < 3 ? 1500 : c == 3 ? 1650 : 950;
    g.Cell(0, c) = kHeaders[c];
  }
  // The three significance columns hold short marks. This and the next two loops override the
  // general widths, so they come after the loop over all columns.
  for (long c : {20, 22, 24}) {
    g.col_alignment[static_cast<std::size_t>(c)] = 0;
    g.col_widths[static_cast<std::size_t>(c)] = 450;
  }
  for (long c : {4, 9}) g.col_widths[static_cast<std::size_t>(c)] = 600;
  for (long c : {5, 6, 7, 8, 10}) g.col_widths[static_cast<std::size_t>(c)] = 800;
  return g;
}

void CopyDomainGridToText(const ResultGrid& grid) {
  // The grid starts with more rows than a few domains fill. A written row has the file name in
  // column 0, so trailing rows with that cell empty are dropped; the header row stays in any case.
  long last = grid.rows - 1;
  while (last > 0 && grid.Cell(last, 0).empty()) --last;
  const std::string tab = ColumnSeparator;
  // The text's length first, so that it is written into one block.
  std::size_t length = 2 * NewLine.size();
  for (long r = 0; r <= last; ++r) {
    for (long c = 0; c < grid.cols; ++c) length += grid.Cell(r, c).size() + tab.size();
    length += NewLine.size();
  }
  std::string text;
  text.reserve(length);
  text += NewLine;
  text += NewLine;
  for (long r = 0; r <= last; ++r) {
    for (long c = 0; c < grid.cols; ++c) {
      text += grid.Cell(r, c);
      // A separator follows the last cell of a row too, as the length computed above assumes.
      text += tab;
    }
    text += NewLine;
  }
  TextOutputTrailer = std::move(text);
}

namespace {

// What every row of one run shares, each part worked out at its first use in the run (where a
// row would work it out, so that a failure comes at the same step): the sample's Tajima
// constants, Fu and Li's constants from them, the critical-value tables and the sample size's cell.
class RowConstants {
 public:
  // The stored value is not tied to n: later calls return the first result, so one object serves a
  // single sample size. The same holds for SampleCell and FuLi.
  const TajimaConstants& Tajima(std::int32_t n) {
    if (!tajima_) tajima_ = ComputeTajimaConstants(n);
    return *tajima_;
  }
  void FillTajimaTable() {
    if (!tajima_table_) InitTajimaDCriticalTable();
    // Set after the call, so a table whose filling threw is tried again at the next use.
    tajima_table_ = true;
  }
  void FillFuLiTables() {
    if (!fu_li_tables_) InitFuLiCriticalTables();
    fu_li_tables_ = true;
  }
  // The sample size's cell, the same in every row.
  const std::string& SampleCell(std::int32_t n) {
    if (!sample_cell_) sample_cell_ = FormatText(CStr(n), "@@@@@");
    return *sample_cell_;
  }
  // u_D, v_D, u_F and v_F.
  const std::array<double, 4>& FuLi(std::int32_t n, const TajimaConstants& c) {
    if (!fu_li_) {
      std::array<double, 4> v{};
      // The first three constants come back through the reference arguments and the fourth as the
      // return value; the row unpacks them in this order.
      v[3] = ComputeFuLiStarStatistics(n, c.a1, c.a2, v[0], v[1], v[2]);
      fu_li_ = v;
    }
    return *fu_li_;
  }

 private:
  std::optional<TajimaConstants> tajima_;
  std::optional<std::array<double, 4>> fu_li_;
  std::optional<std::string> sample_cell_;
  bool tajima_table_ = false, fu_li_tables_ = false;
};

// One row of the table for domain d, whose walk (not empty) runs from first to last.
void WriteDomainRow(ResultGrid& g, long r, std::int16_t d, Walk walk, const std::string& file,
                    const std::string& population, RowConstants& constants) {
  const std::int32_t n = AnalysisSampleSize;
  const std::int32_t first = walk.front(), last = walk.back();
  auto cell = [&](long c) -> std::string& { return g.Cell(r, c); };
  cell(0) = file;
  cell(1) = population;
  cell(2) = Cut15(DomainSets(d).Name);
  cell(3) = FormatText(CStr(first) + RangeSeparatorOfWalk(walk, first, last) + CStr(last), "@@@@@@@@@@@@@");
  std::int32_t net = 0, eta = 0;
  const std::int32_t sites = CountSitesOfWalk(walk, net, eta);
  // Both values are copied now because they sit in shared variables.
  const double k = RegionDiversitySum;
  const std::int32_t s = RegionPolymorphicSites;
  // The mutation measure behind both thetas and the Tajima and Fu and Li tests. The S and Eta
  // cells show both numbers whichever is chosen.
  const std::int32_t segs = UseSegregatingSites != 0 ? s : eta;
  cell(4) = constants.SampleCell(n);
  cell(5) = FormatText(CStr(sites), "@@@@@@@");
  cell(6) = FormatText(CStr(net), "@@@@@@@");
  cell(7) = FormatText(CStr(s), "@@@@@");
  cell(8) = FormatText(CStr(eta), "@@@@@");
  std::int16_t h = 0;
  double variance = 0;
  const double hd = HaplotypeDiversityOfWalk(walk, h, variance);
  cell(9) = FormatText(CStr(h), "@@@@@");
  cell(10) = Fixed(hd, 3);
  cell(11) = Fixed(variance, 5);
  cell(12) = net < 1 ? "0.00000" : Fixed(k / net, 5);
  // Pi is the mean number of differences per net site; a domain made up of gaps gets a fixed zero
  // text instead of a division by 0.
  cell(13) = "   n.d.";
  const TajimaConstants& c = constants.Tajima(n);
  // Theta per site is segs / a1 / net. For 5 sequences a1 = 1 + 1/2 + 1/3 + 1/4 = 2.0833, so 10
  // segregating sites in 1000 net sites give 4.8 / 1000 = 0.00480. With segs at least 1 net is at
  // least 1 too, since gap sites add no mutations.
  cell(14) = segs < 1 ? "   n.a." : Fixed(Divide(Divide(segs, c.a1), net), 5);
  cell(15) = Fixed(k, 4);
  cell(16) = segs < 1 ? "  n.a." : Fixed(Divide(segs, c.a1), 4);
  cell(17) = cell(18) = "  n.d.";
  // The tests need at least four sequences and one mutation; otherwise their cells get a text and
  // no constants or tables are prepared for them.
  if (n >= 4 && segs >= 1) {
    constants.FillTajimaTable();
    const double d_value = ComputeTajimaDValue(k, segs, c);
    cell(19) = FormatDomainStatistic(d_value);
    cell(20) = FormatText(TajimaDSignificanceMark(static_cast<float>(d_value)), "!@@@@");
    constants.FillFuLiTables();
    // Follows the same UseSegregatingSites setting as segs, so both Fu and Li statistics compare
    // numbers in one unit.
    const std::int32_t singletons = CountSingletonsOfWalk(walk);
    const auto& [u_d, v_d, u_f, v_f] = constants.FuLi(n, c);
    const double d_star = ComputeFuLiDStar(segs, singletons, c.a1, u_d, v_d);
    const double f_star = ComputeFuLiFStar(k, segs, singletons, u_f, v_f);
    cell(21) = FormatDomainStatistic(d_star);
    cell(22) = FormatText(GetFuLiDStarSignificance(d_star), "!@@@@");
    cell(23) = FormatDomainStatistic(f_star);
    cell(24) = FormatText(GetFuLiFStarSignificance(f_star), "!@@@@");
  } else {
    for (long col : {19, 21, 23}) cell(col) = "   n.d.";
    for (long col : {20, 22, 24}) cell(col) = "n.d.";
  }
  // Fs takes k as its theta and h as the observed number of haplotypes, so k must be positive and
  // the haplotype step must come first. Samples above 500 sequences are not computed.
  if (k <= 0 || n > 500) {
    cell(25) = "    n.a.";
  } else {
    double p_le = 0, p_eq = 0;
    const double fs = ComputeFuFs(CheckInt16(n), h, k, p_le, p_eq);
    // Two marker values stand for a missing result and must not be printed as numbers.
    cell(25) = fs == kFuFsFailed || fs == kFuFsUndefined ? "n.d." : Fixed(fs, 3, 8);
  }
  GCContentOfWalk(walk);
  // Elements 1 to 3 go to columns 26 to 28, read before the next domain overwrites them.
  for (int i = 1; i <= 3; ++i) cell(25 + i) = Fixed(DomainGCContent(i), 4);
}

// The whole-region summary appended to the text window.
void AppendRegionSummary() {
  const std::string& nl = NewLine;
  // Covers the region as a whole, not the domains, and sets the two shared sums read below.
  const std::int32_t net = CountNetSitesAndDiversity(RegionStart, RegionEnd);
  const double k = RegionDiversitySum;
  const std::int32_t s = RegionPolymorphicSites;
  // A region without net sites gets a diversity of 0 instead of a division by 0.
  const double pi = net != 0 ? k / net : 0.0;
  const std::int32_t eta = s + CountExtraMutationsAtMultiStateSites(RegionStart, RegionEnd);
  std::string t = FormatOutputHeader(net) + nl + " Number of variable sites, S: " + CStr(s) + nl +
                  " Nucleotide diversity (per site), Pi: " + Format(pi, "0.00000");
  // When S and eta agree, both choices give the same results and the note is left out.
  if (s != eta)
    t += nl + nl +
         (UseSegregatingSites != 0 ? " Calculation using the total number of segregating sites"
                                   : " Calculation using the total number of mutations");
  AppendOutputText(t);
}

}  // namespace

void ComputeDomainOverview() {
  bool added = false;
  try {
    ClassifyDomainSites();
    ResultGrid grid = SetupDomainOverviewGrid();
    // A single domain would equal its own union, so the total is added from two domains upwards.
    if (DomainSets.Upper() >= 2) {
      AddIncludedTotalDomain();
      // Set after the union is in place; a throw inside the call leaves it false, and the handler
      // then removes none of the original domains.
      added = true;
    }
    const std::string file = Cut15(GetDataFileTitle(0));
    // A set number below 1 stands for the whole sample and is not used as an index.
    const std::string population = Cut15(ChosenSet1 < 1 ? std::string("All_Seqs") : SequenceSets(ChosenSet1).nombre());
    const long sets = DomainSets.Upper();
    // The walks first: a domain is usable when its walk holds a site (IsDomainUsable). The table
    // then takes its rows at once, as many as adding one per usable row beyond MinGridRows makes
    // (up to the grid's capacity, where adding the next row raises its error as before).
    std::vector<Walk> walks(static_cast<std::size_t>(std::max(sets, 0L)) + 1);
    long usable = 0;
    for (long d = 1; d <= sets; ++d) {
      // Taken after the union was appended, because the walks point into the domains' lists; the
      // domains must stay unchanged until the rows are written.
      walks[static_cast<std::size_t>(d)] = DomainWalk(static_cast<std::int16_t>(d));
      if (!walks[static_cast<std::size_t>(d)].empty()) ++usable;
    }
    // One row more than the usable domains, for the header. Up to MinGridRows domains fit in the
    // grid as it was set up.
    if (usable > MinGridRows) grid.SetRowCount(std::min(usable + 1, std::max(grid.rows, ResultGridRowCapacity)));
    RowConstants constants;
    long r = 0;
    for (long d = 1; d <= sets; ++d) {
      const Walk walk = walks[static_cast<std::size_t>(d)];
      // A domain outside the region gets no row, and r does not move, so the rows follow without a
      // blank between them.
      if (walk.empty()) continue;
      ++r;
      if (r >= grid.rows) grid.AddRow();
      WriteDomainRow(grid, r, static_cast<std::int16_t>(d), walk, file, population, constants);
    }
    AppendRegionSummary();
    SetBusyIndicator(0);
    if (added) {
      // The rows are finished, so the walk into the union's list is no longer read. Clearing the
      // flag keeps a failure in the display steps below from removing a second domain.
      RemoveIncludedTotalDomain();
      added = false;
    }
    result_output().SetGrid(grid);
    RefreshOpenWindows();
    CopyDomainGridToText(grid);
    result_output().BringGridToFront();
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing OVE in Domains.", MsgButtons::OK, MsgIcon::Exclamation);
    // Gives the domain list back at its original length when the run stopped between adding the
    // union and removing it.
    if (added) RemoveIncludedTotalDomain();
  }
}

}  // namespace velmo
