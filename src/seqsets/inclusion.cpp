/*
 * Decides whether a new choice of sequences or gap rule needs a recomputation, and carries it out
 * as a transaction. ApplyInclusion compares the choice with the model; RecomputeWholeData builds
 * the alignment, site classes and diversity aside, swaps them in, and then rebuilds the codon
 * data, which is done on the model itself and so has to follow the swap. A failure before the swap
 * leaves the alignment data untouched, and a failure of the codon step is undone by swapping back.
 * Two helpers at the end serve the dialog's paging and its set combo.
 */
#include "seqsets/inclusion.hpp"

#include <utility>
#include <vector>

#include "codon/codon_labels.hpp"
#include "codon/codon_set_state.hpp"
#include "codon/codon_site_classes.hpp"
#include "data/data_model.hpp"
#include "data/run_state.hpp"
#include "data/sequence_sets.hpp"
#include "platform/host.hpp"
#include "seqsets/site_summaries.hpp"
#include "shell/menu_model.hpp"
#include "shell/run_helpers.hpp"

namespace velmo {

std::function<void(RecomputeStep)> RecomputeStepHook;

namespace {

void Step(RecomputeStep s) {
  if (RecomputeStepHook) RecomputeStepHook(s);
}

// What the codon step rebuilds, kept so that a failure there can put it back.
struct CodonState {
  Array1<FixedText2> labels;
  Array1<std::int16_t> classes;
  std::int32_t classified = 0;
  std::int32_t with_gaps = 0;
  Array1<std::int16_t> stops;
  std::int16_t class_stop = 0;
  Array1<std::int16_t> stale;
  std::int16_t selector = 0;

  static CodonState Take() {
    return {SiteCodonLabels, CodonSiteClass, CodonsClassified, CodonsWithGaps, StopCodonFound, CodonSiteClassStopCodon,
            DataViewStale, CurrentSetSelector};
  }
  // Moves the saved arrays out, so a state can be put back only once.
  void Restore() {
    SiteCodonLabels = std::move(labels);
    CodonSiteClass = std::move(classes);
    CodonsClassified = classified;
    CodonsWithGaps = with_gaps;
    StopCodonFound = std::move(stops);
    CodonSiteClassStopCodon = class_stop;
    DataViewStale = std::move(stale);
    CurrentSetSelector = selector;
  }
};

// The working alignment and its summaries, as built aside and then exchanged with the model.
struct WorkingData {
  Array1<bool> included;
  std::int32_t count = 0;
  SiteMatrix<char> matrix;
  Array1<FixedText20> names;
  SharedArray1<std::int16_t> classes;
  SharedArray1<double> diversity;
  std::int16_t gap_rule = 1;
  std::int16_t set_choice = 0;
  bool rebuilt = false;  // false: the alignment in force stays (only the gap rule changes)

  // Swapping twice gives the starting state back, which is how the rollback works. That needs the
  // same `rebuilt` value and the same FileSlot() at both calls.
  void SwapWithModel() {
    if (rebuilt) {
      std::swap(included, SequenceIncluded);
      std::swap(count, NumSequences);
      std::swap(matrix, SequenceMatrix);
      std::swap(names, SequenceNames);
    }
    std::swap(classes, SiteClass);
    std::swap(diversity, SiteDiversity);
    std::swap(gap_rule, GapExclusionMode(FileSlot()));
    std::swap(set_choice, IncludeDialogSetChoice);
  }
};

// The included file sequences in file order, and the alignment of them, one gathering pass per
// site; the gauge is raised from 0 to 20 %.
void BuildAlignment(const Array1<bool>& included, WorkingData& out) {
  std::vector<std::int32_t> columns;
  const std::int32_t n = FileNumSequences;
  for (std::int32_t i = 1; i <= n; ++i)
    if (included(i)) columns.push_back(i);
  const auto rows = static_cast<std::int32_t>(columns.size());
  const std::int32_t sites = NumSites;
  if (rows == n && FileSequenceMatrix.Sequences() == n && FileSequenceMatrix.Sites() == sites) {
    out.matrix = FileSequenceMatrix;  // every sequence: the file's own cells, shared, not copied
    RaiseGauge(20);
  } else {
    out.matrix.ReDim(sites, rows);
    for (std::int32_t s = 1; s <= sites; ++s) {
      const char* from = std::as_const(FileSequenceMatrix).Site(s);
      char* to = out.matrix.Site(s);
      // `columns` counts from 0 and matrix rows from 1: with sequences 1 and 3 of 3 included,
      // columns is {1, 3}, so to[1] = from[1] and to[2] = from[3].
      for (std::int32_t k = 0; k < rows; ++k) to[k + 1] = from[columns[static_cast<std::size_t>(k)]];
      // The product is 64-bit because 20 * s would pass the 32-bit range above 107,374,182 sites.
      RaiseGauge(static_cast<int>(20 * std::int64_t{s} / sites));
    }
  }
  Step(RecomputeStep::Names);
  out.names.ReDim(rows);
  for (std::int32_t k = 0; k < rows; ++k) out.names(k + 1) = FileSequenceNames(columns[static_cast<std::size_t>(k)]);
  out.count = rows;
}

}  // namespace

void RecomputeWholeData(const Array1<bool>* included, std::int16_t gap_rule, std::int16_t set_choice) {
  host().SetStatusText("Processing...");
  SetBusyIndicator(1);
  try {
    WorkingData next;
    next.gap_rule = gap_rule;
    next.set_choice = included ? set_choice : IncludeDialogSetChoice;
    Step(RecomputeStep::Alignment);
    if (included) {
      next.included = *included;
      BuildAlignment(*included, next);
      next.rebuilt = true;
    }
    const SiteMatrix<char>& rows = next.rebuilt ? next.matrix : SequenceMatrix;
    const std::int32_t n = next.rebuilt ? next.count : NumSequences;
    Step(RecomputeStep::Classes);
    ClassifyRows(rows, n, FileSiteClass, gap_rule, next.classes);
    RaiseGauge(30);
    Step(RecomputeStep::Diversity);
    DiversityOfRows(rows, n, next.classes, next.diversity);
    Step(RecomputeStep::Commit);
    // The codon step writes straight to the model, so its old data must be copied before that step
    // runs.
    CodonState codons = CodonState::Take();
    next.SwapWithModel();  // `next` now holds the model as it was
    try {
      Step(RecomputeStep::Codons);
      BuildSiteCodonLabels(0);
      RefreshCodonSiteClasses(0);
    } catch (...) {
      // Both halves are needed: the swap returns the alignment and its summaries, Restore the
      // codon data. The outer handler then clears the busy state.
      next.SwapWithModel();
      codons.Restore();
      throw;
    }
  } catch (...) {
    SetBusyIndicator(0);
    throw;
  }
  // Reached only when the steps above succeeded, so a failed recomputation does not clear the
  // mismatch estimates or reset the output.
  RaiseGauge(100);
  EstimatedThetaInitial = 0;
  EstimatedThetaFinal = 0;
  EstimatedTau = 0;
  SetBusyIndicator(0);
  ShowAnalysisNameInStatus();
  ResetOutputForNewAnalysis();
}

bool ApplyInclusion(const Array1<bool>& flags, std::int16_t gap_rule, std::int16_t chosen_set) {
  const std::int32_t n = FileNumSequences;
  bool changed = false;
  std::int32_t count = 0;
  for (std::int32_t i = 1; i <= n; ++i) {
    if (flags(i) != SequenceIncluded(i)) changed = true;
    if (flags(i)) ++count;
  }
  const bool rule_changed = gap_rule != GapExclusionMode(FileSlot());
  // With every sequence included the active subset is the complete file, so both gap rules exclude
  // the same sites and a rule change alone needs no recomputation. With 9 of 10 sequences
  // included, it does.
  if (changed || (rule_changed && count < n)) {
    RecomputeWholeData(changed ? &flags : nullptr, gap_rule, chosen_set);
    return true;
  }
  // The flags equal the inclusion in force here, so `count` does too; chosen_set is not stored on
  // this path.
  GapExclusionMode(FileSlot()) = gap_rule;
  NumSequences = count;
  return false;
}

void FollowInclusionForNexusUpdate() {
  if (NumSequences < FileNumSequences)
    MainMenu().SetEnabled("MenuUpdateNEXUS", false);
  else if (NumSequences == FileNumSequences && DataFileFormat == kFormatNexus)
    MainMenu().SetEnabled("MenuUpdateNEXUS", true);
}

// With n = 40 and a first member of 30, t goes from 29 down to 26, so rows 26 to 40 fill the page.
// With n = 10 the limit is -4 and the page starts at 1. The 14 is one less than the rows of a
// page.
std::int32_t PageStartForMember(std::int32_t first_member, std::int32_t n) {
  std::int32_t t = first_member - 1;
  if (t > n - 14) t = n - 14;
  return t <= 0 ? 1 : t;
}

bool SetMatchesFlags(const PoblacionSecuencias& set, const Array1<bool>& flags, std::int32_t n) {
  // Marking the members first makes their order and duplicates irrelevant, and numbers outside 1
  // to n are dropped. An empty set matches only when no sequence is flagged.
  std::vector<char> member(static_cast<std::size_t>(n < 0 ? 1 : n + 1), 0);
  for (std::int32_t i = 1; i <= set.max(); ++i) {
    const std::int32_t v = set.secuencia(i);
    if (v >= 1 && v <= n) member[static_cast<std::size_t>(v)] = 1;
  }
  for (std::int32_t i = 1; i <= n; ++i)
    if ((member[static_cast<std::size_t>(i)] != 0) != flags(i)) return false;
  return true;
}

}  // namespace velmo
