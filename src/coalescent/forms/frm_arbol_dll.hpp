#pragma once
// The coalescent simulations dialog (Tools menu, code 19): the Input tab with the model, the
// sample, the statistic and its observed value, the interval, the replicates and the seed; the
// Output tab with the confidence limits, the probability, the averages and Print and Save. The
// rules and the run are Qt-free (coalescent/coalescent_dialog.hpp, coalescent_run.hpp).
// Run answers Enter, Cancel Esc; a window-manager close acts as Cancel.
#include "coalescent/coalescent_dialog.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"

namespace velmo {

class frmArbolDLL final : public ui::Form {
 public:
  static constexpr const char* kName = "frmArbolDLL";
  frmArbolDLL();
  void Load() override;
  void UnloadEvent(bool& cancel) override;

  [[nodiscard]] CoalescentDialogBoxes Boxes() const;

  ui::TabStrip SSTab1{*this, "SSTab1", -1, 2};
  // Input tab.
  ui::Frame Frame5{SSTab1.Tab(0), "Frame5", -1, "Simulations Given..."};
  ui::OptionButton SSOption1{Frame5, "SSOption1", -1, "Theta"};
  ui::OptionButton SSOption2{Frame5, "SSOption2", -1, "Segregating Sites"};
  ui::Frame Frame1{SSTab1.Tab(0), "Frame1", -1, "Recombination..."};
  ui::OptionButton SSOption3{Frame1, "SSOption3", -1, "No Recombination"};
  ui::OptionButton SSOption5{Frame1, "SSOption5", -1, "Intermediate level, R (per gene): "};
  ui::TextBox TextRec{Frame1, "TextRec"};
  ui::OptionButton SSOption4{Frame1, "SSOption4", -1, "Free Recombination"};
  ui::ControlArray<ui::Label> Label1{*this, "Label1"};
  ui::TextBox txttheta{SSTab1.Tab(0), "txttheta"};
  ui::TextBox txtSampleSize{SSTab1.Tab(0), "txtSampleSize"};
  ui::ControlArray<ui::Label> Label2{*this, "Label2"};
  ui::TextBox txtTajima{SSTab1.Tab(0), "txtTajima"};
  ui::ControlArray<ui::Label> Label3{*this, "Label3"};
  ui::TextBox txtPerTajima{SSTab1.Tab(0), "txtPerTajima"};
  ui::TextBox TextSites{SSTab1.Tab(0), "TextSites"};
  ui::Label LabelVarios{SSTab1.Tab(0), "LabelVarios", -1, "N. of NH Haplotypes:"};
  ui::TextBox TextVarios{SSTab1.Tab(0), "TextVarios"};
  ui::TextBox txtNumSimul{SSTab1.Tab(0), "txtNumSimul"};
  ui::TextBox txtActualSeed{SSTab1.Tab(0), "txtActualSeed"};
  ui::Label Label6{SSTab1.Tab(0), "Label6", -1, "Compute..."};
  ui::ComboBox Combo1{SSTab1.Tab(0), "Combo1"};
  ui::CommandButton Command2{SSTab1.Tab(0), "Command2", -1, "Run"};
  ui::ControlArray<ui::CommandButton> Command1{*this, "Command1"};
  // Output tab.
  ui::Frame Frame2{SSTab1.Tab(1), "Frame2", -1, ""};
  ui::Label Label4{Frame2, "Label4", -1, "Results of Tajima's D"};
  ui::ControlArray<ui::Label> lbl5{*this, "lbl5"};
  ui::TextBox txtPerTajimaInf{Frame2, "txtPerTajimaInf"};
  ui::TextBox txtPerTajimaSup{Frame2, "txtPerTajimaSup"};
  ui::Label Label5{Frame2, "Label5", -1, "["};
  ui::TextBox txtCanTajima{Frame2, "txtCanTajima"};
  ui::TextBox txtResTajima{Frame2, "txtResTajima"};
  ui::TextBox txtMediaPI{Frame2, "txtMediaPI"};
  ui::TextBox Text1{Frame2, "Text1"};
  ui::CommandButton Command3{SSTab1.Tab(1), "Command3", -1, "Print Output"};
  ui::CommandButton Command4{SSTab1.Tab(1), "Command4", -1, "Save Output"};

 private:
  void StatisticChosen();
  void ThetaSwitched();
  void RecombinationChosen();
  void ClearResults();
  void ShowWrittenBack(const CoalescentDialogBoxes& boxes);
  void Run();
  // The test harness in place of the simulation; false when it failed and the dialog closed.
  bool RunHarness(const CoalescentRunRequest& request);
  void Cancel();

  double last_theta_ = 12;
  std::int32_t selected_code_ = 4;
  bool closing_after_failure_ = false;
};

// Registers the dialog's opener and its help topic (from InstallProgramForms).
void InstallCoalescentForms();

}  // namespace velmo
