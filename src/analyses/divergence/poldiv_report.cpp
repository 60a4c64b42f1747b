/*
 * Builds the text report of polymorphism within one sequence set and divergence from a second, for
 * one class of sites or for nonsynonymous to synonymous ratios. StartPolymorphismDivergence
 * extracts the sets, refuses unusable samples, fills the per-site arrays, optionally fills a
 * window grid and then has the report written. ScanPolDivRegion condenses those arrays into
 * totals, which the line builders combine with sums over the same region. Data passes mostly
 * through global state, so AnalysisOptionB must be settled before the arrays are prepared, and the
 * arrays before the scan.
 */
#include "analyses/divergence/poldiv_report.hpp"

#include <exception>

#include "analyses/divergence/poldiv_window.hpp"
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
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "platform/strings.hpp"
#include "seqsets/extraction.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"
#include "shell/window_geometry.hpp"
#include "stats/numeric.hpp"

namespace velmo {

std::function<void()> poldiv_start_probe;
static StateReset reset_poldiv_start_probe([] { poldiv_start_probe = {}; });

namespace {

// Wording that differs between the site classes; suffix follows the K of the divergence lines,
// giving Ks, Ka or plain K.
struct ClassText {
  const char* title;
  const char* suffix;
  const char* count_label;
};
// Indexed directly by the class number 0 to 4, so the order is fixed. The ratio report, kind 5,
// has no entry and must not index this table.
const ClassText kClasses[] = {
    {" Synonymous Sites ========", "s", "    Number of synonymous substitutions: "},
    {" Nonsynonymous Sites ========", "a", "    Number of nonsynonymous substitutions: "},
    {" Silent Sites ========", "s", "    Number of silent substitutions: "},
    {" All Sites ========", "", "    Total number of substitutions: "},
    {" Non-coding Positions ========", "s", "    Total number of substitutions: "},
};


std::string PerSite(double v) { return Format(v, "0.00000"); }

// The Jukes-Cantor value of x; 5 when the correction is not applicable.
double JukesCantor(double x) { return CorrectJukesCantor(x); }

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }
// Returns void so that a caller can refuse and leave in one return statement; the flag tells later
// code that no result exists.
void Refuse(const std::string& text) {
  MsgBox(text, MsgButtons::OK, MsgIcon::Information);
  AnalysisFailed = 1;
}

// Codons are counted as sites divided by three, and the fraction is dropped only when printing.
// With 299 codon sites and 2 gapped codons, the analyzed count is Int(99.67) = 99 and the total is
// Int(101.67) = 101.
std::string CodonLines(const PolDivRegion& r, std::int16_t kind) {
  const double codons = r.codon_sites / 3.0;
  std::string t = NewLine + " Total number of codons: " + CStr(static_cast<long long>(Int(r.codons_with_gaps + codons)));
  t += NewLine + " Number of codons analyzed: " + CStr(static_cast<long long>(Int(codons))) + "   ( " +
       CStr(r.codon_sites) + " sites )";
  if (r.codons_with_gaps > 0)
    t += NewLine + (kind == 2 ? "    " : "     ") + "Total number of codons with alignment gaps or missing data: " +
         CStr(r.codons_with_gaps) + "   ( " + CStr(r.gap_sites) + " sites )";
  return t;
}

std::string SiteLines(const PolDivRegion& r, std::int16_t kind) {
  const std::string syn = NewLine + " Total number of synonymous sites analyzed: " + Format(r.ls, "0.000");
  const std::string nonsyn = NewLine + " Total number of nonsynonymous sites analyzed: " + Format(r.la, "0.000");
  const std::string noncoding = NewLine + "    Total number of noncoding positions analyzed: " + Format(r.lnc, "0");
  switch (kind) {
    case 0: return syn;
    case 1: return nonsyn;
    case 2:
      return NewLine + " Total number of silent sites (synonymous and noncoding positions): " + Format(r.lsil, "0.000") +
             NewLine + "    Total number of synonymous sites analyzed: " + Format(r.ls, "0.000") + noncoding;
    case 3: return NewLine + " Total number of sites analyzed: " + CStr(r.total_sites);
    case 4: return noncoding;
    // Kind 5 lands here, since the ratios need both the synonymous and the nonsynonymous site
    // totals.
    default: return syn + nonsyn;
  }
}

// A class without sites yields 0 rather than a division by zero, so a printed 0.00000 can also
// mean that there was nothing to measure.
float PerSiteOf(float sum, float l) { return l == 0 ? 0.0f : sum / l; }

float ClassSites(const PolDivRegion& r, std::int16_t kind) {
  switch (kind) {
    case 0: return r.ls;
    case 1: return r.la;
    case 2: return r.lsil;
    case 3: return static_cast<float>(r.total_sites);
    default: return static_cast<float>(r.lnc);
  }
}

// The body of the report from item " ======== Analysis of" on, for classes 0 to 4.
std::string ClassBody(const PolDivRegion& r, std::int16_t kind) {
  const std::string label = RTrim(SubstClassLabels[kind]);
  const ClassText& c = kClasses[kind];
  const float l = ClassSites(r, kind);
  std::string t;
  float between = 0;
  // One call delivers both results: the within-set sum is returned and the between-set sum arrives
  // through the reference argument, to be used further down if there are two sets.
  const float dw = SumPairwiseDifferencesOverRange(RegionStart, RegionEnd, 0, kind, between);
  const float pi = PerSiteOf(dw, l);
  // From 10 upward the first set holds a single sequence, so there is no variation within it to
  // report.
  if (AnalysisOptionB < 10) {
    t += NewLine + " Polymorphism";
    t += NewLine + "    Nucleotide Diversity, Pi" + " (" + label + ": " + PerSite(pi);
    const double jc = JukesCantor(pi);
    // 5 marks a correction that is not applicable; the uncorrected value stays on the line and the
    // JC item is left out.
    if (jc != 5) t += "    Pi" + std::string(" (JC-") + label + ": " + PerSite(jc);
    // Synonymous, nonsynonymous and silent counts depend on how codon changes are resolved, so
    // they are withheld, theta included, when the region has codons with multiple or complex
    // paths. The all-sites and noncoding counts are exempt.
    const bool counted = kind == 3 || kind == 4 || r.path_flag == 0;
    if (counted) {
      float nonsyn = 0, m = 0;
      switch (kind) {
        case 0: m = SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 1, nonsyn); break;
        case 1:
          (void)SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 1, nonsyn);
          m = nonsyn;
          break;
        // Silent changes are the noncoding ones plus the synonymous ones, fetched by two calls;
        // the nonsynonymous output of either call is ignored.
        case 2: {
          float unused = 0;
          const float noncoding = SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 2, unused);
          m = noncoding + SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 1, nonsyn);
          break;
        }
        case 3: m = SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 3, nonsyn); break;
        default: m = SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 2, nonsyn); break;
      }
      const float a1 = ComputeHarmonicA1(Set1SequenceCount);
      // Theta is the number of mutations divided by a1 and by the sites of the class: m = 11, a1 =
      // 1.8333 and l = 100 give 0.06000. StartPolymorphismDivergence keeps single-sequence first
      // sets out of this branch, as a1 needs at least two sequences.
      const float theta = l > 0 ? static_cast<float>(m / (static_cast<double>(a1) * l)) : 0.0f;
      t += NewLine + "    Theta" + " (" + label + ": " + PerSite(theta) + c.count_label + Format(m, "0.00");
    }
  }
  if (PolDivHasTwoSets()) {
    const float k = PerSiteOf(between, l);
    t += NewLine + " Divergence";
    t += NewLine + "    Nucleotide Divergence, K" + c.suffix + " (" + label + ": " + PerSite(k);
    const double jc = JukesCantor(k);
    if (jc != 5) t += "    K" + std::string(c.suffix) + " (JC-" + label + ": " + PerSite(jc);
  }
  return t;
}

// Works like ClassBody but for classes 0 and 1 together, each divided by its own site total. The
// ratios are formed from the corrected values, so one inapplicable correction turns the ratio into
// "n.a." while the uncorrected lines still print.
std::string RatioBody(const PolDivRegion& r) {
  std::string t;
  float between_s = 0, between_a = 0;
  const float dws = SumPairwiseDifferencesOverRange(RegionStart, RegionEnd, 0, 0, between_s);
  const float dwa = SumPairwiseDifferencesOverRange(RegionStart, RegionEnd, 0, 1, between_a);
  if (AnalysisOptionB < 10) {
    const float pis = PerSiteOf(dws, r.ls), pia = PerSiteOf(dwa, r.la);
    const double jcs = JukesCantor(pis), jca = JukesCantor(pia);
    t += NewLine + " Polymorphism";
    t += NewLine + "    Synonymous Nucleotide Diversity, Pi(s): " + PerSite(pis);
    if (jcs != 5) t += "    Pi(s) (JC): " + PerSite(jcs);
    t += NewLine + "    Nonsynonymous Nucleotide Diversity, Pi(a): " + PerSite(pia);
    if (jca != 5) t += "    Pi(a) (JC): " + PerSite(jca);
    t += NewLine + "    Pi(a) / Pi(s) ratio: " + PolDivRatioText(jca, jcs);
    if (r.path_flag == 0) {
      float nonsyn = 0;
      const float syn = SumChangesByClassOverRange(RegionStart, RegionEnd, 0, 1, nonsyn);
      t += NewLine + "    " + "    Number of synonymous substitutions: " + Format(syn, "0.00");
      t += NewLine + "    " + "    Number of nonsynonymous substitutions: " + Format(nonsyn, "0.00");
      t += NewLine;
    }
  }
  if (PolDivHasTwoSets()) {
    const float ks = PerSiteOf(between_s, r.ls), ka = PerSiteOf(between_a, r.la);
    const double jcs = JukesCantor(ks), jca = JukesCantor(ka);
    t += NewLine + " Divergence";
    t += NewLine + "    Synonymous Nucleotide Divergence, Ks: " + PerSite(ks);
    if (jcs != 5) t += "    Ks(JC): " + PerSite(jcs);
    t += NewLine + "    Nonsynonymous Nucleotide Divergence, Ka: " + PerSite(ka);
    if (jca != 5) t += "    Ka(JC): " + PerSite(jca);
    t += NewLine + "    Ka / Ks ratio: " + PolDivRatioText(jca, jcs);
  }
  return t;
}

std::string RatioTitle() {
  if (AnalysisOptionB == 1) return " Pi(a)/Pi(s) ratios ========";
  if (AnalysisOptionB >= 10) return " Ka/Ks ratios ========";
  return " Pi(a)/Pi(s)  and  Ka/Ks ratios ========";
}

}  // namespace

// Reads the per-site arrays, so PreparePolDivSites must have run for the current sets and
// AnalysisOptionB.
PolDivRegion ScanPolDivRegion() {
  PolDivRegion r;
  const bool two = PolDivHasTwoSets();
  for (std::int32_t s = RegionStart; s <= RegionEnd; ++s) {
    // Class 5 takes a site out of the net total; with two sets, a site excluded in either one is
    // dropped for both.
    const bool net = SiteClassSet1[s] != 5 && (!two || SiteClassSet2[s] != 5);
    if (net) {
      ++r.total_sites;
      // A first set of one sequence cannot vary, so variable sites are then counted in the second
      // set, matching the "Data Set #2" label of the report.
      const double d = AnalysisOptionB >= 10 ? SiteDiversitySet2[s] : SiteDiversitySet1[s];
      if (d > 0) ++r.segregating;
    }
    const float c0 = SiteSynNonsynCounts(s, 0), c1 = SiteSynNonsynCounts(s, 1), c2 = SiteSynNonsynCounts(s, 2);
    // Negative values are markers, not amounts, and adding them would lower the totals. A negative
    // c0 is counted separately as a gap site below.
    if (c2 >= 0) {
      r.ls += c0;
      r.la += c1;
      r.lsil += c2;
    }
    if (c0 > 0 || c1 > 0) ++r.codon_sites;
    if (c0 < 0) ++r.gap_sites;
  }
  r.path_flag = HasMultipleOrComplexPathCodonInRange(RegionStart, RegionEnd);
  // Noncoding sites are what the silent total holds beyond the synonymous one. The sums are
  // fractional floats, so the difference is rounded to a whole number: 120.334 - 20.334 gives 100.
  r.lnc = CLng(static_cast<double>(static_cast<float>(r.lsil - r.ls)));
  // Rounded to whole codons, so 7 gap sites (2.33) count as 2.
  r.codons_with_gaps = CLng(r.gap_sites / 3.0);
  return r;
}

std::string PolDivRatioText(double nonsynonymous, double synonymous) {
  // The marker must be caught before dividing, or it would pass for a real estimate: 0.02 over 5
  // would print as 0.004.
  if (nonsynonymous == 5 || synonymous == 5) return "n.a.";
  if (synonymous > 0) return Format(nonsynonymous / synonymous, "0.000");
  if (nonsynonymous != 0) return "---";
  return Format(0.0, "0.00000");
}

std::string FormatPolymorphismDivergenceReport(const std::string& name1, const std::string& name2, bool window,
                                               const std::string& units) {
  const std::int16_t kind = AnalysisSubMode;
  const PolDivRegion r = ScanPolDivRegion();
  CodonsWithGaps = r.codons_with_gaps;
  std::string t = NewLine + " Input Data File: " + DataFileShortName;
  // Both ends are included, so 101-200 has 100 sites; widening before the subtraction keeps the
  // arithmetic clear of 32-bit overflow.
  t += NewLine + " Selected region: " + CStr(RegionStart) + "-" + CStr(RegionEnd) +
       "     Number of sites: " + CStr(static_cast<long long>(RegionEnd) - RegionStart + 1);
  t += NewLine + " Total sites (excluding alignment gaps): " + CStr(r.total_sites);
  if (GapExclusionMode(FileSlot()) == 2)
    t += NewLine + " Sites with alignment gaps in the complete data file have been excluded";
  t += NewLine;
  t += NewLine + " Intraspecific Data: " + name1;
  t += NewLine + "   Number of sequences: " + CStr(Set1SequenceCount);
  if (PolDivHasTwoSets()) {
    t += NewLine + " Interspecific Data: " + name2;
    t += NewLine + "   Number of sequences: " + CStr(Set2SequenceCount);
  }
  const char* count_line = AnalysisOptionB == 1   ? " Number of polymorphic (segregating) sites, S: "
                           : AnalysisOptionB == 0 ? " Number of segregating sites (Intraspecific Data), S: "
                                                  : " Total number of variable sites (Data Set #2): ";
  t += NewLine + count_line + CStr(r.segregating) + NewLine;
  if (kind != 3) {
    t += NewLine + " Genetic Code: " + GeneticCodeNameOf(DivergenceGeneticCode);
    t += NewLine + " Protein Coding, and Noncoding Regions analyzed: ";
    t += NewLine + FormatCodingRegionList();
    if (HasStopCodonInRange(RegionStart, RegionEnd) != 0) {
      // Formatting has a side effect here: the user is shown a warning besides the note that goes
      // into the text.
      ShowStopCodonWarning();
      t += NewLine + StopCodonNote();
    }
  }
  // The ratio title must be chosen before kClasses is touched, because kind 5 lies past its end.
  t += NewLine + " ======== Analysis of" + (kind == 5 ? RatioTitle() : std::string(kClasses[kind].title));
  if (kind == 0 || kind == 1 || kind == 2 || kind == 5) t += CodonLines(r, kind);
  t += SiteLines(r, kind);
  t += NewLine;
  t += kind == 5 ? RatioBody(r) : ClassBody(r, kind);
  if (window) t += NewLine + FormatSlidingWindowHeader() + "     (" + units + ")";
  // Tested after the body is built, so a flag raised while formatting it still gets its footnote.
  if (UncorrectedDivergenceFlag == 1) {
    t += NewLine;
    t += NewLine + " @, Some JC-uncorrected estimates were equal or higher than 0.75.";
    t += NewLine + "    Velmo sets these estimates to 5";
  }
  return t;
}

void WritePolymorphismDivergenceReport(std::int16_t set1, std::int16_t set2) {
  const bool window = Form11bChoice.SlidingWindow == 1;
  result_output().SetText(FormatPolymorphismDivergenceReport(SequenceSetName(set1), SequenceSetName(set2), window,
                                                              Form11bChoice.UnitsCaption));
  // Comes after SetText so that the grid ends up in front of the text.
  if (window) result_output().BringGridToFront();
}

// The second set's arrays are filled only when there are two sets, so readers of them need the
// same condition, as ScanPolDivRegion has for SiteClassSet2.
void PreparePolDivSites() {
  ClassifySitesSet1();
  ComputeSiteDiversitySet1();
  if (PolDivHasTwoSets()) {
    ClassifySitesSet2();
    ComputeSiteDiversitySet2();
    ComputeSiteDivergenceBetweenSets();
  }
  ClassifySegregatingSitesSynNonsyn(0);
  if (PolDivHasTwoSets()) ClassifySegregatingSitesSynNonsyn(1);
  PreparePairwiseSynNonsynArraysTwoSets();
}

void StartPolymorphismDivergence() {
  try {
    if (AnalysisOptionB == 1) ExtractFirstSequenceSet();
    else ExtractTwoSequenceSets();
    const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
    // The refusals follow extraction because the counts come from it. Each one leaves before any
    // per-site work starts.
    if (AnalysisOptionB == 1 && n1 == 1)
      return Refuse("There is only one sequence on the intraspecific data. Can't analyze Polymorphism.");
    if (n1 == 0)
      return Refuse(
          "There are 0 included sequences on the intraspecific data. Can't analyze the Polymorphism and Divergence.");
    if (AnalysisOptionB == 0 && n2 == 0)
      return Refuse("There is 0 included sequences on the interspecific data. Can't analyze Divergence.");
    // Two sets with a single first sequence still allow divergence, so the mode changes instead of
    // refusing. This has to precede the preparation, the window and the report, which depend on
    // the mode.
    if (AnalysisOptionB == 0 && n1 == 1) AnalysisOptionB = 10;
    PreparePolDivSites();
    if (AnalysisFailed == 0) {
      if (poldiv_start_probe) poldiv_start_probe();
      if (Form11bChoice.SlidingWindow == 1) {
        if (AnalysisSubMode == 5) FillSlidingWindowRatioGrid();
        else FillSlidingWindowPiGrid();
      }
      WritePolymorphismDivergenceReport(ChosenSet1, ChosenSet2);
      // Success leaves here; a failure flagged by the preparation, the window or the report falls
      // through to the M16a message.
      if (AnalysisFailed == 0) return;
    }
    Warn("Error computing Polymorphism and Divergence. M16a");
  } catch (const std::exception&) {
    // Exceptions end here as a flag and a message, so PolDiv_NewOpt still goes on to unload the
    // dialog and finish the run.
    AnalysisFailed = 1;
    Warn("Error computing Polymorphism and Divergence. M16b");
  }
}

void PolDiv_NewOpt() {
  StartTwoSetRun(1016, "Computing Polymorphism and Divergence...");
  // The dialog is only hidden until the analysis ends, as Form11bChoice is still read for the
  // window setting and the units caption.
  HideTwoSetDialog();
  StartPolymorphismDivergence();
  UnloadTwoSetDialog();
  Form11bFinalizaAccion();
}

static const TwoSetRunRegistration register_poldiv(1016, PolDiv_NewOpt);

}  // namespace velmo
