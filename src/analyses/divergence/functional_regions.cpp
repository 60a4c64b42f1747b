/*
 * Cuts the selected region into its alternating noncoding stretches and coding segments and writes
 * polymorphism, and with two sets divergence, for each piece and for the totals.
 * ListCodingSegments fills the shared CodingSegments map, FindRegionSegmentBounds places the
 * region on it, and the compute step walks the pieces, handing each to WriteFunctionalRegionRow,
 * which fills the same row of a values grid and a counts grid. The header text comes last, because
 * it reads RegionPathNoteClass and UncorrectedDivergenceFlag as the rows left them. The codon path
 * notes have to be marked before the rows are computed.
 */
#include "analyses/divergence/functional_regions.hpp"

#include "analyses/divergence/poldiv_report.hpp"
#include "analyses/divergence/poldiv_window.hpp"

#include <algorithm>
#include <exception>

#include "codon/codon_set_state.hpp"
#include "codon/path_notes.hpp"
#include "codon/range_sums.hpp"
#include "codon/report_blocks.hpp"
#include "codon/set_classification.hpp"
#include "codon/site_syn_nonsyn.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/genetic_code_names.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"
#include "stats/numeric.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

// Reset and set again by each row written, so the header sees the class of the last one. That row
// spans the whole region: it is either TOTAL or the single piece that the region consists of.
std::int16_t RegionPathNoteClass = 0;
std::function<void()> functional_regions_row_probe;
std::function<void()> functional_regions_start_probe;
static StateReset reset_functional_regions([] {
  RegionPathNoteClass = 0;
  functional_regions_row_probe = {};
  functional_regions_start_probe = {};
});

namespace {

// Element (0, 0) holds the number of segments. A negative Sites() is answered with 0 before that
// element is read.
std::int32_t SegmentCount() { return CodingSegments.Sites() < 0 ? 0 : CodingSegments(0, 0); }

std::string Right(const std::string& text, int width) { return FormatText(text, std::string(static_cast<std::size_t>(width), '@')); }
std::string PerSite(double v) { return Format(v, "0.00000"); }

// Class 10 stands for complex paths, 1 for multiple paths and 11 for both, matching the notes
// under the header. The marks are two characters wide, blanks included, so cells stay aligned, and
// the row writer compares with the two blanks to detect "no mark".
const char* PathMark(std::int16_t cls) {
  switch (cls) {
    case 1: return " !";
    case 10: return " #";
    case 11: return "#!";
    default: return "  ";
  }
}

std::string SiteCountCell(float v) { return ' ' + Right(Format(v, v >= 9999 ? "0.0" : "0.00"), 7); }

ResultGrid LaidOutGrid(long cols, long width, const std::vector<long>& widths, const std::vector<std::string>& headings,
                       std::int16_t n) {
  ResultGrid g;
  const bool few = n < MinGridRows - 2;
  // Row 0 holds the headings and up to two total rows may follow the n pieces, so n + 3 rows are
  // needed: n = 20 uses rows 0 to 22. The short layout has more rows than that, since n + 2 is
  // then below MinGridRows.
  g.Resize(few ? MinGridRows + 1 : n + 3, cols);
  g.width = width;
  g.fixed_cols = 2;
  g.scroll_bars = few ? 0 : 2;
  g.col_widths = widths;
  for (long c = 0; c < cols; ++c) {
    g.fixed_alignment[static_cast<std::size_t>(c)] = c == 0 ? 0 : 3;
    g.col_alignment[static_cast<std::size_t>(c)] = c == 1 ? 3 : c == 0 ? -1 : 1;
  }
  g.cells[0] = headings;
  return g;
}

// The four positions on the coding map of the selected region, from ListCodingSegments.
struct RegionBounds {
  // In each pair at most one value is set, as a site lies either in a stretch or in a segment; 0
  // means "not there".
  std::int32_t start_stretch = 0, start_segment = 0, end_stretch = 0, end_segment = 0;
};

// Where `site` lies: the segment holding it (0 none) or the stretch before segment k (count + 1
// after the last), by binary search over the segments.
void Place(std::int32_t site, std::int32_t& stretch, std::int32_t& segment) {
  // Relies on segments that are sorted and disjoint. With segments 101-200 and 301-400, site 50
  // gives stretch 1, site 150 segment 1, site 250 stretch 2 and site 450 stretch 3. Without
  // segments both outputs keep the 0 set by the caller.
  const std::int32_t n = SegmentCount();
  if (n == 0) return;
  std::int32_t lo = 1, hi = n;  // the first segment whose last site is >= site
  while (lo < hi) {
    const std::int32_t mid = lo + (hi - lo) / 2;
    if (CodingSegments(1, mid) >= site) hi = mid;
    else lo = mid + 1;
  }
  // The search ends on the last segment even when the site lies beyond it, so the condition has to
  // be tested once more. A stretch after the last segment exists only if that segment stops short
  // of AnalysisNumSites.
  if (CodingSegments(1, lo) < site) {
    if (CodingSegments(1, n) < AnalysisNumSites) stretch = n + 1;
    return;
  }
  if (CodingSegments(0, lo) <= site) {
    segment = lo;
    return;
  }
  if (lo == 1) {
    if (CodingSegments(0, 1) > 1) stretch = 1;
  } else {
    stretch = lo;
  }
}

}  // namespace

// Collects the runs of sites with a codon position above 0. Column k of CodingSegments, counted
// from 1, gets the first site in row 0 and the last in row 1. Coding sites 4-9 and 13-15 with
// `lastSite` 15 give the count 2 and the pairs (4, 9) and (13, 15). Segments with no noncoding
// site between them merge into one.
void ListCodingSegments(std::int16_t& done, std::int32_t lastSite) {
  done = 1;
  std::vector<std::pair<std::int32_t, std::int32_t>> segments;
  bool open = false;
  for (std::int32_t s = 0; s <= lastSite; ++s) {
    const bool coding = SiteCodonPosition[s] > 0;
    if (coding && !open) {
      // The end is preset to `lastSite`, so a run still open when the scan finishes is already
      // complete.
      segments.emplace_back(s, lastSite);
      open = true;
    } else if (!coding && open) {
      segments.back().second = s - 1;
      open = false;
    }
  }
  const auto n = static_cast<long>(segments.size());
  CodingSegments.ReDim(1, n);
  CodingSegments(0, 0) = static_cast<std::int32_t>(n);
  for (long k = 1; k <= n; ++k) {
    CodingSegments(0, k) = segments[static_cast<std::size_t>(k - 1)].first;
    CodingSegments(1, k) = segments[static_cast<std::size_t>(k - 1)].second;
  }
}

// Returns the number of pieces that the region touches, at least 1 on a map without segments. The
// outputs are cleared first because Place writes just the value that applies.
std::int16_t FindRegionSegmentBounds(std::int32_t& startStretch, std::int32_t& startSegment, std::int32_t& endStretch,
                                     std::int32_t& endSegment) {
  startStretch = startSegment = endStretch = endSegment = 0;
  if (SegmentCount() == 0) return 1;
  Place(RegionStart, startStretch, startSegment);
  Place(RegionEnd, endStretch, endSegment);
  // Pieces are numbered along the map, stretch k as 2k - 1 and segment k as 2k, so the row count
  // is a difference plus 1. From segment 1 to stretch 2 that is 3 - 2 + 1 = 2 rows; from stretch 1
  // to stretch 3 it is 5 - 1 + 1 = 5.
  const std::int64_t first = startSegment > 0 ? 2 * startSegment : 2 * startStretch - 1;
  const std::int64_t last = endSegment > 0 ? 2 * endSegment : 2 * endStretch - 1;
  return CheckInt16(last - first + 1);
}

FunctionalRegionGrids SetupFunctionalRegionsGrids(std::int16_t n) {
  host().SetStatusText("Computing and displaying output...");
  const bool two = PolDivHasTwoSets();
  std::vector<long> widths = {1300, 1650, 950, 900, 900, 1000, 950, 950, 950};
  std::vector<std::string> headings = {"", "Region", "Sites", "Pi(Total)", "Pi(Silent)", "Theta(Tot)", "Theta(Sil)",
                                       "K(JC-Tot)", "K(JC-Sil)"};
  // Without a second set there is no divergence, so the two K columns go; their widths of 950 each
  // are the difference between 9850 and 7950.
  if (!two) {
    widths.resize(7);
    headings.resize(7);
  }
  FunctionalRegionGrids g;
  g.values = LaidOutGrid(two ? 9 : 7, two ? 9850 : 7950, widths, headings, n);
  g.counts = LaidOutGrid(8, 8720, {1300, 1650, 900, 900, 950, 900, 900, 900},
                         {"", "Region", "Sites(Tot)", "SilSites", "NSynSites", "Mut(Tot)", "SilMut", "NSynMut"}, n);
  return g;
}

// Stretches are numbered from the one before the first segment: with three segments, 1 is the 5'
// flank, 2 and 3 are Intron 1 and 2, and 4 is the 3' flank. The later tests override the first
// choice, so a map without segments ends as "Non Coding". Names are padded to 13 characters.
std::string FunctionalRegionName(std::int16_t index, std::int16_t kind) {
  const std::int32_t segments = SegmentCount();
  std::string name;
  switch (kind) {
    case kNoncodingStretchRow:
      name = index == 1 ? "5' Flanking" : "Intron " + CStr(index - 1);
      if (segments > 0 && index == segments + 1) name = "3' Flanking";
      if (segments == 0) name = "Non Coding";
      break;
    case kCodingSegmentRow: name = segments == 1 ? "Coding Region" : "Exon " + CStr(index); break;
    case kAllCodingRow: name = "Total Coding"; break;
    default: name = "TOTAL"; break;
  }
  if (name.size() < 13) name += std::string(13 - name.size(), ' ');
  return name;
}

// Fills row `row` of both grids for the sites `first` to `last`. `kind` selects what is counted,
// while `index` serves the name alone. Sites of class 5 are left out of the site count, in either
// set when there are two.
void WriteFunctionalRegionRow(std::int32_t first, std::int32_t last, std::int16_t set, std::int16_t index,
                              std::int16_t kind, std::int32_t row, FunctionalRegionGrids& grids) {
  RegionPathNoteClass = 0;
  if (functional_regions_row_probe) functional_regions_row_probe();
  const bool two = PolDivHasTwoSets();
  std::int32_t sites = 0;
  if (kind == kAllCodingRow) {
    for (std::int32_t s = first; s <= last; ++s)
      if (SiteCodonPosition[s] != 0 && SiteClassSet1[s] != 5 && (!two || SiteClassSet2[s] != 5)) ++sites;
  } else if (two) {
    for (std::int32_t s = first; s <= last; ++s)
      if (SiteClassSet1[s] != 5 && SiteClassSet2[s] != 5) ++sites;
  } else {
    sites = CountNetSitesAndDiversity(first, last);
  }
  float syn_sites = 0, nonsyn_sites = 0, silent_sites = 0;
  // A negative value in column 2 marks a site without usable counts; adding it would lower the
  // sums.
  for (std::int32_t s = first; s <= last; ++s)
    if (SiteSynNonsynCounts(s, 2) >= 0) {
      syn_sites += SiteSynNonsynCounts(s, 0);
      nonsyn_sites += SiteSynNonsynCounts(s, 1);
      silent_sites += SiteSynNonsynCounts(s, 2);
    }
  float unused = 0;
  const float mut_tot = SumChangesByClassOverRange(first, last, set, kind == kAllCodingRow ? 4 : 3, unused);
  float sil_mut = 0, nonsyn_mut = 0;
  // A noncoding stretch has no synonymous or nonsynonymous split, so its silent figures are taken
  // from the totals further down and its path class stays 0.
  if (kind != kNoncodingStretchRow) {
    sil_mut = SumChangesByClassOverRange(first, last, set, 1, nonsyn_mut);
    // The whole-region row widens its silent mutations here and divides by `silent_sites` instead
    // of `syn_sites` below; numerator and denominator have to change together.
    if (kind == kWholeRegionRow) sil_mut += SumChangesByClassOverRange(first, last, set, 2, unused);
    RegionPathNoteClass = ClassifyPathNotes(first, last);
  }
  float div_sum = 0, sil_div_sum = 0, pi_sil_sum = 0;
  const float pi_sum = SumPairwiseDifferencesOverRange(first, last, set, kind == kAllCodingRow ? 41 : 3, div_sum);
  if (kind != kNoncodingStretchRow)
    pi_sil_sum = SumPairwiseDifferencesOverRange(first, last, set, kind == kWholeRegionRow ? 2 : 0, sil_div_sum);
  const float d = kind == kWholeRegionRow ? silent_sites : syn_sites;
  const double a1 = ComputeHarmonicA1(AnalysisSampleSize);
  const std::string mark = kind == kNoncodingStretchRow ? "  " : PathMark(RegionPathNoteClass);

  const std::string name = FunctionalRegionName(index, kind);
  const std::string range = Right(CStr(first) + "-" + CStr(last), 11);
  const std::string sites_cell = Right(CStr(sites), 6);
  // A piece may have no net sites, for instance when gaps cover it; its estimates are then written
  // as 0 instead of dividing by 0.
  const double pi_tot = sites < 1 ? 0.0 : static_cast<double>(pi_sum) / sites;
  // Theta is the number of mutations over a1 times the sites: with a1 = 2, 6 mutations on 100
  // sites give 0.03000.
  const double theta_tot = sites < 1 ? 0.0 : mut_tot / (a1 * sites);
  // `at` throws when the grid has no such row, and the caller's handler then ends the analysis as
  // failed.
  auto& v = grids.values.cells.at(static_cast<std::size_t>(row));
  v[0] = name;
  v[1] = range;
  v[2] = sites_cell;
  v[3] = PerSite(pi_tot);
  v[4] = PerSite(kind == kNoncodingStretchRow ? pi_tot : d <= 0 ? 0.0 : static_cast<double>(pi_sil_sum) / d);
  v[5] = PerSite(theta_tot);
  if (kind == kNoncodingStretchRow) v[6] = PerSite(theta_tot) + " ";
  else if (mark != "  ") v[6] = "  n.a.  ";
  else v[6] = PerSite(d <= 0 ? 0.0 : sil_mut / (a1 * d)) + " ";
  if (two) {
    const double p = sites < 1 ? 0.0 : static_cast<double>(div_sum) / sites;
    // The correction works on a copy, so `p` is intact for the uncorrected cell. For p = 0.3 the
    // Jukes and Cantor formula gives 0.38312. A result of 5 or more is treated as not applicable:
    // the cell shows p with "@", and the flag makes the header explain the sign.
    double copy = p;
    const double k = sites < 1 ? 0.0 : CorrectJukesCantor(copy);
    if (k >= 5) {
      v[7] = PerSite(p) + "@ ";
      UncorrectedDivergenceFlag = 1;
    } else {
      v[7] = PerSite(k) + "  ";
    }
    // These starting values serve a noncoding stretch, where silent and total divergence are the
    // same; the other kinds replace them with the silent sums over `d`.
    double ps = p, ks = k;
    if (kind != kNoncodingStretchRow) {
      ps = d <= 0 ? 0.0 : static_cast<double>(sil_div_sum) / d;
      copy = ps;
      ks = d <= 0 ? 0.0 : CorrectJukesCantor(copy);
    }
    if (ks >= 5) {
      v[8] = PerSite(ps) + "@ ";
      UncorrectedDivergenceFlag = 1;
    } else {
      v[8] = PerSite(ks) + " ";
    }
  }
  auto& c = grids.counts.cells.at(static_cast<std::size_t>(row));
  c[0] = name;
  c[1] = range;
  c[2] = sites_cell;
  // In a noncoding stretch the net sites all count as silent, hence the repeated site count here
  // and the blanks for nonsynonymous sites. The blanks have the width of a filled cell.
  c[3] = kind == kNoncodingStretchRow ? " " + Right(CStr(sites), 7) : SiteCountCell(d);
  c[4] = kind == kNoncodingStretchRow ? std::string(8, ' ') : SiteCountCell(nonsyn_sites);
  c[5] = " " + Right(Format(mut_tot, "0"), 5);
  c[6] = " " + Right(Format(kind == kNoncodingStretchRow ? mut_tot : sil_mut, "0"), 6) + mark;
  c[7] = kind == kNoncodingStretchRow ? std::string(6, ' ') + mark : " " + Right(Format(nonsyn_mut, "0"), 5) + mark;
}

// Works on the map that it builds itself, then publishes both grids. Exceptions end here as a
// message and AnalysisFailed 1, which keeps the caller from writing the header.
void ComputeFunctionalRegionsPolymorphism() {
  try {
    std::int16_t done = 0;
    ListCodingSegments(done, AnalysisNumSites);
    RegionBounds b;
    std::int16_t n = FindRegionSegmentBounds(b.start_stretch, b.start_segment, b.end_stretch, b.end_segment);
    FunctionalRegionGrids grids = SetupFunctionalRegionsGrids(n);
    SetGaugePercent(0);
    const std::int32_t segments = SegmentCount();
    // Decides the kind of the first piece; the loop then alternates, since two segments are
    // separated by a stretch. A map without segments is a single stretch.
    bool stretch = b.start_stretch > 0 || segments == 0;
    std::int32_t s = 0, c = 0;
    for (std::int32_t row = 1; row <= n; ++row, stretch = !stretch) {
      std::int32_t first = 0, last = 0, index = 0;
      std::int16_t kind = 0;
      if (stretch) {
        ++s;
        // The s-th stretch of the walk is start + s - 1 when the region begins in a stretch, but
        // start + s when it begins in a segment, whose following stretch has the next number.
        // Segments 101-200 and 301-400 with region 150-350 give segment 1, stretch 2 and segment
        // 2.
        index = b.start_stretch > 0 ? b.start_stretch + s - 1 : b.start_segment + s;
        // A stretch fills the space between its neighbouring segments; the first begins at site 1
        // and the one after the last segment runs to the region's end.
        first = index > 1 ? CodingSegments(1, index - 1) + 1 : 1;
        last = index <= segments ? CodingSegments(0, index) - 1 : RegionEnd;
        kind = kNoncodingStretchRow;
      } else {
        ++c;
        index = (b.start_segment > 0 ? b.start_segment : b.start_stretch) + c - 1;
        first = CodingSegments(0, index);
        last = CodingSegments(1, index);
        kind = kCodingSegmentRow;
      }
      // The outer pieces may stick out of the region. In the example above the rows become
      // 150-200, 201-300 and 301-350.
      first = std::max(first, RegionStart);
      last = std::min(last, RegionEnd);
      WriteFunctionalRegionRow(first, last, CurrentSetSelector, static_cast<std::int16_t>(index), kind, row, grids);
      (void)RaiseGauge(static_cast<int>(Int(static_cast<double>(row) / n * 100)));
    }
    // With a single segment on the map, its own row already is the coding total.
    if (segments > 1) {
      n = CheckInt16(n + 1);
      WriteFunctionalRegionRow(RegionStart, RegionEnd, CurrentSetSelector, 0, kAllCodingRow, n, grids);
    }
    // A lone piece covers the region by itself, so TOTAL would repeat it. `n` moves on with each
    // row added and stays the number of the last row filled.
    if (n > 1) {
      n = CheckInt16(n + 1);
      WriteFunctionalRegionRow(RegionStart, RegionEnd, CurrentSetSelector, 0, kWholeRegionRow, n, grids);
    }
    // The number of rows in use, headings included.
    grids.values.tag = CStr(n + 1);
    result_output().SetSecondGrid(grids.counts);
    result_output().SetGrid(grids.values);
    RefreshOpenWindows();
  } catch (const std::exception& e) {
    AnalysisFailed = 1;
    if (ErrorNumberOf(e) == kErrOutOfMemory)
      MsgBox("           Out of memory !!!" + NewLine + NewLine +
                 "I can't compute Polymorphism in Different Functional Regions. Try to reduce the number of programs "
                 "running, or try to increase the RAM or virtual memory.",
             MsgButtons::OK, MsgIcon::Critical);
    else
      MsgBox("Error computing Polymorphism in Different Functional Regions.", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

std::string FormatFunctionalRegionsHeader(const std::string& name1, const std::string& name2) {
  const bool two = PolDivHasTwoSets();
  std::int32_t net = 0, s = 0;
  for (std::int32_t i = RegionStart; i <= RegionEnd; ++i) {
    // Applies the same rule for net sites as the rows do, so the total agrees with the Sites cell
    // of the row for the whole region.
    if (SiteClassSet1[i] == 5 || (two && SiteClassSet2[i] == 5)) continue;
    ++net;
    if (SiteDiversitySet1[i] > 0) ++s;
  }
  std::string t = NewLine + " Input Data File: " + DataFileShortName;
  t += NewLine + " Selected region: " + CStr(RegionStart) + "-" + CStr(RegionEnd) +
       "     Number of sites: " + CStr(static_cast<long long>(RegionEnd) - RegionStart + 1);
  t += NewLine + " Total sites (excluding alignment gaps): " + CStr(net);
  if (GapExclusionMode(FileSlot()) == 2)
    t += NewLine + " Sites with alignment gaps in the complete data file have been excluded";
  t += NewLine;
  t += NewLine + " Intraspecific Data: " + name1;
  t += NewLine + "   Number of sequences: " + CStr(Set1SequenceCount);
  if (two) {
    t += NewLine + " Interspecific Data: " + name2;
    t += NewLine + "   Number of sequences: " + CStr(Set2SequenceCount);
  }
  t += NewLine + (two ? " Number of segregating sites (Intraspecific Data), S: " : " Number of polymorphic (segregating) sites, S: ") +
       CStr(s) + NewLine;
  t += NewLine + " Genetic Code: " + GeneticCodeNameOf(DivergenceGeneticCode);
  t += NewLine + " Protein Coding, and Noncoding Regions analyzed: ";
  t += NewLine + FormatCodingRegionList();
  if (HasStopCodonInRange(RegionStart, RegionEnd) != 0) {
    // Building the text also shows a warning to the user when the region holds a stop codon.
    ShowStopCodonWarning();
    t += NewLine + StopCodonNote();
  }
  if (two) {
    t += NewLine + " Estimates of the number of mutations, of theta, and of Pi were obtained";
    t += NewLine + "    from the intraspecific data information.";
  }
  // Class 11 satisfies this test and the next one, so both notes are printed.
  if (RegionPathNoteClass == 10 || RegionPathNoteClass == 11)
    t += NewLine + NewLine + ComplexPathNote(true) + FormatAffectedSitesList(2, RegionStart, RegionEnd);
  if (RegionPathNoteClass == 1 || RegionPathNoteClass == 11)
    t += NewLine + NewLine + MultiplePathNote(true) + FormatAffectedSitesList(1, RegionStart, RegionEnd);
  if (UncorrectedDivergenceFlag == 1)
    t += NewLine + NewLine + " @, Uncorrected divergence (Jukes and Cantor is not applicable).";
  // Cleared after its note is written, so that "@" is not explained in a later run without such a
  // cell. A second call for the same run would therefore lack the note.
  UncorrectedDivergenceFlag = 0;
  return t;
}

void WriteFunctionalRegionsHeader(std::int16_t set1, std::int16_t set2) {
  result_output().SetText(FormatFunctionalRegionsHeader(SequenceSetName(set1), SequenceSetName(set2)));
  // The counts grid is raised first, which leaves the values grid in front.
  result_output().BringSecondGridToFront();
  result_output().BringGridToFront();
}

void StartPolymorphismDivergenceFunctionalRegions() {
  try {
    // AnalysisOptionB 1 asks for polymorphism alone, so just the first set is extracted.
    if (AnalysisOptionB == 1) ExtractFirstSequenceSet();
    else ExtractTwoSequenceSets();
    auto refuse = [](const std::string& text) {
      MsgBox(text, MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
    };
    // Polymorphism needs two sequences to compare, while a single one is enough in the second set.
    // A refusal returns at once, so the M17a message does not follow it.
    if (Set1SequenceCount == 0)
      return refuse(
          "There are 0 included sequences on the intraspecific data. Can't analyze the Polymorphism and Divergence.");
    if (Set1SequenceCount == 1)
      return refuse("There is only one sequence on the intraspecific data. Can't analyze Polymorphism.");
    if (PolDivHasTwoSets() && Set2SequenceCount == 0)
      return refuse("There is 0 included sequences on the interspecific data. Can't analyze Divergence.");
    if (functional_regions_start_probe) functional_regions_start_probe();
    PreparePolDivSites();
    // The notes are sized and marked ahead of the rows, which classify them, and are dimensioned
    // again below once the header with its lists of affected sites is done.
    CodonPathNotes.ReDim(AnalysisNumSites);
    MarkComplexAndMultiplePathSites(RegionStart, RegionEnd);
    ComputeFunctionalRegionsPolymorphism();
    if (AnalysisFailed == 0) WriteFunctionalRegionsHeader(ChosenSet1, ChosenSet2);
    CodonPathNotes.ReDim(AnalysisNumSites);
    if (AnalysisFailed == 1)
      MsgBox("Error computing Polymorphism and Divergence. M17a", MsgButtons::OK, MsgIcon::Exclamation);
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    MsgBox("Error computing Polymorphism and Divergence. M17b", MsgButtons::OK, MsgIcon::Exclamation);
  }
}

void PolDivFunctRegions_NewOpt() {
  StartTwoSetRun(1017, "Computing Polymorphism and Divergence...");
  UnloadTwoSetDialog();
  StartPolymorphismDivergenceFunctionalRegions();
  Form11bFinalizaAccion();
}

// Ties code 1017, the one StartTwoSetRun receives above, to this run procedure.
static const TwoSetRunRegistration register_functional_regions(1017, PolDivFunctRegions_NewOpt);

}  // namespace velmo
