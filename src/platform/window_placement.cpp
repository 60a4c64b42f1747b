/*
 * Places boxes by edge arithmetic; PlaceBeside picks a side of the anchor, then leaves shrinking
 * and clamping to FitInside.
 */
#include "platform/window_placement.hpp"

#include <algorithm>

namespace velmo {

WindowBox FitInside(WindowBox box, const WindowBox& area) {
  box.width = std::min(box.width, area.width);
  box.height = std::min(box.height, area.height);
  // Needs the width already shrunk: in an area from 0 to 100, a box 30 wide at 90 moves to 70.
  box.left = std::max(area.left, std::min(box.left, area.Right() - box.width));
  box.top = std::max(area.top, std::min(box.top, area.Bottom() - box.height));
  return box;
}

long CoveredArea(const WindowBox& a, const WindowBox& b) {
  const long w = std::min(a.Right(), b.Right()) - std::max(a.left, b.left);
  const long h = std::min(a.Bottom(), b.Bottom()) - std::max(a.top, b.top);
  // Both signs are tested because two negative overlaps would multiply to a positive area.
  return w > 0 && h > 0 ? w * h : 0;
}

WindowBox PlaceBeside(WindowBox box, const WindowBox& anchor, const WindowBox& screen, int clear_top) {
  box.top = anchor.top;
  if (anchor.Right() + box.width <= screen.Right()) {
    box.left = anchor.Right();
  } else if (anchor.left - box.width >= screen.left) {
    box.left = anchor.left - box.width;
  } else {
    // Over the anchor: in the part of the screen below the anchor's menu bar.
    const int top = std::max(screen.top, anchor.top + clear_top);
    box.left = screen.Right() - box.width;
    box.top = top;
    // The area starts at top, so a tall box shrinks rather than moving up over the menu bar.
    return FitInside(box, {screen.left, top, screen.width, screen.Bottom() - top});
  }
  return FitInside(box, screen);
}

}  // namespace velmo
