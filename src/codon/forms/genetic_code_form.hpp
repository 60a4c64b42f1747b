#pragma once
// The genetic-code dialog: the ten codes in a list, the table of the selected code in a 16 x 4
// grid while the user browses, OK to make it the open file's code. The logic is in
// codon/genetic_code_choice.hpp; this form reads and writes the controls.
#include <cstdint>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"

namespace velmo {

class Form15 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form15";
  Form15();
  void Load() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  // Fills the list and selects the file's code, then previews it as a click on the list does.
  void ComboDefecto();
  [[nodiscard]] std::int16_t SelectedCode() const { return selected_; }

  ui::DataGrid Grid1{*this, "Grid1"};
  ui::Label Label1{*this, "Label1", -1, "Current Genetic Code:"};
  ui::ComboBox Combo1{*this, "Combo1"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  void LayOutGrid();
  void FillGrid();
  void Select();

  std::int16_t selected_ = 1;
};

}  // namespace velmo
