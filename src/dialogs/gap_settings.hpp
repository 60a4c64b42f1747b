#pragma once
// The gap and segregating-site settings dialog without its window: its layout for the codes 101
// (gaps in sliding windows), 102 (segregating sites or mutations) and 103 (gaps in sequence sets),
// and what OK stores.
#include <cstdint>
#include <string>

namespace velmo {

struct GapSettingsLayout {
  std::string caption;
  std::string frame;
  std::string option1, option2;  // captions of the option buttons ("" bare)
  std::string panel1, panel2;    // the texts beside bare buttons ("" hidden)
  bool second_selected = false;
};
[[nodiscard]] GapSettingsLayout LayoutGapSettings(std::int16_t code);

// OK of `code` with the second option selected or not. For 103, `mode_at_load` is the gap rule
// when the dialog opened: a changed rule recomputes the whole data (classes, diversities, codon
// classes; the output windows close) and rebuilds an open, stale data viewer. Returns true when
// it recomputed.
bool ApplyGapSettings(std::int16_t code, bool second_selected, std::int16_t mode_at_load);

}  // namespace velmo
