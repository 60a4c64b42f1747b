#pragma once
// The View Data window: a read-only page of the working alignment, 28 sites by 14 sequences at
// most, with the first sequence fixed on top, the site filter and the selected cell's labels; and
// the Display Data Options dialog. The page's rules are Qt-free (dialogs/data_view.hpp).
#include <memory>

#include "dialogs/data_view.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/grid.hpp"

namespace velmo {

class DataViewForm final : public ui::Form {
 public:
  static constexpr const char* kName = "mulpop1";
  DataViewForm();
  void Load() override;
  void UnloadEvent(bool& cancel) override;

  ui::Panel pan3Contenedor{*this, "pan3Contenedor"};
  ui::Grid grdPob{pan3Contenedor, "grdPob"};
  ui::ControlArray<ui::Grid> grdPs{*this, "grdPs"};
  ui::ScrollBar vsbVertical{pan3Contenedor, "vsbVertical", -1, true};
  ui::ScrollBar hsbHoriz{pan3Contenedor, "hsbHoriz"};
  ui::Panel pan3Nuc{pan3Contenedor, "pan3Nuc"};
  ui::Label lblCur{*this, "lblCur", -1, "Site Selected:"};
  ui::Label lblPosicion{*this, "lblPosicion"};
  ui::ControlArray<ui::Label> lblSS{*this, "lblSS"};
  ui::Label lblSecuencia{*this, "lblSecuencia"};
  ui::Label lblEstado{*this, "lblEstado"};
  ui::Label Label1{*this, "Label1", -1, "Window Range:"};
  ui::Label lblRango{*this, "lblRango"};
  ui::Label Label2{*this, "Label2", -1, "Select Sites/Codons..."};
  ui::ComboBox cboCodon{*this, "cboCodon"};

  [[nodiscard]] const DataViewPage& Page() const { return *page_; }

 private:
  void FillRows(bool header);
  void FillNames();
  void Paint(int entry);
  void Refresh(bool vertical);
  void ClickCell(int column);
  void ShowMarker(int column);
  void FillLabels(std::int32_t sequence, std::int32_t site);
  std::unique_ptr<DataViewPage> page_;
  int mark_choice_ = -1;
  int row_height_ = 240;
  std::string saved_sequence_, saved_position_, saved_state_;
};

// Display Data Options: identity dots and lower case at polymorphic sites.
class Form4 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form4";
  Form4();
  void Load() override;

  ui::Frame Frame3D1{*this, "Frame3D1", -1, "View Data"};
  ui::CheckBox Check3D1{Frame3D1, "Check3D1"};
  ui::Panel Panel3D1{Frame3D1, "Panel3D1",
                     -1, "Use the dot symbol to show a site with the same nucleotide variant to that of the first sequence"};
  ui::CheckBox Check3D2{Frame3D1, "Check3D2", -1, " Show polymorphic sites in LowerCase"};
  ui::CommandButton Command1{*this, "Command1", -1, "Cancel"};
  ui::CommandButton Command2{*this, "Command2", -1, "OK"};

 private:
  std::int16_t dots_at_load_ = 1;
  std::int16_t lower_at_load_ = 1;
};

// Registers the viewer (View Data and its toolbar button) and its options dialog.
void RegisterDataViewForms();

}  // namespace velmo
