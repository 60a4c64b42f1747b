#pragma once
// The options dialog of the preferred and unpreferred synonymous substitutions: the region, the
// intraspecific data and the outgroups, the design with its diagram, the noncoding positions, and
// the button that opens the codon-preference table editor. Its rules are Qt-free
// (analyses/preferred/pref_options.hpp); the form copies its controls into PrefOptionsChoice at
// OK. The hidden command "Mutational Input..." (code 1031) opens the same form with a third design
// and the choice of positions, without the table button and label.
#include <QImage>

#include "analyses/preferred/pref_options.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/picture_box.hpp"

namespace velmo {

class UnPrefPrefOptions final : public ui::Form {
 public:
  static constexpr const char* kName = "UnPrefPrefOptions";
  UnPrefPrefOptions();
  void Load() override;
  void Activate() override;

  // The set lists: every set with its included count; the distant list holds "No Population
  // Defined" alone when fewer than three sets have included sequences.
  void FillSetCombos();
  // The layout of the code and the diagram of one outgroup, then the choices (RelayoutChoices).
  void InitOptionControls();
  // The table label, the region boxes from the stored region, the default sets and the tool tip.
  void RelayoutChoices();
  [[nodiscard]] PrefOptionsChoice Choice() const;

  ui::Frame Frame3D1{*this, "Frame3D1", -1, "Region to Analyze"};
  ui::Label Label1bisA{Frame3D1, "Label1bisA", -1, "From site: "};
  ui::TextBox Text1{Frame3D1, "Text1"};
  ui::Label Label1bis{Frame3D1, "Label1bis", -1, "to:"};
  ui::TextBox Text2{Frame3D1, "Text2"};
  ui::Frame Frame2{*this, "Frame2", -1, "Select Data Sets ..."};
  ui::Label Label1{Frame2, "Label1", -1, "Intraspecific Data:"};
  ui::ComboBox Combo1{Frame2, "Combo1"};
  ui::Label Label2{Frame2, "Label2", -1, "Close Outgroup: "};
  ui::ComboBox Combo2{Frame2, "Combo2"};
  ui::Label Label3{Frame2, "Label3", -1, "Distant Outgroup:"};
  ui::ComboBox Combo3{Frame2, "Combo3"};
  ui::Frame Frame1{*this, "Frame1", -1, "Analyze..."};
  ui::OptionButton SSOption1{Frame1, "SSOption1", -1, "One Species with an Outgroup"};
  ui::OptionButton SSOption2{Frame1, "SSOption2", -1, "One Species with two Outgroups"};
  ui::OptionButton SSOption3{Frame1, "SSOption3", -1, "Two Species with an Outgroup"};
  ui::PictureBox Picture1{Frame1, "Picture1"};
  ui::Frame Frame3D4{*this, "Frame3D4", -1, "Options..."};
  ui::CheckBox SSCheck1{Frame3D4, "SSCheck1", -1, "Non Coding Positions"};
  ui::ControlArray<ui::OptionButton> SSOption4{*this, "SSOption4"};
  ui::Label Label5{*this, "Label5"};
  ui::CommandButton Command3{*this, "Command3", -1, "Pref/Unpref Tables..."};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};
  // The diagrams copied into Picture1: two outgroups, one outgroup, intraspecific data only.
  ui::PictureBox Picture2{*this, "Picture2"};
  ui::PictureBox Picture4{*this, "Picture4"};
  ui::PictureBox Picture5{*this, "Picture5"};

  std::int16_t IncludedSetCount = 0;

 private:
  void ShowDiagram(const ui::PictureBox& picture);
  void RefreshTableLabel();
};

// Registers the dialog's opener with the main window's commands.
void InstallPreferredForms();

}  // namespace velmo
