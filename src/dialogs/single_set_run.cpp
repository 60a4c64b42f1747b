#include "dialogs/single_set_run.hpp"

#include <exception>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "analyses/neutrality/fu_li_critical.hpp"
#include "analyses/neutrality/fu_li_tests.hpp"
#include "analyses/neutrality/multi_domain.hpp"
#include "analyses/neutrality/population_summary.hpp"
#include "analyses/ld/linkage.hpp"
#include "analyses/ld/recombination.hpp"
#include "analyses/polymorphism/pairwise.hpp"
#include "analyses/polymorphism/pairwise_deletion.hpp"
#include "analyses/polymorphism/polymorphic_sites.hpp"
#include "analyses/polymorphism/size_changes.hpp"
#include "analyses/polymorphism/sliding_windows.hpp"
#include "analyses/polymorphism/summary.hpp"
#include "analyses/polymorphism/tajima_critical.hpp"
#include "analyses/polymorphism/tajima_test.hpp"
#include "analyses/polymorphism/theta_variances.hpp"
#include "codon/synonymous.hpp"
#include "analyses/synonymous/synonymous_report.hpp"
#include "codon/report_blocks.hpp"
#include "data/analysed_sets.hpp"
#include "dormant/block_ld.hpp"
#include "dormant/fragments.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "platform/convert.hpp"
#include "platform/error.hpp"
#include "platform/format.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/output_file.hpp"
#include "platform/strings.hpp"
#include "platform/windows.hpp"
#include "seqsets/extraction.hpp"
#include "shell/commands.hpp"
#include "shell/enabling.hpp"
#include "shell/output_header.hpp"
#include "shell/result_output.hpp"
#include "stats/region_scans.hpp"

namespace velmo {

SingleSetDialogHooks single_set_dialog_hooks;

namespace {

void Call(const std::function<void()>& f) {
  if (f) f();
}

void Warn(const std::string& text) { MsgBox(text, MsgButtons::OK, MsgIcon::Exclamation); }

// Raised inside a run to end it after its refusal message.
struct Refused {};

void Refuse(const SingleSetDialogChoice& c) {
  ShowInvalidSelection(c);
  throw Refused{};
}

// Steps 1 and 2 of the road and the region check: the boxes read as whole numbers.
void ReadRegionAndWindow(const SingleSetDialogChoice& c) {
  RegionStart = CLngText(c.FromSite);
  RegionEnd = CLngText(c.ToSite);
  if (c.SlidingWindow == 1) {
    SlidingWindowLength = CLngText(c.WindowLength);
    SlidingWindowStep = CLngText(c.StepSize);
    const double region = static_cast<double>(RegionEnd) - RegionStart + 1;
    if (SlidingWindowLength <= 0) Refuse(c);
    if (SlidingWindowStep <= 0) Refuse(c);
    if (region / SlidingWindowStep >= 16350) {
      ShowTooManyWindowsMessage(1);
      throw Refused{};
    }
    if (SlidingWindowLength > AnalysisNumSites) Refuse(c);
    if (SlidingWindowLength < SlidingWindowStep) Refuse(c);
    if (region < SlidingWindowLength) Refuse(c);
  }
  if (RegionEnd < RegionStart || RegionStart < 1 || RegionStart > AnalysisNumSites || RegionEnd < 1 ||
      RegionEnd > AnalysisNumSites)
    Refuse(c);
}

// A failure after the output reset is a failed run, not a refusal: its message, the output
// windows closed, busy off.
void FailRun() {
  Warn("Error computing " + AnalysisTitles(AnalysisCode));
  AnalysisFailed = 1;
  CloseOutputWindows();
  SetBusyIndicator(0);
}

// A failed step ends the run: its output windows close. True when the run failed.
bool RunFailed() {
  if (AnalysisFailed != 1) return false;
  CloseOutputWindows();
  return true;
}

// The end of a run's computation: a failed run closes its output windows, a finished one
// publishes its output kind and turns Save and Print on.
void FinishRun(std::int16_t kind) {
  if (RunFailed()) return;
  OutputKind = kind;
  SetToolbarState(53);
}

// The analysed set's size against the code's minimum (0 when it suffices). A set without members
// is too small for every code: those without a minimum of their own need one sequence.
std::int16_t RefusedSampleMinimum() {
  const std::int16_t minimum = CheckMinimumSequences(AnalysisCode, AnalysisSampleSize);
  if (minimum != 0 || AnalysisSampleSize >= 1) return minimum;
  SetBusyIndicator(0);
  return 1;
}

// The common road around the steps of a code: region and window, the reset (busy first for code
// 2), the extraction and the minimum sample, then the code's steps. Refusals before the reset,
// a failure after it.
void RunRoad(const std::function<void()>& before_reset, bool busy_at_reset, const std::function<void()>& steps) {
  const SingleSetDialogChoice& c = Form9Choice;
  bool reset = false;
  try {
    ReadRegionAndWindow(c);
    if (before_reset) before_reset();
    reset = true;
    ResetOutputForNewAnalysis();
    if (busy_at_reset) SetBusyIndicator(1);
    ChosenSet1 = c.DataSet;
    ExtractSequenceSetForAnalysis(ChosenSet1);
    if (const std::int16_t minimum = RefusedSampleMinimum(); minimum != 0) {
      ShowMinSequencesMessage(minimum);
      return;
    }
    steps();
  } catch (const Refused&) {
  } catch (const std::exception&) {
    if (reset)
      FailRun();
    else
      ShowInvalidSelection(c);
  }
}

}  // namespace

void ShowInvalidSelection(const SingleSetDialogChoice& c) {
  Warn(" Invalid Selection ");
  InputRejected = 1;
  if (c.FromSite.empty() || c.ToSite.empty() || RegionEnd > NumSites || RegionStart > NumSites || RegionEnd < 1 ||
      RegionStart < 1)
    RegionEnd = 0;
}

void ShowMinSequencesMessage(std::int16_t minimum) {
  Warn("Invalid Selection !" + NewLine + NewLine + "At least " + CStr(minimum) +
       (minimum == 1 ? " sequence is needed for the present analysis" : " sequences are needed for the present analysis"));
  InputRejected = 1;
  Call(single_set_dialog_hooks.show_again);
}

void ShowTooManyWindowsMessage(std::int16_t) {
  Warn(" Invalid Selection " + NewLine + NewLine +
       " There are too many windows to analyze. Try to increase the step size (Sliding window)");
  InputRejected = 1;
}

void ShowNumberedRefusal(std::int16_t tipo) {
  static const char* const kReasons[] = {"Missing data",
                                         "The minimum value of (theta final, tau) must be lower than 200",
                                         "The maximum value of Theta initial must be 100000",
                                         "The maximum value of Theta final must be 100000",
                                         "The value of Theta final must be higher than 0",
                                         "",
                                         "Wrong Range",
                                         "Wrong Number",
                                         "The A+T percentage must be higher than 0",
                                         "The A+T percentage must be lower than 100"};
  const std::string reason = tipo >= 0 && tipo <= 9 ? kReasons[tipo] : "";
  Warn("Invalid Selection " + NewLine + NewLine + reason);
  InputRejected = 1;
}

void RunPolymorphicSitesFromOptions() {
  RunRoad({}, false, [] {
    host().SetStatusText("Computing... ");
    SetBusyIndicator(1);
    WritePolymorphicSitesReport();
    FinishRun(1);
  });
}

void RunPopulationSizeChangesFromOptions() {
  SingleSetDialogChoice& c = Form9Choice;
  RunRoad(
      [&] {
        // The three boxes, in order: only the filter's keys, at most one separator, "," read as ".".
        for (std::string* box : {&c.ThetaInitial, &c.ThetaFinal, &c.Tau}) {
          if (!IsDecimalKeysText(*box) || !NormalizeDecimalText(*box)) Refuse(c);
        }
        Call(single_set_dialog_hooks.write_parameters);
        if (c.CodingAndNoncoding == 1) {
          const double initial = Val(c.ThetaInitial), final_theta = Val(c.ThetaFinal), tau = Val(c.Tau);
          const auto refuse = [](std::int16_t reason) {
            ShowNumberedRefusal(reason);
            throw Refused{};
          };
          if (c.PairwiseDifferences == 1) {
            if ((final_theta < tau ? final_theta : tau) > 200) refuse(1);
            if (final_theta == 0) refuse(4);
          } else {
            if (initial > 100000) refuse(2);
            if (final_theta > 100000) refuse(3);
          }
        }
      },
      false, [&] {
        host().SetStatusText("Computing Population Size Changes...");
        SetBusyIndicator(1);
        if (c.PairwiseDifferences == 1) {
          AnalysisOptionB = 1;
          ReportMismatchDistribution();
        } else {
          AnalysisOptionB = 2;
          ReportSegregatingSitesAfterSizeChange();
        }
        FinishRun(15);
      });
}

void RunCodonUsageFromOptions() {
  SingleSetDialogChoice& c = Form9Choice;
  const auto refuse = [](std::int16_t reason) {
    ShowNumberedRefusal(reason);
    throw Refused{};
  };
  bool reset = false;
  try {
    // The G+C box: only the filter's keys (pasted text is checked here), at most one separator.
    if (!IsDecimalKeysText(c.GcPercentage) || !NormalizeDecimalText(c.GcPercentage)) refuse(7);
    Call(single_set_dialog_hooks.write_parameters);
    const double gc = Val(c.GcPercentage);
    if (gc <= 0) refuse(8);
    if (gc >= 100) refuse(9);
    try {
      RegionStart = CLngText(c.FromSite);
      RegionEnd = CLngText(c.ToSite);
    } catch (const std::exception&) {
      refuse(c.FromSite.empty() || c.ToSite.empty() ? 0 : 7);
    }
    if (RegionEnd < RegionStart || RegionStart < 1 || RegionStart > AnalysisNumSites || RegionEnd < 1 ||
        RegionEnd > AnalysisNumSites)
      refuse(6);
    reset = true;
    ResetOutputForNewAnalysis();
    ChosenSet1 = c.DataSet;
    ExtractSequenceSetForAnalysis(ChosenSet1);
    if (const std::int16_t minimum = RefusedSampleMinimum(); minimum != 0) {
      ShowMinSequencesMessage(minimum);
      return;
    }
    host().SetStatusText("Analyzing Codon Usage...");
    SetBusyIndicator(1);
    AnalysisOptionA = c.CodingAndNoncoding == 1 ? (GapExclusionMode[FileSlot()] == 1 ? 2 : 3) : 1;
    AnalysisOptionB = c.VarianceOfPi == 1 ? 1 : 0;
    RunCodonUsageAnalysis(c.GcPercentage);
  } catch (const Refused&) {
  } catch (const std::exception&) {
    if (reset)
      FailRun();
    else
      ShowNumberedRefusal(7);
  }
}

void RunIntraspecificOverviewFromOptions() {
  RunRoad({}, false, [] {
    WriteIntraspecificOverview();
    FinishRun(24);
  });
}

void OverviewMultiBlockOpt() {
  const SingleSetDialogChoice& c = Form9Choice;
  RunRoad(
      [&] {
        if (!IsDigitsText(c.FromSite) || !IsDigitsText(c.ToSite)) Refuse(c);
      },
      false, [] {
        if (DomainSets.Upper() < 1) AddTotalDomain();
        ComputeDomainOverview();
        FinishRun(33);
        // The table reaches printing and saving as the text copy after the report.
        OutputHasGrid = 0;
      });
}

void RunDnaPolymorphismFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  const bool window = c.SlidingWindow == 1;
  RunRoad({}, true, [&] {
    if (!window && c.MissingData == 1) {
      // Pairwise deletion in place of the summary. The individual sites read the screening of
      // the pairwise part, so a failure there ends the computation with its one message.
      host().SetStatusText("Computing Pi (Pairwise Deletion)...");
      if (InternalMode == 6) {
        // The internal fragment search in place of the pairwise deletion; the window-length box
        // holds its target.
        SlidingWindowLength = CLng(Val(c.WindowLength));
        ReportContiguousSegregatingFragments(SlidingWindowLength);
      } else if (ComputePiPairwiseDeletion()) {
        ComputePiAtIndividualSites();
      }
      FinishRun(2);
      return;
    }
    host().SetStatusText("Computing Haplotype Diversity...");
    WritePolymorphismSummary();
    if (NetSites != 0) {
      PairwisePass pass(!window && c.JukesCantor == 1, NetSites);
      if (!window && c.VarianceOfPi == 1) {
        host().SetStatusText("Computing sampling Variance of Pi...");
        ComputePiSamplingVariance(pass);
      }
      if (!window && c.JukesCantor == 1) {
        host().SetStatusText("Computing Pi (Jukes and Cantor)...");
        const std::optional<double> pi_jc = ComputePiJukesCantor(pass);
        AppendOutputText(FormatPiJukesCantorLine(pi_jc));
      }
      WriteThetaAndKVariances(window);
    }
    if (window) {
      host().SetStatusText("Computing Pi (Sliding Window)...");
      if (InternalMode == 10)
        WriteSlidingWindowGcContent();
      else
        WriteSlidingWindowPiTheta();
      if (WindowTooBig == 1) {
        CloseOutputWindows();
        return;
      }
      OutputHasGrid = 1;
      SetToolbarState(57);
    }
    FinishRun(2);
  });
}

void RunTajimaTestFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  const bool window = c.SlidingWindow == 1;
  const bool total_mutations = c.FirstOption == 1;
  RunRoad([&] { UseSegregatingSites = total_mutations ? 0 : 1; }, false, [&] {
    WritePolymorphismSummary();
    InitTajimaDCriticalTable();
    WriteTajimaTest(total_mutations);
    if (window) {
      host().SetStatusText("Computing Tajima's test...");
      SetBusyIndicator(1);
      WriteSlidingWindowTajimaD(total_mutations);
    }
    if (window) OutputHasGrid = 1;
    FinishRun(5);
  });
}

void RunLinkageDisequilibriumFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  RunRoad({}, false, [&] {
    host().SetStatusText("");
    SetBusyIndicator(1);
    host().SetStatusText("Computing Linkage Disequilibrium... (1/2)");
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    // Check3D1 is "Fisher's exact test", Check3D3 "Chi-square test", Option3D1 the informative sites.
    AnalysisOptionA = static_cast<std::int16_t>((c.VarianceOfPi == 1 ? 1 : 0) + (c.MissingData == 1 ? 2 : 0));
    AnalysisOptionB = c.FirstOption == 1 ? 1 : 0;
    std::int16_t file = 0;
    ComputeLinkageDisequilibrium(file);
    if (LargeOutputFileFailed == 1 || LargeOutputDeclined == 1) return;
    // A failed run publishes nothing: its table file is abandoned (the chosen file stays as it
    // was) and its windows are closed.
    if (AnalysisFailed == 1 && file != 0) AbandonOutputFile(file);
    if (RunFailed()) return;
    SetGaugePercent(0);
    const std::string report = result_output().Text();
    result_output().SetText(FormatLdSummaryHead(CountNetSitesAndDiversity(RegionStart, RegionEnd)) + report);
    OutputKind = 4;
    if (PairwiseOutputMode == 1) {
      // The file is completed before the run is published, so that a failed write is not logged.
      try {
        PrintLineToFile(file, "");
        PrintLineToFile(file, FormatLdSignificanceBlock() + NewLine);
        PrintLineToFile(file, report);
        const std::int16_t done = file;
        file = 0;
        CloseOutputFile(done);
      } catch (const std::exception&) {
        if (file != 0) AbandonOutputFile(file);
        Warn("Can't save the output on file: " + DataFilePath);
        AnalysisFailed = 1;
        CloseOutputWindows();
        return;
      }
    }
    if (PairwiseOutputMode == 0 && NoPairwiseComparisons == 0) SetToolbarState(57);
    SetToolbarState(53);
    if (PairwiseOutputMode == 0 && NoPairwiseComparisons == 0 && InputRejected == 0) result_output().BringGridToFront();
  });
}

void RunBlockLinkageDisequilibriumFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  RunRoad({}, false, [&] {
    host().SetStatusText("");
    SetBusyIndicator(1);
    host().SetStatusText("Computing Linkage Disequilibrium... (1/2)");
    SiteVariantPair.ReDim(NumSites);
    FindSiteVariantPairs();
    AnalysisOptionB = c.FirstOption == 1 ? 1 : 0;
    // The block tools skip no multi-state site of their own: the report's note is never a
    // previous run's.
    LdMultiStateSitesSkipped = 0;
    std::int16_t file = 0;
    if (InternalMode == 8)
      ComputeBlockPairLinkageZnS(file);
    else if (InternalMode == 81)
      ComputeBlockPairLinkageZnSVariant(file);
    else
      ComputeBlockPairLinkageZnS7(file);
    if (LargeOutputFileFailed == 1 || LargeOutputDeclined == 1) return;
    SetGaugePercent(0);
    const std::string before = result_output().Text();
    std::string head = FormatOutputHeader(CountNetSitesAndDiversity(RegionStart, RegionEnd));
    head += AnalysisOptionB == 1 ? NewLine + " Only Parsimony Informative Polymorphic sites were considered"
                                 : NewLine + " All Polymorphic sites were considered";
    if (LdMultiStateSitesSkipped == 1) head += NewLine + " Sites segregating for three or four nucleotides were not considered";
    head += NewLine + NewLine + " Number of pairwise block comparisons analyzed: " +
            CStr(static_cast<long long>(LdSitesAnalyzed)) + NewLine;
    result_output().SetText(head + before);
    if (AnalysisFailed != 1) OutputKind = 4;
    // The tables draw no graph: the graph command stays as it was (off after the reset), so it
    // never opens a previous run's graph under this output.
    SetToolbarState(53);
    if (RunFailed()) return;
    if (PairwiseOutputMode == 0 && NoPairwiseComparisons == 0 && InputRejected == 0) result_output().BringGridToFront();
  });
}

void RunRecombinationFromOptions() {
  RunRoad({}, false, [] {
    host().SetStatusText("Computing Rm and 4Nc parameters...");
    SetBusyIndicator(1);
    EstimateRecombinationR();
    if (RunFailed()) return;
    ComputeMinimumRecombinationRm();
    FinishRun(7);
  });
}

void RunFuLiTestsFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  const bool window = c.SlidingWindow == 1;
  RunRoad([&] { UseSegregatingSites = c.FirstOption == 1 ? 0 : 1; }, false, [&] {
    InitFuLiCriticalTables();
    RunFuLiTestsWithoutOutgroup();
    if (window) OutputHasGrid = 1;
    FinishRun(11);
  });
}

void RunSynonymousFromOptions() {
  const SingleSetDialogChoice& c = Form9Choice;
  const bool noncoding = c.CodingAndNoncoding == 1;
  RunRoad({}, false, [&] {
    SetBusyIndicator(1);
    host().SetStatusText("Computing Syn. and NonSyn. substitutions... ");
    ClearSynonymousResults();
    const bool coding = FileCodingRegionsDefined[FileSlot()] == 1;
    if (coding) {
      ComputeSynonymousSitesPerSequence();
      // A failed site count ends the run with its one message.
      if (AnalysisFailed == 0) CountSynonymousPairwiseDifferences();
    }
    if (noncoding) {
      if (RunFailed()) return;
      IncludeNoncodingRegions = 1;
      CountNoncodingPairwiseDifferences();
    }
    if (AnalysisFailed == 0) WriteSynonymousOutput();
    if (Set1SequenceCount < 182 && (noncoding || coding)) OutputHasGrid = 1;
    FinishRun(8);
  });
}

void SingleSetOk(const SingleSetDialogChoice& choice) {
  Form9Choice = choice;
  switch (AnalysisCode) {
    case 1:
      RunPolymorphicSitesFromOptions();
      break;
    case 2:
      RunDnaPolymorphismFromOptions();
      break;
    case 4:
      if (InternalMode == 8 || InternalMode == 81 || InternalMode == 82)
        RunBlockLinkageDisequilibriumFromOptions();
      else
        RunLinkageDisequilibriumFromOptions();
      break;
    case 5:
      RunTajimaTestFromOptions();
      break;
    case 11:
      RunFuLiTestsFromOptions();
      break;
    case 7:
      RunRecombinationFromOptions();
      break;
    case 8:
      RunSynonymousFromOptions();
      break;
    case 15:
      RunPopulationSizeChangesFromOptions();
      break;
    case 23:
      RunCodonUsageFromOptions();
      break;
    case 24:
      RunIntraspecificOverviewFromOptions();
      break;
    case 33:
      OverviewMultiBlockOpt();
      break;
    default:  // the dialog runs no other code: as after Cancel
      SingleSetCancel();
      return;
  }
  if (InputRejected != 0) {
    InputRejected = 0;
    Call(single_set_dialog_hooks.relayout);
    return;
  }
  if (LargeOutputFileFailed == 0 && LargeOutputDeclined == 0 && AnalysisFailed == 0 && shell_hooks.SetTextOutputTitle &&
      OutputKind >= 0 && OutputKind <= AnalysisTitles.Upper())
    shell_hooks.SetTextOutputTitle(AnalysisTitles(OutputKind));
  SetBusyIndicator(0);
  if (AnalysisFailed == 0) TrackOutputWindows(0);
  ShowAnalysisNameInStatus();
  Call(single_set_dialog_hooks.unload);
  windows().BringMainToFront();
  AnalysisCode = 0;
}

void SingleSetCancel() { Call(single_set_dialog_hooks.unload); }

}  // namespace velmo
