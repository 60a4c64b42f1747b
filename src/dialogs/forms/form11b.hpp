#pragma once
// The two-set options dialog: two sequence sets, the region (two regions for the HKA test), a
// sliding window and the options of the analysis code. Its layout and its OK road are Qt-free
// (dialogs/two_set_layout.hpp, dialogs/two_set_run.hpp); the form holds the controls, copies them
// into the options record at OK and is closed by the run procedure of the code.
#include "dialogs/two_set_layout.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "shell/two_set_runs.hpp"

namespace velmo {

class Form11b final : public ui::Form {
 public:
  static constexpr const char* kName = "Form11b";
  Form11b();
  void Load() override;
  void Activate() override;

  void FillPopulationCombos();
  // Every default back and the arrangement of AnalysisCode.
  void ConfigureAnalysisOptionsDialog();
  // Code 1016: the captions that follow SSCheck1 and the set-1 choice.
  void NombreComboLabelsOp16();
  // Code 1016: the units label and the gap note of the sites option.
  void NombreLabels_Op16(int argument);
  // The controls as the record the road and the analyses read.
  [[nodiscard]] TwoSetDialogChoice Choice() const;

  ui::Frame Frame1{*this, "Frame1", -1, "Regions (Loci)"};
  ui::Label Label1{Frame1, "Label1", -1, "Region 1.  From site:  "};
  ui::ControlArray<ui::TextBox> Text1{*this, "Text1"};
  ui::Label Label1bis{Frame1, "Label1bis", -1, "to: "};
  ui::ControlArray<ui::TextBox> Text2{*this, "Text2"};
  ui::Label Label2{Frame1, "Label2", -1, "Region 2.  From site:    "};
  ui::Label Label2bis{Frame1, "Label2bis", -1, "to: "};
  ui::Frame Frame2{*this, "Frame2", -1, "Data Sets"};
  ui::Label Label4{Frame2, "Label4", -1, "Intraspecific Data:"};
  ui::ComboBox Combo1{Frame2, "Combo1"};
  ui::CheckBox SSCheck1{Frame2, "SSCheck1", -1, "Interspecific Data:"};
  ui::Label Label5{Frame2, "Label5", -1, "Interspecific Data:"};
  ui::ComboBox Combo2{Frame2, "Combo2"};
  ui::ControlArray<ui::Label> Label7{*this, "Label7"};
  ui::Frame Frame3{*this, "Frame3", -1, "Sliding Window"};
  ui::CheckBox Check3D2{Frame3, "Check3D2", -1, "Compute"};
  ui::Label Label6{Frame3, "Label6", -1, "Window length:  "};
  ui::TextBox Text3{Frame3, "Text3"};
  ui::Label Label6bis{Frame3, "Label6bis", -1, "sites"};
  ui::Label Label3{Frame3, "Label3", -1, "Step size:     "};
  ui::TextBox Text4{Frame3, "Text4"};
  ui::Label Label3bis{Frame3, "Label3bis", -1, "sites"};
  ui::Frame Frame4{*this, "Frame4", -1, "Nucleotide Substitutions Considered"};
  ui::OptionButton Option3D1{Frame4, "Option3D1", -1, "Silent (Synonymous && Noncoding)"};
  ui::OptionButton Option3D2{Frame4, "Option3D2", -1, "Segregating Sites"};
  ui::OptionButton Option3d3{Frame4, "Option3d3", -1, "Only Nonsynonymous Sites"};
  ui::OptionButton option3d4{Frame4, "option3d4", -1, "All Sites"};
  ui::OptionButton Option3d5{Frame4, "Option3d5", -1, "Noncoding Positions"};
  ui::OptionButton Option3d6{Frame4, "Option3d6", -1, "Pi(a)/Pi(s) && Ka/Ks ratios"};
  ui::CheckBox Check3D1{Frame4, "Check3D1"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  std::array<ui::OptionButton*, kTwoSetOptions> options_{};
  void Ok();
  void ArrangeGeometry(const TwoSetArrangement& a);
  bool laying_out_ = false;
};

// Registers the dialog's opener with the main window's commands.
void RegisterTwoSetDialog();

}  // namespace velmo
