#pragma once
// The labels laid over the graph's picture, as the drawing code sees them: the x tick labels
// Lh(0..5), the y tick labels Lv(0..5), the y caption Lab(0), the x caption Lab(8) and the legend
// texts Lab(9..11). The graph window's form mirrors each change on its real labels and measures
// captions for the labels that take the width of their text.
#include <array>
#include <functional>
#include <string>
#include <utility>

#include "platform/printer.hpp"

namespace velmo::graphs {

enum class LabelGroup { Lh, Lv, Lab };
struct LabelId {
  LabelGroup group;
  int index;
};
[[nodiscard]] inline LabelId Lh(int i) { return {LabelGroup::Lh, i}; }
[[nodiscard]] inline LabelId Lv(int i) { return {LabelGroup::Lv, i}; }
[[nodiscard]] inline LabelId Lab(int i) { return {LabelGroup::Lab, i}; }

struct GraphLabel {
  std::string caption;
  int left = 0, top = 0, width = 0, height = 0;
  bool visible = false;
  DrawColour fore = 0, back = 0;
  bool auto_size = false;  // takes the width of its caption
  int designed_width = 0;  // a fixed label is never narrower than this nor than its caption
};

class GraphLabels {
 public:
  GraphLabels();  // the designed layout
  [[nodiscard]] const GraphLabel& Get(LabelId id) const;
  void SetCaption(LabelId id, const std::string& caption);
  void SetLeft(LabelId id, int left);
  void SetTop(LabelId id, int top);
  void SetVisible(LabelId id, bool on);
  void SetColours(LabelId id, DrawColour fore, DrawColour back);

  // Called after every change (the form copies the label); measures a caption in twips.
  std::function<void(LabelId, const GraphLabel&)> on_change;
  std::function<std::pair<int, int>(const std::string&)> measure;

 private:
  GraphLabel& At(LabelId id);
  void Changed(LabelId id);
  std::array<GraphLabel, 6> lh_, lv_;
  std::array<GraphLabel, 12> lab_;
};

}  // namespace velmo::graphs
