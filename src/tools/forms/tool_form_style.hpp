#pragma once
// The looks the tool windows share: colours of the boxes and the fonts of buttons, boxes and
// labels, and the tab pages' offset.
#include <QColor>

#include "platform/ui/controls.hpp"

namespace velmo::tool_style {

inline const QColor kWhite{255, 255, 255};
inline const QColor kYellow{255, 255, 0};
inline const QColor kCyan{0, 255, 255};
inline const QColor kRed{255, 0, 0};
// The tab bar above a page: tab contents are placed from the top of the tab control.
inline constexpr int kTabBarHeight = 360;

inline void BoldSmall(ui::Control& c) { c.SetFont("MS Sans Serif", 8.25, true); }
inline void BoldLabel(ui::Control& c) { c.SetFont("MS Sans Serif", 9.75, true); }
// A locked box (read-only, selectable) that takes no typed key.
inline void LockBox(ui::TextBox& box, const QColor& colour) {
  box.SetLocked(true);
  box.SetBackColor(colour);
  box.KeyPress = [](int& key) { key = 0; };
}
// A straight line of `width` pixels drawn as a filled label.
inline void DrawLine(ui::Label& line, int left, int top, int width, int height) {
  line.Move(left, top, width, height);
  line.SetTransparent(false);
  line.SetBackColor(kRed);
}

}  // namespace velmo::tool_style
