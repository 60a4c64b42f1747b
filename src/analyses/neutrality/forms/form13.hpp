#pragma once
// The HKA test with typed values (Tools menu, code 10): S, sites, n, D and sites of two loci and
// their chromosomes. Its layout rules, its refill and its OK road are Qt-free
// (analyses/neutrality/hka_direct.hpp); the form holds the controls. Command2 is OK (Enter),
// Command1 Cancel (Esc; a window-manager close unloads the form as Cancel does).
#include "analyses/neutrality/hka_direct.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Form13 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form13";
  Form13();
  void Load() override;

  // Lays out the boxes and fills them with the defaults or the last run's values.
  void LayOutAndFill();
  void ShowBoxes(const HkaDirectBoxes& boxes);
  [[nodiscard]] HkaDirectBoxes Boxes() const;

  ui::Label Label6{*this, "Label6", -1, "Locus 1 "};
  ui::Label Label7{*this, "Label7", -1, "Locus 2"};
  ui::Frame Frame1{*this, "Frame1", -1, "Intraspecific Polymorphism Data"};
  ui::Frame Frame2{*this, "Frame2", -1, "Interspecific Divergence"};
  ui::Frame Frame3{*this, "Frame3", -1, "Chromosomal Location"};
  ui::Frame Frame4{Frame3, "Frame4", -1, "Locus 1"};
  ui::Frame Frame5{Frame3, "Frame5", -1, "Locus 2"};
  ui::ControlArray<ui::Label> Label1{*this, "Label1"};  // row captions, indexed by row 0 to 4
  ui::ControlArray<ui::TextBox> Text1{*this, "Text1"};
  ui::ControlArray<ui::TextBox> Text2{*this, "Text2"};
  ui::ControlArray<ui::TextBox> Text3{*this, "Text3"};
  ui::ControlArray<ui::TextBox> Text4{*this, "Text4"};
  ui::ControlArray<ui::TextBox> Text5{*this, "Text5"};
  ui::ControlArray<ui::OptionButton> Option3D1{*this, "Option3D1"};
  ui::ControlArray<ui::OptionButton> Option3D3{*this, "Option3D3"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  [[nodiscard]] ui::ControlArray<ui::TextBox>& RowBoxes(int row);
  [[nodiscard]] const ui::ControlArray<ui::TextBox>& RowBoxes(int row) const;
};

// Registers the dialog's opener and its hooks (from InstallProgramForms).
void InstallNeutralityForms();

}  // namespace velmo
