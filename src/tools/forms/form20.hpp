#pragma once
// The discrete distributions window (Tools menu, code 41): binomial, hypergeometric, Poisson and
// Ewens tabs, the output box, OK, Cancel, Print Output and Save Output. The rules and the run are
// Qt-free (tools/distributions_tool.hpp); the form holds the controls and draws the formulas.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/picture_box.hpp"
#include "tools/distributions_tool.hpp"

namespace velmo {

class Form20 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form20";
  Form20();
  void Load() override;
  void UnloadEvent(bool& cancel) override;

  void ShowBoxes(const DistributionBoxes& boxes);
  [[nodiscard]] DistributionBoxes Boxes() const;

  ui::TabStrip SSTab1{*this, "SSTab1", -1, 4};
  // Tab 0: the binomial formula and its three boxes.
  ui::PictureBox Picture1{SSTab1.Tab(0), "Picture1"};
  ui::ControlArray<ui::Label> Label1{SSTab1.Tab(0), "Label1"};
  // Tab 1: the hypergeometric formula, its parentheses and its fraction bar.
  ui::Label Label2{SSTab1.Tab(1), "Label2", -1, "P [ X =         ] ="};
  ui::ControlArray<ui::Label> Label4{SSTab1.Tab(1), "Label4"};
  ui::ControlArray<ui::Label> Line1{SSTab1.Tab(1), "Line1"};
  // Tab 2: the Poisson formula, its labels and the lambda sign.
  ui::PictureBox Picture2{SSTab1.Tab(2), "Picture2"};
  ui::ControlArray<ui::Label> Label5{SSTab1.Tab(2), "Label5"};
  ui::Label Label6{SSTab1.Tab(2), "Label6"};
  // Tab 3: the Ewens labels.
  ui::ControlArray<ui::Label> Label3{SSTab1.Tab(3), "Label3"};
  ui::ControlArray<ui::TextBox> Text1{*this, "Text1"};  // count boxes 0 to 8
  ui::ControlArray<ui::TextBox> Text2{*this, "Text2"};  // decimal boxes 0 to 2
  ui::ControlArray<ui::TextBox> Text4{*this, "Text4"};  // margins 0 to 2
  ui::ControlArray<ui::TextBox> Text5{*this, "Text5"};  // the output box, 1
  ui::CommandButton Command4{*this, "Command4", -1, "Save Output"};
  ui::CommandButton Command3{*this, "Command3", -1, "Print Output"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  void DrawFormulas();
  void TabChanged();
  void CountLostFocus(int index);
  void Ok();
  DistributionWindowState state_;
  int last_count_box_ = 3;
};

}  // namespace velmo
