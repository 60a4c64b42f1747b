#pragma once
// The tests of independence of a 2 x 2 table (Tools menu, code 40): four cells with their
// totals, OK and Cancel, three tabs of results, Print Output and Save Output. The rules and the
// run are Qt-free (tools/independence.hpp); the form holds the controls.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "tools/independence.hpp"

namespace velmo {

class Form12 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form12";
  Form12();
  void Load() override;
  void UnloadEvent(bool& cancel) override;

  void ShowBoxes(const IndependenceBoxes& boxes);
  [[nodiscard]] IndependenceBoxes Boxes() const;

  ui::ControlArray<ui::TextBox> Text1{*this, "Text1"};  // the cells, 1 to 4
  ui::ControlArray<ui::TextBox> Text4{*this, "Text4"};  // the totals, 0 to 4
  ui::ControlArray<ui::Label> Line1{*this, "Line1"};    // the red separators
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::TabStrip SSTab1{*this, "SSTab1", -1, 3};
  ui::TextBox Text2{SSTab1.Tab(0), "Text2", -1, true};
  ui::Label Label2{SSTab1.Tab(1), "Label2", -1, "1 degree of freedom"};
  ui::ControlArray<ui::TextBox> Text5{SSTab1.Tab(1), "Text5"};
  ui::Label Label3{SSTab1.Tab(2), "Label3", -1, "1 degree of freedom"};
  ui::ControlArray<ui::TextBox> Text8{SSTab1.Tab(2), "Text8"};
  ui::CommandButton Command3{*this, "Command3", -1, "Print Output"};
  ui::CommandButton Command4{*this, "Command4", -1, "Save Output"};

 private:
  void CellLostFocus(int index);
  void Ok();
};

}  // namespace velmo
