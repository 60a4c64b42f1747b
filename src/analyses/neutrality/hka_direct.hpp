#pragma once
// The HKA test with typed values (code 10), without the window: the dialog's layout, what its
// boxes show at opening, the check of the typed values with their refusals, and the run. The
// dialog copies its boxes into HkaDirectBoxes and calls ApplyHkaDirectInputs.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

namespace velmo {

// One row of the dialog's boxes: its frame, caption, control array, key rule, length and defaults.
struct HkaDirectRow {
  const char* frame;
  const char* caption;
  const char* control;
  bool decimal;  // digits, "." and ","; otherwise digits only
  int max_length;
  const char* default1;
  const char* default2;
};
// In the order of the dialog, from the top: S, L and n (polymorphism), then D and M (divergence).
[[nodiscard]] const std::array<HkaDirectRow, 5>& HkaDirectRows();
// The left edge of a locus's boxes (locus 1 or 2), in twips.
[[nodiscard]] constexpr int HkaDirectBoxLeft(int locus) { return 3000 + 1300 * (locus - 1); }
inline constexpr const char* kHkaLocationCaptions[3] = {"Autosome", "X chromosome", "Y chromosome"};
inline constexpr float kHkaLocationFactors[3] = {1.0f, 0.75f, 0.25f};

// The boxes, [locus - 1], and the selected chromosome button of each locus (0 to 2; -1 none).
struct HkaDirectBoxes {
  std::array<std::string, 2> segregating_sites, polymorphism_sites, sample_size, differences, divergence_sites;
  std::array<std::int16_t, 2> location{0, 0};
};
// What the boxes show at opening and after a refusal: the defaults until a run has sized the HKA
// state, else the values of the last run (typed or from data).
[[nodiscard]] HkaDirectBoxes HkaDirectBoxesToShow();
// The text of a refilled decimal box: the shortest text of the number, in plain decimals, rounded
// to the decimals that fit `width` characters (210.333 for 210.333333333333 in 7).
[[nodiscard]] std::string HkaBoxText(double value, int width = 7);

// What the window does for the OK road.
struct HkaDirectDialogHooks {
  std::function<void(const HkaDirectBoxes&)> show_boxes;  // the boxes after "," became "."
  std::function<void()> relayout;                         // lay out and fill again (a refusal)
  std::function<void()> unload;
};
extern HkaDirectDialogHooks hka_direct_dialog_hooks;

// "Invalid Selection " + CR LF CR LF + the text of reason 0 to 5 or 27; InputRejected := 1.
void ShowHkaDirectInputError(std::int16_t reason);
// The OK road of the dialog. A refusal leaves the dialog shown with the values refilled; a run
// (failed or not) unloads it.
void ApplyHkaDirectInputs(HkaDirectBoxes boxes);
// A step the tests make fail: called inside the run, after the reset of the output.
extern std::function<void()> hka_direct_run_probe;

}  // namespace velmo
