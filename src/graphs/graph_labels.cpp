/*
 * Holds the text, place, colours and visibility of the labels around a graph, so that the drawing
 * code can set them and the printout can read them back. The constructor lays out the starting
 * state. After that each setter finds its label through At, which refuses ids outside the layout,
 * stores the new value and ends in Changed, which hands the label to on_change if one is set.
 */
#include "graphs/graph_labels.hpp"

#include <algorithm>

#include "platform/error.hpp"

namespace velmo::graphs {

GraphLabels::GraphLabels() {
  const DrawColour grey = DrawRgb(128, 128, 128), blue = DrawRgb(0, 0, 255);
  for (auto& l : lh_) l = {"", 0, 4080, 0, 195, false, 0, grey, true, 0};
  for (auto& l : lv_) l = {"", 280, 0, 0, 195, false, 0, grey, true, 0};
  lv_[0].caption = '0';
  for (auto& l : lab_) l = {"", 0, 0, 0, 255, false, blue, grey, false, 0};
  lab_[0] = {"", 7120, 220, 795, 255, false, blue, grey, false, 795};
  lab_[8] = {"", 3000, 4350, 0, 195, false, blue, grey, true, 0};
  lab_[9] = {"", 7800, 600, 1000, 255, false, blue, grey, false, 1000};
  lab_[10] = {"", 7800, 1200, 1000, 255, false, blue, grey, false, 1000};
  lab_[11] = {"", 7800, 1800, 375, 255, false, blue, grey, false, 375};
}

GraphLabel& GraphLabels::At(LabelId id) {
  switch (id.group) {
    case LabelGroup::Lh:
      if (id.index >= 0 && id.index < 6) return lh_[static_cast<std::size_t>(id.index)];
      break;
    case LabelGroup::Lv:
      if (id.index >= 0 && id.index < 6) return lv_[static_cast<std::size_t>(id.index)];
      break;
    case LabelGroup::Lab:
      // lab_ has twelve places but 1 to 7 are not labels, so Lab(5) raises the subscript error
      // just as Lh(6) does.
      if (id.index == 0 || (id.index >= 8 && id.index <= 11)) return lab_[static_cast<std::size_t>(id.index)];
      break;
  }
  RaiseError(kErrSubscript);
}
const GraphLabel& GraphLabels::Get(LabelId id) const { return const_cast<GraphLabels*>(this)->At(id); }

void GraphLabels::Changed(LabelId id) {
  if (on_change) on_change(id, At(id));
}

void GraphLabels::SetCaption(LabelId id, const std::string& caption) {
  GraphLabel& l = At(id);
  l.caption = caption;
  const auto [w, h] = measure ? measure(caption) : std::pair<int, int>{90 * static_cast<int>(caption.size()), 195};
  if (l.auto_size) {
    l.width = w;
    l.height = h;
  } else {
    // Compared with the designed width, not the present one, so a label can shrink back: at the 90
    // twips a character used without measure, Lab(11) is 450 wide for five characters and 375
    // again for two.
    l.width = std::max(l.designed_width, w);
  }
  Changed(id);
}
void GraphLabels::SetLeft(LabelId id, int left) {
  At(id).left = left;
  Changed(id);
}
void GraphLabels::SetTop(LabelId id, int top) {
  At(id).top = top;
  Changed(id);
}
void GraphLabels::SetVisible(LabelId id, bool on) {
  At(id).visible = on;
  Changed(id);
}
void GraphLabels::SetColours(LabelId id, DrawColour fore, DrawColour back) {
  GraphLabel& l = At(id);
  l.fore = fore;
  l.back = back;
  Changed(id);
}

}  // namespace velmo::graphs
