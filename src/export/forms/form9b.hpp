#pragma once
// The options dialog of the data-file generators: data set, region and, for the positions
// filter, the kind of positions, the rule for positions with gaps and what to do with the kept
// positions. The dialog unloads itself before the generator runs and on Cancel.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Form9b final : public ui::Form {
 public:
  static constexpr const char* kName = "Form9b";
  Form9b();
  void Load() override;
  void Activate() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;
  void UnloadEvent(bool& cancel) override;

  void FillDataSetCombo();
  // The layout of the code: region boxes, first gap option, the code's groups.
  void ConfigureFileOptionsDialog();
  // The eight kinds of positions, once, the first selected.
  void Combo9bDefecto();

  ui::Label Label4{*this, "Label4", -1, "Data Set:"};
  ui::ComboBox Combo2{*this, "Combo2"};
  ui::Frame Frame3D1{*this, "Frame3D1", -1, "Region to Analyze"};
  ui::Label Label1{Frame3D1, "Label1", -1, "From site: "};
  ui::TextBox Text1{Frame3D1, "Text1"};
  ui::Label Label1bis{Frame3D1, "Label1bis", -1, "to:"};
  ui::TextBox Text2{Frame3D1, "Text2"};
  ui::Frame Frame3D4{*this, "Frame3D4", -1, "Polymorphic Sites"};
  ui::OptionButton Option3D1{Frame3D4, "Option3D1", -1, "Consider only informative sites"};
  ui::OptionButton Option3D2{Frame3D4, "Option3D2", -1, "Consider all"};
  ui::OptionButton Option3D3{Frame3D4, "Option3D3", -1, "SSOption3"};
  ui::Frame SSFrame1{*this, "SSFrame1", -1, "Positions"};
  ui::OptionButton SSOption5{SSFrame1, "SSOption5", -1, "Remove Non-Selected Positions"};
  ui::OptionButton SSOption6{SSFrame1, "SSOption6", -1, "Generate a NEXUS File with Selected"};
  ui::TextBox Text3{SSFrame1, "Text3"};
  ui::Frame SSFrame2{*this, "SSFrame2", -1, "Polymorphism"};
  ui::OptionButton SSOption1{SSFrame2, "SSOption1", -1, "Pairwise No. of Differences"};
  ui::OptionButton SSOption2{SSFrame2, "SSOption2", -1, "Segregating Sites"};
  ui::OptionButton SSOption3{SSFrame2, "SSOption3", -1, "SSOption3"};
  ui::OptionButton SSOption4{SSFrame2, "SSOption4", -1, "SSOption4"};
  ui::ComboBox Combo1{*this, "Combo1"};
  ui::Label Label2{*this, "Label2"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

  // Index 0 to 7 of the chosen kind of positions.
  std::int16_t SelectedPositionClass = 0;

 private:
  void Ok();
  void Cancel();
  // The option clicks: code 21's substitution classes, code 30's Roehl format, code 32's length.
  void GapOptionClicked();
  void InvariableOptionClicked();
  void LayOutCode(std::int16_t code);
  bool cancelling_ = false;
};

// Registers the dialog for the generators' codes.
void InstallExportForms();

}  // namespace velmo
