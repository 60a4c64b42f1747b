#pragma once
// The single-set options dialog as its forms lay it out, without the windows: the data-set list,
// the defaults of the region and window boxes, the groups and captions of each analysis code, and
// the interplay of the DNA Polymorphism check boxes and the sliding-window box.
#include <cstdint>
#include <string>
#include <vector>

namespace velmo {

// "All Included Sequences  (n = 12)", then each sequence set with its included members.
[[nodiscard]] std::vector<std::string> OptionsDataSetEntries();

// The window defaults of a file of `sites` sites: Int(sites / 2) + 1 and Int(sites / 8) + 1
// below 100 sites, else 100 and 25.
struct WindowDefaults {
  std::int32_t length;
  std::int32_t step;
};
[[nodiscard]] WindowDefaults WindowDefaultsFor(std::int32_t sites);

// The groups of one code and their captions. Right: beside the region frame; below: under it.
enum class Place { Hidden, Right, Below };
struct SingleSetArrangement {
  bool narrow = false;               // codes 1, 7, 24: list under its label, buttons under the region
  bool sliding_window = false;       // the sliding-window frame, right
  Place options = Place::Hidden;     // the check-box frame
  std::string options_caption;
  std::string check1, check_jc, check3;  // captions of Check3D1, Check1JC, Check3D3 ("" hidden)
  Place choice = Place::Hidden;      // the frame of the two option buttons
  std::string choice_caption;
  std::string option1, option2;      // captions of Option3D1 and Option3D2
  bool option2_selected = false;
  Place analysis = Place::Hidden;    // code 15: the frame of SSOption1 / SSOption2
  std::string analysis_caption;
  std::string gc_label;              // code 23: "G+C Percentage:"
  std::string gc_text;
  std::string parameter_labels[3];   // code 15
};
// The arrangement of `code` (reads UseSegregatingSites, SiteCodonPosition over the default region).
[[nodiscard]] SingleSetArrangement ArrangeSingleSetDialog(std::int16_t code);
// The label that tells how windows count gap sites.
[[nodiscard]] std::string WindowGapLabel();

// Check boxes of the DNA Polymorphism options and the sliding-window box: their values and
// enabled states. Each click applies the interplay.
struct Code2Checks {
  bool variance = false, jukes_cantor = false, missing = false, window = false;
  bool variance_enabled = true, jukes_cantor_enabled = true, missing_enabled = true;
  bool options_frame_enabled = true;
  bool window_boxes_enabled = false;
  void ClickVariance(bool checked);
  void ClickJukesCantor(bool checked);
  void ClickMissing(bool checked);
  void ClickWindow(bool checked);
};

}  // namespace velmo
