/*
 * Computes the coordinates of a two-strand helix once, then moves bases down its rows one step at
 * a time; a separate flag lets the start-up picture be hidden once. Init must come before Step,
 * which does nothing while the rows have no storage.
 */
#include "shell/splash.hpp"

#include <algorithm>
#include <cmath>

#include "platform/convert.hpp"
#include "platform/random.hpp"
#include "platform/state.hpp"

namespace velmo {

int ComplementBaseIndex(int base) {
  switch (base) {
    case 0: return 3;
    case 1: return 2;
    case 2: return 1;
    default: return 0;
  }
}

// Rows lie 260 twips apart below a margin of 100, matching the phase step in Init (0.65 * 400). A
// height of 2700 gives 10, the highest index, so eleven rows.
int SplashHelix::RowCountFor(int panel_height_twips) {
  return std::max(0, static_cast<int>(Int((panel_height_twips - 100) / 260.0)));
}

void SplashHelix::Init(int panel_height_twips) {
  row_count_ = RowCountFor(panel_height_twips);
  bases_.ReDim(row_count_ + 1);
  bases_.Fill(kEmpty);
  x_.ReDim(2 * row_count_ + 1);
  y_.ReDim(row_count_);
  SplashHelixPhase = 0;
  for (int i = 0; i <= row_count_; ++i) {
    const double t = SplashHelixPhase;
    x_(2 * i) = static_cast<std::int16_t>(Int(std::sin(t) * 750 + 1500));
    y_(i) = static_cast<std::int16_t>(Int(t * 400 + 100));
    x_(2 * i + 1) = static_cast<std::int16_t>(Int(std::sin(t + 2) * 750 + 1500));
    SplashHelixPhase = static_cast<float>(SplashHelixPhase + 0.65);
  }
}

void SplashHelix::Step(int r) {
  if (bases_.Empty()) return;
  // Runs from the bottom up so that each base is copied before it is overwritten; the last row's
  // base drops out.
  for (int i = row_count_; i >= 1; --i) bases_(i) = bases_(i - 1);
  bases_(0) = static_cast<std::int16_t>(r);
}

void SplashHelix::StepRandom() { Step(static_cast<int>(Int(Rnd() * 4))); }

int SplashHelix::FilledRows() const {
  int i = 0;
  while (i <= row_count_ && !bases_.Empty() && bases_(i) != kEmpty) ++i;
  return i;
}

}  // namespace velmo

namespace velmo {
std::int16_t SplashHidden = 0;
std::function<void()> OnSplashHidden;
static StateReset reset_splash_hidden([] { SplashHidden = 0; });

void HideSplashPanel() {
  if (SplashHidden != 0) return;
  // Set before the listener runs, so a call made from inside it returns at once.
  SplashHidden = -1;
  if (OnSplashHidden) OnSplashHidden();
}
}  // namespace velmo
