#pragma once
// The output windows every analysis fills: the text window Form5, the result grid Form10 (with
// the Graph button), the second grid Form10b (codon table, functional regions, frequency
// distribution), and the hidden picture store Form6 of the codon-usage grid's row markers. They
// are child windows of the main window, in twips. The analyses write into them (Text1.Append,
// Grid1.SetTextMatrix); printing, saving and the log read them through OutputWindowsView.
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/byte_grid.hpp"
#include "shell/forms/report_text_box.hpp"

namespace velmo {

class Form5 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form5";
  Form5();
  void Load() override;
  void UnloadEvent(bool& cancel) override;
  ui::Panel Panel3D1{*this, "Panel3D1"};
  ReportTextBox Text1{*this, "Text1"};
};

class Form10 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form10";
  Form10();
  void Load() override;
  void UnloadEvent(bool& cancel) override;
  ByteGrid Grid1{*this, "Grid1"};
  ui::Panel Panel3D1{*this, "Panel3D1"};
  ui::CommandButton Command3{*this, "Command3", -1, "Graph"};

 private:
  void GraphClick();
  void GridClick();
};

class Form10b final : public ui::Form {
 public:
  static constexpr const char* kName = "Form10b";
  Form10b();
  void Load() override;
  void UnloadEvent(bool& cancel) override;
  ByteGrid Grid1{*this, "Grid1"};
  ui::Panel Panel3D1{*this, "Panel3D1"};
};

// The picture store: the two markers of the codon-usage grid (plain and selected).
class Form6 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form6";
  Form6();
  ui::ControlArray<ui::CommandButton> SSCommand2{*this, "SSCommand2", {2, 3}};
  [[nodiscard]] const QPixmap& PlainMarker() const { return plain_; }
  [[nodiscard]] const QPixmap& SelectedMarker() const { return selected_; }

 private:
  QPixmap plain_, selected_;
};

// Called by the analyses once they filled Form10's grid and set its column widths.
void PlaceResultsGridWindow();
// The heights in twips of Form10 and of its grid, for a table that asks for its own (0 keeps one).
void SetResultsGridHeights(long window_height, long grid_height);
// For the codon-usage output only (AnalysisCode 23): Form10b at the main window's right edge.
void PlaceGridWindowForm10b();
void SetupCodonGrid();
void FillCodonTableGrid();
// Installs the view through which printing, saving and the log read these windows.
void InstallOutputWindowsOfForms();

}  // namespace velmo
