/*
 * Runs the divergence analysis of two sequence sets and turns its numbers into the report text. A
 * run extracts the sets, stops with a message when either is empty, summarises the sites, scans
 * the region, adds the Jukes and Cantor estimates if asked for, counts the mutation classes and
 * writes the text; with AnalysisSubMode 1 the sliding window follows. The order matters, because
 * the scan reads the per-site summaries made just before it. Failures travel in shared flags:
 * RunOutcome 1 says that memory ran out in the Jukes and Cantor stage, AnalysisFailed 1 that the
 * run failed or was refused.
 */
#include "analyses/divergence/divergence_report.hpp"

#include <exception>
#include <optional>

#include "analyses/divergence/divergence_window.hpp"
#include "data/analysed_sets.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/state.hpp"
#include "seqsets/extraction.hpp"
#include "data/sequence_sets.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/enabling.hpp"
#include "shell/result_output.hpp"
#include "shell/run_helpers.hpp"
#include "shell/two_set_runs.hpp"
#include "shell/window_geometry.hpp"

namespace velmo {

std::function<void()> jukes_cantor_step_probe;

namespace {

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

std::string Mean(double v) { return Format(v, "0.000"); }
std::string PerSite(double v) { return Format(v, "0.00000"); }
std::string Count(std::int64_t v) { return CStr(static_cast<long long>(v)); }

// A Jukes-Cantor line: "not determined", or the value and its standard deviation (itself "not
// determined" when a pair of the quantity was left out).
std::string JukesCantorLines(const std::string& head, const std::string& sd_head, bool mean_determined, double mean,
                             bool sd_determined, double variance) {
  // Without a mean there is no standard deviation line either. The reverse can happen: a mean over
  // the admitted pairs may stand above a deviation that is "not determined".
  if (!mean_determined) return NewLine + head + "not determined";
  // The estimator turns negative or undefined variances into 0, so the root has a valid argument;
  // a variance of 0.0004 prints as 0.02000.
  return NewLine + head + PerSite(mean) + NewLine + sd_head + (sd_determined ? PerSite(Sqr(variance)) : "not determined");
}

// The Jukes-Cantor stage: its estimates, or nothing when it ran out of memory or failed.
std::optional<JukesCantorEstimates> RunJukesCantorStage(const RegionDivergence& r) {
  host().SetStatusText("Computing Pi, Dxy, Da (Jukes and Cantor)... ");
  SetGaugePercent(0);
  // Cleared here because the caller reads it to decide whether the estimates are printed; a 1 left
  // by an earlier run would suppress them.
  RunOutcome = 0;
  JukesCantorSums sums;
  try {
    // Called inside the try, so an exception thrown by the probe is handled like one from the pass
    // itself.
    if (jukes_cantor_step_probe) jukes_cantor_step_probe();
    sums = SumJukesCantorDistances(r.net_sites);
  } catch (const std::exception& e) {
    // Running out of memory does not count as a failed analysis: AnalysisFailed stays as it was
    // and the report comes out without the Jukes and Cantor lines. Other errors set
    // AnalysisFailed, which also brings the closing M3 message.
    if (ErrorNumberOf(e) == kErrOutOfMemory) {
      MsgBox("             Out of memory !!!" + NewLine + NewLine +
                 "I can't estimate Pi, Dxy and Da with the Jukes and Cantor correction, and their sampling variances. "
                 "Try to reduce the number of programs running, or increase memory (RAM or virtual).",
             MsgButtons::OK, MsgIcon::Critical);
      RunOutcome = 1;
    } else {
      Warn("Error computing Dxy with the Jukes and Cantor correction.");
      AnalysisFailed = 1;
    }
    return std::nullopt;
  }
  host().SetStatusText("Computing Variances Dx, Dy, Dxy... ");
  host().SetStatusText("Computing Covariances Dxy, Dx(Dy)... ");
  // Outside the try: an exception from here reaches the handler of
  // ReportDnaDivergenceBetweenPopulations, and no report text is set.
  return EstimateJukesCantor(sums);
}

}  // namespace

// A null `jc` drops the Jukes and Cantor lines and leaves the other lines as they are. Lines carry
// their NewLine in front, so optional ones can be skipped without leaving a gap.
std::string FormatDnaDivergenceReport(const RegionDivergence& r, const MutationCounts& c,
                                      const JukesCantorEstimates* jc, const std::string& name1,
                                      const std::string& name2) {
  std::string t = NewLine + " Input Data File: " + DataFileShortName;
  // Both ends belong to the region, hence the + 1: 101-400 has 300 sites. The subtraction is done
  // in the wider type.
  t += NewLine + " Selected region: " + CStr(RegionStart) + "-" + CStr(RegionEnd) +
       "     Number of sites: " + CStr(static_cast<long long>(RegionEnd) - RegionStart + 1);
  t += NewLine + " Total sites (excluding alignment gaps): " + CStr(r.net_sites);
  if (GapExclusionMode(FileSlot()) == 2)
    t += NewLine + " Sites with alignment gaps in the complete data file have been excluded";
  // An uncorrected mean above 0 beside a corrected mean of 0 marks a quantity whose differing
  // pairs were left out, which happens from q = 4d / (3L) = 1 on: with L = 300, at 225
  // differences. A set of identical sequences has both means at 0 and prints 0.00000 instead.
  const bool pi1_nd = jc && r.pi1 > 0 && jc->pi1 == 0;
  const bool pi2_nd = jc && r.pi2 > 0 && jc->pi2 == 0;
  const bool dxy_nd = jc && r.dxy > 0 && jc->dxy == 0;
  const auto population = [&](int k, const std::string& name, std::int32_t n, std::int32_t s, std::int64_t mutations,
                              double kk, double pi, bool nd, float pi_jc, bool sd_ok, double var) {
    const std::string K = CStr(k);
    t += NewLine + NewLine + " Population " + K + ": " + name;
    t += NewLine + "   Number of sequences: " + CStr(n);
    t += NewLine + "   Number of polymorphic sites: " + CStr(s);
    t += NewLine + "      Total number of mutations: " + Count(mutations);
    t += NewLine + "   Average number of nucleotide differences, k: " + Mean(kk);
    t += NewLine + "   Nucleotide diversity, Pi(" + K + "): " + PerSite(pi);
    if (jc)
      t += JukesCantorLines("   Nucleotide diversity with Jukes and Cantor, Pi(" + K + ")JC: ",
                            "      Standard deviation of Pi(" + K + ")JC: ", !nd, pi_jc, sd_ok, var);
  };
  // A set's mutations are its private ones plus the shared ones; fixed differences do not vary
  // within a set. With 3 private to set 1, 2 private to set 2, 1 shared and 4 fixed, the two
  // populations show 4 and 3.
  population(1, name1, Set1SequenceCount, r.polymorphic1, c.private1 + c.shared, r.k1, r.pi1, pi1_nd,
             jc ? jc->pi1 : 0.0f, jc && jc->var_pi1_determined, jc ? jc->var_pi1 : 0.0);
  population(2, name2, Set2SequenceCount, r.polymorphic2, c.private2 + c.shared, r.k2, r.pi2, pi2_nd,
             jc ? jc->pi2 : 0.0f, jc && jc->var_pi2_determined, jc ? jc->var_pi2 : 0.0);
  t += NewLine + NewLine + " Total data:  ";
  t += NewLine + "   Number of sequences: " + CStr(static_cast<long long>(Set1SequenceCount) + Set2SequenceCount);
  t += NewLine + "   Number of polymorphic sites: " + CStr(r.variable);
  // Shared mutations enter once and the fixed differences join in, so the same example gives 3 + 2
  // + 1 + 4 = 10, not 4 + 3.
  t += NewLine + "      Total number of mutations: " + Count(c.private1 + c.private2 + c.shared + c.fixed);
  t += NewLine + "   Average number of nucleotide differences, k: " + Mean(r.kt);
  // With no net sites the line is left out, since the division by L would be undefined.
  if (r.net_sites > 0) t += NewLine + "   Nucleotide diversity, Pi(t): " + PerSite(r.kt / r.net_sites);
  t += NewLine + NewLine + " Between populations:  ";
  t += NewLine + "   Number of fixed differences: " + Count(c.fixed);
  t += NewLine + "   Mutations polymorphic in population 1, but monomorphic in population 2: " + Count(c.private1);
  t += NewLine + "   Mutations polymorphic in population 2, but monomorphic in population 1: " + Count(c.private2);
  t += NewLine + "   Shared Mutations: " + Count(c.shared);
  t += NewLine + NewLine + "   Average number of nucleotide differences between populations: " + Mean(r.between_k);
  t += NewLine + "   Average number of nuc. subs. per site between populations, Dxy: " + PerSite(r.dxy);
  if (jc)
    t += JukesCantorLines("   Dxy with Jukes and Cantor, Dxy(JC): ", "      Standard deviation of Dxy(JC): ", !dxy_nd,
                          jc->dxy, jc->var_dxy_determined, jc->var_dxy);
  t += NewLine + "   Number of net nuc. subs. per site between populations, Da: " + PerSite(r.da);
  // Da is derived from the other three means, so one undetermined mean is enough to leave it
  // undetermined.
  if (jc)
    t += JukesCantorLines("   Da with Jukes and Cantor, Da(JC): ", "      Standard deviation of Da(JC): ",
                          !(pi1_nd || pi2_nd || dxy_nd), jc->da, jc->var_da_determined, jc->var_da);
  if (AnalysisSubMode == 1) t += NewLine + FormatSlidingWindowHeader();
  return t;
}

void ReportDnaDivergenceBetweenPopulations(std::int16_t set1, std::int16_t set2) {
  try {
    const RegionDivergence r = ScanRegionDivergence();
    std::optional<JukesCantorEstimates> jc;
    // L = 0 is kept out because q divides by L. In sliding-window mode the stage is skipped, so
    // that report has no corrected estimates.
    if (r.net_sites > 0 && AnalysisOptionB == 1 && AnalysisSubMode == 0) jc = RunJukesCantorStage(r);
    const MutationCounts c = CountFixedAndSharedMutations();
    // After a failed stage the report is still written, with the uncorrected values alone.
    const bool jc_lines = jc && RunOutcome == 0 && AnalysisFailed == 0;
    result_output().SetText(FormatDnaDivergenceReport(r, c, jc_lines ? &*jc : nullptr, SequenceSetName(set1), SequenceSetName(set2)));
  } catch (const std::exception&) {
    Warn("Error computing DNA Divergence Between pops. ");
    AnalysisFailed = 1;
  }
}

void StartDnaDivergenceAnalysis() {
  try {
    ExtractTwoSequenceSets();
    const std::int32_t n1 = Set1SequenceCount, n2 = Set2SequenceCount;
    if (n1 == 0 || n2 == 0) {
      MsgBox(n1 == 0 && n2 == 0
                 ? "There are 0 included sequences. Can't compute the DNA Divegence between populations."
                 : "There is only one population with included sequences. Can't compute the DNA Divegence between "
                   "populations.",
             MsgButtons::OK, MsgIcon::Information);
      AnalysisFailed = 1;
      return;
    }
    // Must follow the extraction, which defines the sets, and precede the report and the window,
    // which read the per-site classes and diversities.
    SummarizeTwoSetSites();
    ReportDnaDivergenceBetweenPopulations(ChosenSet1, ChosenSet2);
    if (AnalysisSubMode == 1) {
      host().SetStatusText("Computing DNA Div. between pops. in SW... ");
      SetGaugePercent(0);
      ShowDivergenceSlidingWindow();
      // The window has already shown its own message and set AnalysisFailed, so the run closes the
      // output and returns before the M3 message below.
      if (BetweenSetsWindowTooBig == 1) {
        CloseOutputWindows();
        return;
      }
      OutputHasGrid = 1;
      SetToolbarState(57);
    }
    // The report catches its own exceptions, so a failure there is seen here only through the
    // flag, and this message follows the more specific one.
    if (AnalysisFailed == 1) Warn("Error computing DNA Divergence. M3.");
  } catch (const std::exception&) {
    AnalysisFailed = 1;
    Warn("Error computing DNA Divergence. M3.");
  }
}

void DNADivergenceNewOpt() {
  StartTwoSetRun(1003, "Computing...");
  UnloadTwoSetDialog();
  StartDnaDivergenceAnalysis();
  Form11bFinalizaAccion();
}

// The code must match the one passed to StartTwoSetRun above, as it ties the dialog's choice to
// this procedure.
static const TwoSetRunRegistration register_dna_divergence(1003, DNADivergenceNewOpt);
static StateReset reset_probe([] { jukes_cantor_step_probe = {}; });

}  // namespace velmo
