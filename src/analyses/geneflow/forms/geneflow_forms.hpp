/*
 * Declares the three gene-flow forms with their controls as members. Members are built in the
 * order of declaration and a control takes its parent in its initializer, so a frame must stand
 * before the controls placed in it. Positions and handlers are set in the constructors. Form9c
 * passes its contents on as one GeneFlowBoxes value, Output_form keeps its own copy of the pair
 * table, and SelectStatistic keeps only a fill flag, since its choices live in the shared export
 * state.
 */
#pragma once
// The windows of the gene-flow analysis: the options dialog Form9c, the population-pair window
// Output_form and the distance export dialog SelectStatistic. Their rules are Qt-free
// (analyses/geneflow/geneflow_dialog.hpp, pair_window.hpp, distance_export.hpp); the forms hold
// the controls.
#include <optional>

#include "analyses/geneflow/geneflow_dialog.hpp"
#include "analyses/geneflow/pair_window.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/byte_grid.hpp"
#include "shell/output_windows_view.hpp"

namespace velmo {

class Form9c final : public ui::Form {
 public:
  static constexpr const char* kName = "Form9c";
  Form9c();
  void Load() override;
  void Activate() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;

  // ShowBoxes and Boxes are the two directions of one exchange; a new option needs a line in both,
  // or it is lost on the way.
  void ShowBoxes(const GeneFlowBoxes& boxes);
  [[nodiscard]] GeneFlowBoxes Boxes() const;
  void ResetGeneFlowOptions();

  ui::Label Label4{*this, "Label4", -1, "Net Number of Populations Included:"};
  ui::Panel Panel3D1{*this, "Panel3D1"};
  ui::Label Label5{*this, "Label5"};
  ui::Frame Frame1{*this, "Frame1", -1, "Region"};
  ui::Label Label1{Frame1, "Label1", -1, "From site: "};
  ui::TextBox Text1{Frame1, "Text1"};
  ui::Label Label2{Frame1, "Label2", -1, "to:"};
  ui::TextBox Text2{Frame1, "Text2"};
  ui::Frame Frame2{*this, "Frame2", -1, "Sites with Alignment Gaps are..."};
  // Starts empty: the constructor adds the buttons 1 to 3 inside Frame2, and their index is the
  // gap mode.
  ui::ControlArray<ui::OptionButton> Option3D1{*this, "Option3D1"};
  ui::Frame Frame3{*this, "Frame3", -1, "Permutation Test"};
  ui::CheckBox check3d2{Frame3, "check3d2", -1};
  ui::Label Label6{Frame3, "Label6", -1, "No. Replicates:"};
  ui::TextBox txtNumSimul{Frame3, "txtNumSimul"};
  ui::Label Label7{Frame3, "Label7", -1, "Pseudorandom Number Seed:"};
  ui::TextBox txtActualSeed{Frame3, "txtActualSeed"};
  ui::CommandButton Command3{*this, "Command3", -1, "Include / Exclude Populations..."};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  void EnableTest(bool on);
};

class Output_form final : public ui::Form {
 public:
  static constexpr const char* kName = "Output_form";
  Output_form();
  ~Output_form() override;
  void Load() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;
  void UnloadEvent(bool& cancel) override;

  // loadGrid's steps: the grid, the kept data, then shown and placed.
  void LoadGrid(const PairGridLayout& grid, const GeneFlowPairData& data);
  // Still filled after the user closes the window, because that only hides it.
  [[nodiscard]] const GeneFlowPairData& Data() const { return data_; }

  ui::Panel Panel3D1{*this, "Panel3D1"};
  ByteGrid Grid1{*this, "Grid1"};
  ui::CommandButton Command3{*this, "Command3", -1, "Export Genetic Distances..."};

 private:
  void ClosedOnce();
  class View;
  GeneFlowPairData data_;
  // Held through the base type, so View can stay incomplete in this header and be defined beside
  // the form's code.
  std::unique_ptr<GridView> view_;
  // False from a load until its closing has been reported.
  bool counted_ = false;
};

class SelectStatistic final : public ui::Form {
 public:
  static constexpr const char* kName = "SelectStatistic";
  SelectStatistic();
  void Load() override;
  void Activate() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;
  // Fills the lists and the decimals box from the export's state.
  void Refill();

  ui::Frame Frame1{*this, "Frame1", -1, "Select Statistic to Export ..."};
  ui::ComboBox Combo1{Frame1, "Combo1"};
  ui::Frame Frame2{*this, "Frame2", -1, "Distance Format Data File ..."};
  ui::ComboBox Combo2{Frame2, "Combo2"};
  ui::Frame Frame3{*this, "Frame3", -1, "Precision Value ..."};
  ui::TextBox Text1{Frame3, "Text1"};
  ui::Label Label1{Frame3, "Label1", -1, "Decimal/s"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  // True while Refill changes the lists, so that the Click handlers do not store passing
  // selections.
  bool filling_ = false;
};

// Registers the dialog's opener, the pair window and the hooks (from InstallProgramForms).
void InstallGeneflowForms();

}  // namespace velmo
