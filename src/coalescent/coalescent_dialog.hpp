#pragma once
// The rules of the coalescent dialog without its window: the statistics of its list with their
// captions, the theta / segregating-sites switch, the checks of Run with their messages, the
// probability caption rewritten at Run, and the request handed to the driver.
#include <array>
#include <cstdint>
#include <string>

#include "coalescent/coalescent_run.hpp"

namespace velmo {

struct CoalescentStatisticEntry {
  const char* entry;          // the list's text
  std::int32_t code;
  const char* title;          // Label4
  const char* probability;    // Label1(12)
  const char* average;        // Label1(11)
  const char* observed;       // Label2(0)
  double lowest;              // the observed value is reset to "0" outside lowest..highest
  double highest;
};
inline constexpr int kCoalescentStatisticCount = 19;
[[nodiscard]] const std::array<CoalescentStatisticEntry, kCoalescentStatisticCount>& CoalescentStatistics();
// The observed value may be negative for these codes.
[[nodiscard]] bool CoalescentObservedIsSigned(std::int32_t code);

// The texts of the dialog's boxes and the choices the Run reads.
struct CoalescentDialogBoxes {
  bool theta_given = true;       // SSOption1, else SSOption2 (segregating sites)
  std::int32_t recombination = 0;  // 0 SSOption3, 1 SSOption4, 2 SSOption5
  bool recombination_enabled = false;  // TextRec and TextSites
  std::string theta = "12";
  std::string sample_size = "10";
  std::string observed = "0";
  std::string percent = "95";
  std::string replicates = "1000";
  std::string seed;
  std::string r = "10";
  std::string sites = "2000";
  std::string haplotype_limit = "2";
  std::int32_t selected_code = 4;  // the code of the selected entry (Hd at opening)
  double last_theta = 12;
};

// "," becomes "."; false when the text holds two or more separators.
[[nodiscard]] bool NormalizeCoalescentDecimalText(std::string& text);

// The theta box after a switch between theta and segregating sites: its text, its length limit and
// the caption of its label.
struct ThetaBoxView {
  std::string text;
  int max_length = 8;
  std::string caption;
};
[[nodiscard]] ThetaBoxView CoalescentThetaBox(bool theta_given, double last_theta);

// Selecting list entry `index`: the observed value normalised (a text with two separators becomes
// "0") and reset to "0" outside the entry's range; the new code. True when the code changed (the
// result boxes are then cleared).
bool SelectCoalescentStatistic(CoalescentDialogBoxes& boxes, int index);

// The checks of Run, in their order; 0 when the run may start, else the code of the refusal.
// Earlier steps write back what they normalise (texts, "0", "95", last_theta) before a later one
// refuses. A box holding text its key filter could not have typed is refused first, with 27.
[[nodiscard]] std::int32_t CheckCoalescentInputs(CoalescentDialogBoxes& boxes);
// The refusal: "Invalid Selection ", CR CR and the code's text; warning icon, title "Velmo".
void ShowCoalescentInputError(std::int32_t code);
[[nodiscard]] std::string CoalescentInputErrorText(std::int32_t code);

// The probability caption at Run: up to its "<=", then the observed value ("0.0000") and "]:".
[[nodiscard]] std::string RewriteProbabilityCaption(const std::string& caption, const std::string& observed);
// lbl5(13) at Run.
[[nodiscard]] std::string ConfidenceCaption(const std::string& percent);

// The driver's request from checked boxes (intermediate recombination with R 0 runs without
// recombination over the sites given). A box the whole-number reads cannot take raises the
// runtime's error (the dialog's general error path).
[[nodiscard]] CoalescentRunRequest BuildCoalescentRequest(const CoalescentDialogBoxes& boxes);

// The seed proposed when the dialog opens: the platform source re-seeded from the clock.
[[nodiscard]] std::string InitialCoalescentSeed();

}  // namespace velmo
