#pragma once
// The graph window Form8 and its colour dialog colores: the picture Pic1 with the labels laid
// over it, the "Graphs..." button that pops up the graph menu, and the hidden command label.
// What they show and do is the Qt-free GraphWindow's (graphs/graph_window.hpp).
#include <memory>

#include "graphs/graph_window.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/picture_box.hpp"

namespace velmo {

class GraphPictureSurface;

class Form8 final : public ui::Form {
 public:
  static constexpr const char* kName = "Form8";
  Form8();
  ~Form8() override;
  void Load() override;
  void Activate() override;
  void Deactivate() override;
  void UnloadEvent(bool& cancel) override;
  // Writes a command into the command label, which runs it.
  void Send(const std::string& command);
  // Pops up the graph menu, as the "Graphs..." button does.
  void PopUpGraphMenu();
  [[nodiscard]] bool LoadFailed() const { return load_failed_; }
  [[nodiscard]] graphs::GraphWindow& Graph() { return *window_; }
  // The picture as the drawers see it; how many replays it put back from the pictures it kept,
  // and the room those take.
  [[nodiscard]] graphs::GraphSurface& Surface();
  [[nodiscard]] int RestoredPictures() const;
  [[nodiscard]] std::size_t KeptPictureBytes() const;

  ui::CommandButton opciones{*this, "opciones", -1, "Graphs..."};
  ui::PictureBox Pic1{*this, "Pic1"};
  ui::ControlArray<ui::Label> Lh{Pic1, "Lh", {0, 1, 2, 3, 4, 5}};
  ui::ControlArray<ui::Label> Lv{Pic1, "Lv", {0, 1, 2, 3, 4, 5}};
  ui::ControlArray<ui::Label> Lab{Pic1, "Lab", {0, 8, 9, 10, 11}};
  ui::Label control{*this, "control"};

 private:
  ui::Label& LabelOf(graphs::LabelId id);
  void Mirror(graphs::LabelId id, const graphs::GraphLabel& l);
  std::unique_ptr<GraphPictureSurface> surface_;
  graphs::GraphLabels labels_;
  std::unique_ptr<graphs::GraphWindow> window_;
  bool load_failed_ = false;
};

class Colores final : public ui::Form {
 public:
  static constexpr const char* kName = "colores";
  Colores();
  void Load() override;
  void QueryUnload(bool& cancel, ui::UnloadMode mode) override;
  // The swatches of the ten roles.
  graphs::GraphPaletteColours Swatches() const { return swatches_; }
  void SetSwatches(const graphs::GraphPaletteColours& c);

  ui::Panel Panel1{*this, "Panel1"};
  ui::ControlArray<ui::Label> Label2{Panel1, "Label2"};
  ui::ControlArray<ui::Label> Label1{*this, "Label1", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
  ui::ControlArray<ui::Label> Label3{*this, "Label3", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9}};
  ui::Label Label4{*this, "Label4", -1, "<---"};
  ui::CommandButton Aceptar{*this, "Aceptar", -1, "OK"};
  ui::CommandButton Cancelar{*this, "Cancelar", -1, "Cancel"};

 private:
  void Pick(int colour);
  void Select(int row);
  graphs::GraphPaletteColours swatches_{};
  int selected_ = 0;
};

// Registers the graph window's openers and hooks.
void InstallGraphForms();

}  // namespace velmo
