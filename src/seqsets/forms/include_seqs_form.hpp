#pragma once
// Include / Exclude Sequences (Include_seqs): which sequences of the open data file take part in
// the analyses, and which rule excludes sites with alignment gaps. The check boxes show 15 rows of
// the file's sequences at a time; a sequence set can be picked to mark exactly its members. OK
// applies the choice to the data model (and recomputes it when needed); Cancel applies nothing.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "seqsets/forms/ui_item_list.hpp"

namespace velmo {

class Include_seqs final : public ui::Form {
 public:
  static constexpr const char* kName = "Include_seqs";
  static constexpr int kRows = 15;
  Include_seqs();
  void Load() override;

  // Loads the working flags from the inclusion in force and shows the first page. The remembered
  // set is shown in the combo only when its members are exactly the sequences included, and is
  // never applied.
  void ISeqsInicio();

  ui::Label Label4{*this, "Label4", -1, "Active Data File:"};
  ui::Panel Panel3D1{*this, "Panel3D1"};
  ui::Panel Picture1{*this, "Picture1"};
  ui::ControlArray<ui::CheckBox> check3d1{Picture1, "check3d1", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15}};
  ui::ScrollBar VScroll1{Picture1, "VScroll1", -1, true};
  ui::Frame SSFrame1{*this, "SSFrame1"};
  ui::OptionButton SSOption1{SSFrame1, "SSOption1"};
  ui::Label Label1{SSFrame1, "Label1", -1, "Sites with alignment gaps are excluded if they are present in the active subset"};
  ui::OptionButton SSOption2{SSFrame1, "SSOption2"};
  ui::Label Label2{SSFrame1, "Label2", -1, "Sites with alignment gaps in the complete data file are excluded in all subsets"};
  ui::CommandButton cmdall{*this, "cmdall", -1, "Select All"};
  ui::CommandButton cmdcap{*this, "cmdcap", -1, "Unselect All"};
  ui::Label Label3{*this, "Label3", -1, "Sequence Sets:"};
  ui::ComboBox Combo1{*this, "Combo1"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

  // Dialog state: the working flags 1 to N, the rows in use, the set last picked (0 none).
  std::int32_t N = 0;
  Array1<bool> Flags;
  int R = 0;
  std::int16_t ChosenSet = 0;
  bool Refused = false;

 private:
  void ShowIncludeCheckPage(std::int32_t first);
  void BoxClicked(int k);
  void SetAll(bool on);
  void SetChosen(std::int16_t entry);
  void ComboPicked();
  void KeyOnBox(int k, int& key);
  void Ok();
  bool showing_ = false;      // the page is being shown: box clicks come from the code
  bool quiet_combo_ = false;  // the combo is set from the code without running its handler
  int combo_index_ = -1;
};

}  // namespace velmo
