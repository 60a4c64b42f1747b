#pragma once
// Where a window opens inside an area: moved in, and shrunk only where it is larger than the area;
// and beside another window on the screen. Any one unit (pixels or twips) for all boxes.
namespace velmo {

struct WindowBox {
  int left = 0;
  int top = 0;
  int width = 0;
  int height = 0;
  [[nodiscard]] int Right() const { return left + width; }  // the first column past the box
  [[nodiscard]] int Bottom() const { return top + height; }
  bool operator==(const WindowBox&) const = default;
};

// The box moved into `area`: to the left or up only as far as its right or bottom edge needs,
// never past the area's left or top edge; a side longer than the area's becomes as long as it.
[[nodiscard]] WindowBox FitInside(WindowBox box, const WindowBox& area);
// The pixels (or twips) two boxes share: 0 when they do not cover one another.
[[nodiscard]] long CoveredArea(const WindowBox& a, const WindowBox& b);
// The box beside `anchor` on `screen`, its top at the anchor's: at the anchor's right where the
// screen has room for it, else at its left; where neither side has room (a maximised anchor), at
// the screen's right edge, `clear_top` below the anchor's top so that it leaves the anchor's
// menu bar free. Then fitted into the screen.
[[nodiscard]] WindowBox PlaceBeside(WindowBox box, const WindowBox& anchor, const WindowBox& screen, int clear_top);

}  // namespace velmo
