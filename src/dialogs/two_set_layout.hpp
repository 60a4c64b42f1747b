#pragma once
// The two-set options dialog as its form lays it out, without the windows: the two set lists and
// their default choice, the window defaults, the HKA halves, the groups and captions of each
// analysis code, the relabelling of Polymorphism and Divergence (code 1016) and its units label.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "dialogs/single_set_layout.hpp"

namespace velmo {

// "name  (n = k)" for every sequence set (k its included members), or "No Population Defined".
[[nodiscard]] std::vector<std::string> TwoSetEntries();
// The default list indices: set 1 a set of several members, set 2 another wherever the list allows.
struct TwoSetDefaultChoice {
  int set1 = 0;
  int set2 = 0;
};
[[nodiscard]] TwoSetDefaultChoice DefaultTwoSetChoice();
// The window defaults of `code` over N sites (codes 1003, 1006, 1012 as the single-set dialog;
// code 1016: below 50 sites the same formulas, else 50 and 10).
[[nodiscard]] WindowDefaults TwoSetWindowDefaults(std::int16_t code, std::int32_t sites);
// The HKA regions: 1 to Int(N / 2) and Int(N / 2) + 1 to N.
struct HkaHalves {
  std::int32_t from1, to1, from2, to2;
};
[[nodiscard]] HkaHalves HkaHalvesOf(std::int32_t sites);

// The options frame's buttons, in order: Option3D1, Option3D2, Option3d3, option3d4, Option3d5,
// Option3d6.
inline constexpr int kTwoSetOptions = 6;
struct TwoSetArrangement {
  std::string caption;
  std::string label4 = "Intraspecific Data:";
  std::string label5 = "Interspecific Data:";
  bool set_check = false;       // SSCheck1 in place of Label5 (codes 1016, 1017)
  std::string set_check_caption = "Interspecific Data:";
  bool outgroup_label = false;  // Label7(0) (code 1012)
  bool two_regions = false;     // code 1009
  std::string region_caption = "Region to Analyze";
  std::string label1 = "  From site:", label1bis = "to:";
  bool window = false;
  bool units_label = false;     // Label7(1) (code 1016)
  bool options = false;
  std::string options_caption = "Nucleotide Substitutions Considered";
  std::array<std::string, kTwoSetOptions> option_captions{"Silent (Synonymous && Noncoding)", "Segregating Sites",
                                                           "Only Nonsynonymous Sites", "All Sites",
                                                           "Noncoding Positions", "Pi(a)/Pi(s) && Ka/Ks ratios"};
  std::array<bool, kTwoSetOptions> option_visible{true, true, false, false, false, false};
  std::array<bool, kTwoSetOptions> option_enabled{true, true, true, true, true, true};
  int selected = 0;             // 1 to 6; 0 none
  bool variances = false;       // Check3D1 and Label7(2) (code 1003)
  std::string variances_caption, variances_note;
};
// Reads UseSegregatingSites and FileCodingRegionsDefined of the open file.
[[nodiscard]] TwoSetArrangement ArrangeTwoSetDialog(std::int16_t code);

// Code 1016: the captions that follow SSCheck1 and whether the set-1 entry ends with " 1)".
struct Code1016Labels {
  std::string ratios_option, label4, set_check;
};
[[nodiscard]] Code1016Labels RelabelCode1016(bool set_check, bool set1_has_one);
// Code 1016: the units label and the gap note of the sites option `argument` (0 to 5).
struct Code1016Units {
  std::string units, gap_note;
};
[[nodiscard]] Code1016Units UnitsOfCode1016(int argument);
// The analysis value of each option button of code 1016 (index 0 is Option3D1).
inline constexpr std::array<int, kTwoSetOptions> kCode1016Arguments{2, 0, 1, 3, 4, 5};

}  // namespace velmo
