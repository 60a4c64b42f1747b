#pragma once
// The codon-preference table editor's window: the 16 x 4 codon grid, the table list, the edit
// buttons, the legend, the export box, OK and Cancel. The rules are in codonpref/table_editor.hpp;
// this form shows the editor's state after each action. What the form sets itself (the list
// refill, the export box, the state list's preselection) raises no action.
#include <string>

#include "codonpref/table_editor.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"

namespace velmo {

class TBPrefUnPref final : public ui::Form {
 public:
  static constexpr const char* kName = "TBPrefUnPref";
  TBPrefUnPref();
  void Load() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  // Stores the edited states under a name the name dialog accepted and leaves edit mode.
  void transfername(const std::string& name);
  // "Load Table from File": asks for a table file and reads it into the working tables.
  void LoadTableFromFile();

  [[nodiscard]] CodonPreferenceTableEditor& Editor() { return editor_; }

  ui::DataGrid Grid1{*this, "Grid1"};
  ui::Label Label1{*this, "Label1", -1, "Genetic Code used: "};
  ui::Label Label3{*this, "Label3", -1, " Nuclear Universal "};
  ui::Label Label2{*this, "Label2", -1, "Preferred / UnPreferred Tables:"};
  ui::ComboBox Combo1{*this, "Combo1"};
  ui::CommandButton Command3{*this, "Command3", -1, "Create New Table"};
  ui::CommandButton Command4{*this, "Command4", -1, "Save Edited Table"};
  ui::Label Label4{*this, "Label4"};
  ui::CheckBox Check1{*this, "Check1", -1, "Export Table in NEXUS Format"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command5{*this, "Command5", -1, "Load Table from File"};
  ui::ComboBox Combo2{*this, "Combo2"};

 private:
  void SetGridGeometry();
  void ShowEditor();
  void ShowStateList();

  CodonPreferenceTableEditor editor_;
  bool showing_ = false;  // the form is setting its controls from the editor
  bool closing_ = false;
};

}  // namespace velmo
