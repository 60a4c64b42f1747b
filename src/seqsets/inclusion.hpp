#pragma once
// Inclusion of sequences and the whole-data recomputation. Which sequences of the file take part
// in the analyses (SequenceIncluded) and the gap rule (GapExclusionMode) decide the working
// alignment (SequenceMatrix, SequenceNames, NumSequences) and every per-site summary of it. A
// change is built aside and committed at once, so a failure leaves the model as it was.
#include <cstdint>
#include <functional>

#include "platform/array.hpp"

namespace velmo {

class PoblacionSecuencias;

// The steps of the recomputation, in order; a test can make any of them fail through the hook.
enum class RecomputeStep { Alignment, Names, Classes, Diversity, Commit, Codons };
extern std::function<void(RecomputeStep)> RecomputeStepHook;

// Recomputes the working alignment and its summaries for a new inclusion (`included`, indexed 1 to
// FileNumSequences; nullptr keeps the inclusion in force) and gap rule, then commits them with
// SequenceIncluded, NumSequences, GapExclusionMode and IncludeDialogSetChoice (set to `set_choice`
// when the inclusion changes). Busy and status as the user sees them: "Processing...", the gauge
// over 0 to 20 % (alignment), 30 % and 100 %, then busy off, the analysis name in the status, and
// the output reset. The mismatch estimates are cleared. On any failure the model stays as it was
// (also when the codon step after the commit fails), busy goes off and the error goes on to the
// caller.
void RecomputeWholeData(const Array1<bool>* included, std::int16_t gap_rule, std::int16_t set_choice);

// What OK of Include / Exclude Sequences applies: the working flags (1 to FileNumSequences) and
// the gap rule (1 or 2) of the dialog and the set it last picked. Recomputes when the inclusion
// changed, or when the rule changed while some sequence is excluded; otherwise only stores the
// rule. Returns true when it recomputed. `flags` must mark at least one sequence.
bool ApplyInclusion(const Array1<bool>& flags, std::int16_t gap_rule, std::int16_t chosen_set);

// "Update NEXUS Data File" after Include / Exclude Sequences: disabled while a sequence is
// excluded, enabled for a NEXUS file with every sequence included, else left as it is.
void FollowInclusionForNexusUpdate();

// The first row of the Include / Exclude page that shows a set starting at `first_member`, for
// n file sequences: one row above it, at most n - 14, at least 1.
[[nodiscard]] std::int32_t PageStartForMember(std::int32_t first_member, std::int32_t n);
// True when the valid members of the set (1 to n) are exactly the sequences flagged in `flags`.
[[nodiscard]] bool SetMatchesFlags(const PoblacionSecuencias& set, const Array1<bool>& flags, std::int32_t n);

}  // namespace velmo
