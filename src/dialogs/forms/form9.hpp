#pragma once
// The single-set options dialog: data set, region, sliding window and the options of the analysis
// code. Its layout and its run road are Qt-free (dialogs/single_set_layout.hpp,
// dialogs/single_set_run.hpp); the form holds the controls, copies them into the options record
// at OK and stays loaded, hidden, while the run goes on.
#include "dialogs/single_set_layout.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Form9 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form9";
  Form9();
  void Load() override;
  void Activate() override;

  // Region and window defaults, check boxes and options cleared, the arrangement of the code.
  void LayoutAnalysisOptions();
  void FillOptionsDataSetCombo();
  // 1: the model parameters of code 15 disabled; 2: enabled.
  void EnableModelParameters(int mode);

  ui::Label Label1{*this, "Label1", -1, "Data Set:"};
  ui::ComboBox Combo1{*this, "Combo1"};
  ui::Frame Frame1{*this, "Frame1", -1, "Region to Analyze"};
  ui::Label Label2{Frame1, "Label2", -1, "From site: "};
  ui::TextBox Text1{Frame1, "Text1"};
  ui::Label Label3{Frame1, "Label3", -1, "to:"};
  ui::TextBox Text2{Frame1, "Text2"};
  ui::Frame Frame2{*this, "Frame2", -1, "Sliding Window"};
  ui::CheckBox Check3D2{Frame2, "Check3D2", -1, "Compute"};
  ui::Label Label4{Frame2, "Label4", -1, "Window length:  "};
  ui::TextBox Text3{Frame2, "Text3"};
  ui::Label Label5{Frame2, "Label5", -1, "sites"};
  ui::Label Label10{Frame2, "Label10", -1, "Step size: "};
  ui::TextBox Text4{Frame2, "Text4"};
  ui::Label Label11{Frame2, "Label11", -1, "sites"};
  ui::Frame Frame3{*this, "Frame3", -1, "Options"};
  ui::CheckBox Check3D1{Frame3, "Check3D1", -1, "Compute Variance of Pi"};
  ui::CheckBox Check1JC{Frame3, "Check1JC", -1, "Compute Pi (Jukes and Cantor)"};
  ui::CheckBox Check3D3{Frame3, "Check3D3", -1, "Nuc. Diversity w/missing data"};
  ui::Label Label6{Frame3, "Label6"};
  ui::TextBox Text6{Frame3, "Text6"};
  ui::Frame Frame3D4{*this, "Frame3D4", -1, "Polymorphic Sites"};
  ui::OptionButton Option3D1{Frame3D4, "Option3D1", -1, "Consider only informative sites"};
  ui::OptionButton Option3D2{Frame3D4, "Option3D2", -1, "Consider all"};
  ui::Frame SSFrame1{Frame3D4, "SSFrame1"};
  ui::ControlArray<ui::Label> Label7{*this, "Label7"};
  ui::ControlArray<ui::TextBox> Text5{*this, "Text5"};
  ui::Frame SSFrame2{*this, "SSFrame2"};
  ui::OptionButton SSOption1{SSFrame2, "SSOption1", -1, "Pairwise No. of Differences"};
  ui::OptionButton SSOption2{SSFrame2, "SSOption2", -1, "Segregating Sites"};
  ui::Label Label8{SSFrame2, "Label8"};
  ui::Label Label9{SSFrame2, "Label9"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  void Ok();
  void ApplyChecks();
  void ShowPairwiseParameters();
  void ShowSegregatingParameters();
  void FollowSpectrumLabel();
  bool laying_out_ = false;
  Code2Checks checks_;
};

// Registers the openers of the single-set dialog (DNA Polymorphism and Tajima's Test) and of the
// gap and segregating-site settings with the main window's commands.
void RegisterPolymorphismDialogs();
// The analyses' text and tables go to the output windows (Form5, Form10).
void InstallFormsOutput();

}  // namespace velmo
