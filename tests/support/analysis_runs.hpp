#pragma once
// Every analysis that runs today, once each, as the end-to-end tests drive it through the menus
// (a hidden item through the driver's `invoke`):
// the menu item, the dialog's settings (every choice a run depends on set explicitly, so that a
// dialog's proposals from an earlier run do not change it), the answers to the message boxes the
// run shows on each fixture, and the output windows it leaves (or, for a dialog that shows its
// results itself, its result boxes). Three small fixtures: genes.nex
// (coding, with stop codons), its copy without coding regions, and a two-set file with an
// outgroup set. Qt-free: the scripts are text for the script driver.
#include <array>
#include <string>
#include <vector>

namespace velmo::test {

// A fixture of the analysis runs: its path below tests/data/ and its number of sites.
struct AnalysisFixture {
  std::string path;
  int sites;
};
inline constexpr std::size_t kAnalysisFixtures = 3;
[[nodiscard]] const std::array<AnalysisFixture, kAnalysisFixtures>& AnalysisFixtures();

struct AnalysisRun {
  std::string name;      // short, unique: names the outputs
  std::string menu;      // the menu item
  std::string dialog;    // the dialog whose Command2 starts the run
  std::string settings;  // script lines between opening the dialog and OK; {sites} and {half}
                         // stand for the fixture's number of sites and half of it
  // The answers to the run's message boxes and file dialogs on each fixture, queued before its
  // menu item (with any choice made elsewhere that the run reads, such as the codon-preference
  // table), and the outputs it leaves (FORM.CONTROL). A run with no outputs on a fixture ends
  // before its dialog opens there (an answer declines the command's offer).
  std::array<std::string, kAnalysisFixtures> answers;
  std::array<std::vector<std::string>, kAnalysisFixtures> outputs;
  // A dialog that shows its results itself: its result boxes are among the outputs (DIALOG.BOX),
  // and these script lines close it once they are saved.
  std::string close = "";
  // A menu item the program defines but never shows: the script invokes it.
  bool hidden = false;
};
[[nodiscard]] const std::vector<AnalysisRun>& AnalysisRuns();

// The script that queues the answers, opens the dialog, sets it for fixture `fixture` and clicks OK.
[[nodiscard]] std::string AnalysisRunScript(const AnalysisRun& run, std::size_t fixture);
// The script lines that save each output of the run on `fixture` as `prefix` + FORM.CONTROL
// (save-text for a text box, save-grid for a grid), then close what the run left open.
[[nodiscard]] std::string SaveOutputsScript(const AnalysisRun& run, std::size_t fixture, const std::string& prefix);
// The output windows the run leaves on `fixture`: its outputs less the boxes of its own dialog.
[[nodiscard]] int OutputWindowCount(const AnalysisRun& run, std::size_t fixture);

}  // namespace velmo::test
