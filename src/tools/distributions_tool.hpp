#pragma once
// The discrete distributions window (code 41) without the window: its boxes with their example
// values, the hypergeometric margins, the decimal normalisation, the check of the active tab with
// its refusals, and the OK road with the result text of each tab and the report. The window
// copies its boxes into DistributionBoxes, calls these, and shows the boxes again.
#include <array>
#include <cstdint>
#include <string>

namespace velmo {

inline constexpr int kBinomialTab = 0, kHypergeometricTab = 1, kPoissonTab = 2, kEwensTab = 3;
inline constexpr const char* kDistributionTabTitles[4] = {"Binomial Distribution", "Hypergeometric Distribution",
                                                          "Poisson Distribution", "Ewens Distribution"};

struct DistributionBoxes {
  std::array<std::string, 9> counts;    // Text1(0) to Text1(8)
  std::array<std::string, 3> decimals;  // Text2(0) to Text2(2)
  std::array<std::string, 3> margins;   // Text4(0) to Text4(2)
};

// What the window keeps while it is open: the last result text of each tab, and the title of
// the report in ReportText (the tab it was computed on), which Print and Save write.
struct DistributionWindowState {
  std::array<std::string, 4> tab_results;
  std::string report_title;
};

// Every box of every tab with its example value.
[[nodiscard]] DistributionBoxes DistributionExampleBoxes();
// A decimal box's text with at most one separator: true, and a "," becomes "."; false with two
// or more.
[[nodiscard]] bool NormalizeDistributionDecimal(std::string& text);
// The key filter of the decimal boxes: a discarded key becomes 0.
void FilterDistributionRealKey(int& key);
// Count box `index` loses the focus: an empty text becomes "0"; then the hypergeometric margins
// follow the boxes (box 3 moves the failures of the sample, box 4 the sample size), unless one
// of the boxes they are read from is not a whole number, which leaves them as they were.
void UpdateDistributionMargins(DistributionBoxes& boxes, int index);
// The check of the active tab: -1 when it may be computed (its decimal box normalised), else the
// refusal's code (0, 2, 4, 10, 11, 12, 13, 24, 25, 26, 27).
[[nodiscard]] std::int16_t CheckDistributionTab(DistributionBoxes& boxes, int tab);
// The refusal box of the code; InputRejected := 1.
void ShowDistributionInputError(std::int16_t code);

// The hypergeometric formula drawn in five lines with the box texts as they stand.
[[nodiscard]] std::string HypergeometricDrawing(const DistributionBoxes& boxes);

enum class DistributionOutcome {
  Refused,   // message shown, every box back to its example, nothing else changed
  Failed,    // the Ewens computation failed after its message: the tab's text emptied, no report
  Computed,  // the tab's text, ReportText (titled `report_title`) and the log written
};
// The OK road for the active tab, after the count box `last_count_box` has lost the focus. The
// output box shows state.tab_results[tab] afterwards (unless refused).
DistributionOutcome RunDistributionOk(DistributionBoxes& boxes, int tab, int last_count_box,
                                      DistributionWindowState& state);

// Fu's Fs as the Ewens tab computes it (ComputeFuFs); a test replaces it to make it fail.
using DistributionFuFs = double (*)(std::int16_t n, std::int16_t k, double theta, double& pLe, double& pEq);
extern DistributionFuFs distribution_fu_fs;

}  // namespace velmo
