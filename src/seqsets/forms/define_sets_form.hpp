#pragma once
// Define Sequence Sets (GeneFlowOpt1) and its name dialog (DialogGF). The user builds new sets from
// the sequences of the data file and changes the members of existing ones, on a working copy of
// the sets; nothing reaches the dialog's result until "Update All Entries". Sets can be neither
// deleted nor renamed here.
#include <memory>
#include <string>
#include <vector>

#include "data/sequence_sets.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "seqsets/forms/ui_item_list.hpp"
#include "seqsets/working_copy.hpp"

namespace velmo {

class GeneFlowOpt1 final : public ui::Form {
 public:
  static constexpr const char* kName = "GeneFlowOpt1";
  GeneFlowOpt1();

  // Loads without showing: `n` the display names 0 to N, `P` the sets (element 0 ignored). 0, or
  // 2111 when a step fails.
  std::int16_t tPop(const std::vector<std::string>& n, const Array1<PoblacionSecuencias>& P, std::int16_t hci);
  // Takes the working copy back from the name dialog: 0, or 2211.
  std::int16_t tClass(std::shared_ptr<forms_class> mGFc);
  [[nodiscard]] const Array1<PoblacionSecuencias>& getPop() const { return ResultSets; }
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  ui::Frame Frame1{*this, "Frame1", -1, "List of All Sequences"};
  ui::ListBox List1{Frame1, "List1", -1, true};
  ui::OptionButton Option1{Frame1, "Option1", -1, "Select All"};
  ui::OptionButton Option2{Frame1, "Option2", -1, "Unselect All"};
  ui::Frame Frame2{*this, "Frame2", -1, "Included List"};
  ui::ListBox List2{Frame2, "List2", -1, true};
  ui::OptionButton Option3{Frame2, "Option3", -1, "Select All"};
  ui::OptionButton Option4{Frame2, "Option4", -1, "Unselect All"};
  ui::CommandButton Command1{*this, "Command1", -1, ">>"};
  ui::CommandButton Command2{*this, "Command2", -1, "<<"};
  ui::Frame Frame3{*this, "Frame3", -1, "Sequence Sets"};
  ui::ComboBox Combo1{Frame3, "Combo1"};
  ui::CommandButton Command3{*this, "Command3", -1, "Add new Sequence Set"};
  ui::CommandButton Command4{*this, "Command4", -1, "Modify"};
  ui::CommandButton Command6{*this, "Command6", -1, "Cancel All Entries"};
  ui::CommandButton SSCommand1{*this, "SSCommand1", -1, "Update All Entries"};
  ui::Label Label3{*this, "Label3", -1,
                   "If you want to store this information, save (or export) the active data file as a NEXUS file format"};

  std::vector<std::string> DisplayNames;
  Array1<PoblacionSecuencias> ResultSets{0};
  std::shared_ptr<forms_class> WorkCopy;
  double ChosenSetIndex = 0;
  UiItemList list1{List1};
  UiItemList list2{List2};
  UiItemList combo{Combo1};

 private:
  void ComboChosen();
  void RefreshButtons();
  void SelectNewSet();
  void AddNewSet();
  void ModifySet();
  void RefillAfterEdit();
  int combo_index_ = -1;  // the entry the combo's handler last acted on
};

class DialogGF final : public ui::Form {
 public:
  static constexpr const char* kName = "DialogGF";
  DialogGF();
  // Lends the working copy and the Included List: 0, or 3111.
  std::int16_t tClass(std::shared_ptr<forms_class> mGFc, ItemList& l);
  void Activate() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  ui::Label Label1{*this, "Label1", -1, "Please write the Sequence Set name: "};
  ui::TextBox Text1{*this, "Text1"};
  ui::CommandButton OKButton{*this, "OKButton", -1, "OK"};
  ui::CommandButton CancelButton{*this, "CancelButton", -1, "Cancel"};

  bool Cancel = false;
  std::shared_ptr<forms_class> WorkCopy;
  ItemList* IncludedList = nullptr;

 private:
  void Ok();
};

// "Define Sequence Sets" as the title of the dialogs' messages.
inline constexpr const char* kDefineSetsTitle = "Define Sequence Sets";

}  // namespace velmo
