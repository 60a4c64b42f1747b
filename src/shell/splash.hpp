#pragma once
// The start-up picture's two DNA helices: rows of base pairs that scroll down along two sine
// curves. This holds the geometry and the rows; the main window draws them.
#include <array>
#include <cstdint>
#include <functional>
#include <string>

#include "data/run_state.hpp"
#include "platform/array.hpp"

namespace velmo {

// 0 -> 3, 1 -> 2, 2 -> 1, anything else -> 0: A pairs with T, C with G.
[[nodiscard]] int ComplementBaseIndex(int base);

struct RgbColour {
  int r, g, b;
  bool operator==(const RgbColour&) const = default;
};

class SplashHelix {
 public:
  static constexpr int kEmpty = 4;
  static constexpr std::array<const char*, 4> kLetters{"A", "C", "G", "T"};
  static constexpr std::array<RgbColour, 4> kColours{{{0, 192, 0}, {0, 0, 255}, {64, 64, 64}, {255, 0, 255}}};

  // The highest row index that a picture of the given height (twips) holds.
  [[nodiscard]] static int RowCountFor(int panel_height_twips);
  // Lays out the rows for a picture of the given height (twips); every row starts empty.
  void Init(int panel_height_twips);
  // One step: the base `r` (0 to 3) enters row 0 and the others move down one row.
  void Step(int r);
  // One step with a base drawn from the platform's random source.
  void StepRandom();

  [[nodiscard]] int RowCount() const { return row_count_; }  // highest row index
  [[nodiscard]] int Base(int row) const { return bases_(row); }
  [[nodiscard]] int X(int k) const { return x_(k); }  // 2i first strand, 2i+1 its complement
  [[nodiscard]] int Y(int row) const { return y_(row); }
  // Rows that hold a pair now, from row 0 (drawing stops at the first empty row).
  [[nodiscard]] int FilledRows() const;

 private:
  int row_count_ = 0;
  Array1<std::int16_t> bases_;
  Array1<std::int16_t> x_;
  Array1<std::int16_t> y_;
};

}  // namespace velmo

namespace velmo {
// Set once the start-up picture is hidden (-1); never cleared.
extern std::int16_t SplashHidden;
// Hides the start-up picture for the rest of the run (nothing when already hidden); the main
// window's listener hides the picture and slows its timer to 60 s. The File menu's opening, the
// open road (whatever leads to it), the Tools commands and every child window that comes into
// view call it, so nothing the user asked for is shown behind the picture.
void HideSplashPanel();
extern std::function<void()> OnSplashHidden;
}  // namespace velmo
