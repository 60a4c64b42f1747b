#pragma once
// Include / Exclude Populations (GeneFlowOpt2): which sequence sets are active, that is, which
// ones the gene-flow analysis uses. Inactive sets are listed on the left, active ones on the right,
// both sorted by name; OK writes the flags and warns when fewer than two active sets have at least
// two included sequences.
#include <memory>

#include "data/sequence_sets.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "seqsets/forms/ui_item_list.hpp"
#include "seqsets/working_copy.hpp"

namespace velmo {

class GeneFlowOpt2 final : public ui::Form {
 public:
  static constexpr const char* kName = "GeneFlowOpt2";
  GeneFlowOpt2();

  // Loads without showing; `Check` holds the included flags 1 to N. 0, or 4111.
  std::int16_t tPop(const Array1<PoblacionSecuencias>& P, std::int16_t hci, const Array1<bool>& Check);
  [[nodiscard]] const Array1<PoblacionSecuencias>& getPop() const { return ResultSets; }
  // Sets of ResultSets that are active (1) with more included members than `index`.
  [[nodiscard]] std::int16_t NumeroNetoPoblacionesIncluidas(std::int16_t index) const;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  ui::Frame Frame1{*this, "Frame1", -1, "Excluded Populations"};
  ui::ListBox List1{Frame1, "List1", -1, true};
  ui::OptionButton Option1{Frame1, "Option1", -1, "Select All"};
  ui::OptionButton Option2{Frame1, "Option2", -1, "Unselect All"};
  ui::Frame Frame2{*this, "Frame2", -1, "Included Populations"};
  ui::ListBox List2{Frame2, "List2", -1, true};
  ui::OptionButton Option3{Frame2, "Option3", -1, "Select All"};
  ui::OptionButton Option4{Frame2, "Option4", -1, "Unselect All"};
  ui::CommandButton Command1{*this, "Command1", -1, ">>"};
  ui::CommandButton Command2{*this, "Command2", -1, "<<"};
  ui::CommandButton Command5{*this, "Command5", -1, "OK"};
  ui::CommandButton Command6{*this, "Command6", -1, "Cancel"};

  std::shared_ptr<forms_class> WorkCopy;
  Array1<PoblacionSecuencias> ResultSets{0};
  Array1<bool> IncludedFlags;
  UiItemList list1{List1, true};
  UiItemList list2{List2, true};

 private:
  void RefreshButtons();
  void Ok();
};

}  // namespace velmo
