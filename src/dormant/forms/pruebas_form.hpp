#pragma once
// The grid timing window: one grid of each of the three grid controls the program uses, so that
// their filling speed can be compared. Nothing in the program shows it; its timing operation has
// no test for the selector it uses and returns at once.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"

namespace velmo {

class PruebasForm final : public ui::Form {
 public:
  static constexpr const char* kName = "PruebasForm";
  PruebasForm();
  // Runs the timing test of its selector (fixed at 0, which names none): no effect, and the window
  // is neither loaded nor shown.
  static void TestingTimeGrid();

  ui::DataGrid Grid1{*this, "Grid1"};
  ui::HierarchicalFlexGrid MSHFlexGrid1{*this, "MSHFlexGrid1"};
  ui::FlexGrid MSFlexGrid1{*this, "MSFlexGrid1"};
  ui::CommandButton Command1{*this, "Command1", -1, "Command1"};
};

// The dormant forms join the program here (from InstallProgramForms).
void InstallDormantForms();

}  // namespace velmo
