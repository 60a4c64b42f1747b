#pragma once
// The run behind the hidden command "Mutational Input..." (code 1031), which the preferred/
// unpreferred options dialog starts in place of its own analysis. The analysis lies above the
// dialog's library: it registers its run procedure here at start-up (usually from a static
// MutationalPatternRunRegistration in its own library); in a program without that library the
// dialog's OK closes the dialog and runs nothing.
//
// The procedure reads AnalysisOptionB (1 one outgroup, 2 two outgroups, 3 intraspecific only),
// AnalysisOptionA (1 noncoding, 2 coding, 3 all positions) and ChosenSet1 to ChosenSet3, shows its
// own messages and sets AnalysisFailed when it fails.
#include <functional>
#include <utility>

namespace velmo {

using MutationalPatternRun = std::function<void()>;
// Registering again replaces the procedure; an empty one removes it.
void RegisterMutationalPatternRun(MutationalPatternRun run);
// The registered procedure, or null when none is.
[[nodiscard]] const MutationalPatternRun* MutationalPatternRunFor();

struct MutationalPatternRunRegistration {
  explicit MutationalPatternRunRegistration(MutationalPatternRun run) { RegisterMutationalPatternRun(std::move(run)); }
};

}  // namespace velmo
