#pragma once
// The coding-region dialog "Protein Coding Regions ": a site range, coding (with the codon
// position of its first site) or noncoding, assigned one range per OK. The logic is
// CodingRegionSession; this form reads and writes the controls.
#include "codon/coding_region_assignment.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class Form14 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form14";
  Form14();
  void Load() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  // 1 enables the frame of the position buttons and the buttons, 2 disables them; other values
  // change nothing.
  void EnableCodonPositionFrame(int mode);

  ui::Label Label4{*this, "Label4", -1, "Active Data File:"};
  ui::Panel Panel3D1{*this, "Panel3D1"};
  ui::Frame Frame3D1{*this, "Frame3D1", -1, "Selected region"};
  ui::Label Label2{Frame3D1, "Label2", -1, "From site:  "};
  ui::TextBox Text1{Frame3D1, "Text1"};
  ui::Label Label2bis{Frame3D1, "Label2bis", -1, "to:  "};
  ui::TextBox Text2{Frame3D1, "Text2"};
  ui::OptionButton Option3D4{*this, "Option3D4", -1, "Assigne the selected region as a protein coding region"};
  ui::Frame Frame3D4{*this, "Frame3D4", -1, "(Set the codon position of the first site"};
  ui::OptionButton Option3D1{Frame3D4, "Option3D1", -1, "1"};
  ui::OptionButton Option3D2{Frame3D4, "Option3D2", -1, "2"};
  ui::OptionButton Option3D3{Frame3D4, "Option3D3", -1, "3"};
  ui::OptionButton Option3D5{*this, "Option3D5", -1, "Assigne the selected region as a non-coding region"};
  ui::Label Label3{*this, "Label3", -1,
                   "If you want to store this information, save (or export) the active data file as a NEXUS file "
                   "format"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};

 private:
  void ShowFields(const CodingRegionFields& fields);
  [[nodiscard]] CodingRegionFields TypedFields() const;
  void Close();

  CodingRegionSession session_;
  bool closing_by_user_ = false;
};

}  // namespace velmo
