#pragma once
// The main window: a multiple-document window with the menu bar, the toolbar panel `botones`
// along the top, the area of the child windows, and the status bar panel `mensajes` along the
// bottom with the gauge `gauge1`, the status text `Panel3D2` and the clock panel `Panel3D3`.
// It is the form "zuvodadu". Its menus start empty: File `f1`, Data `MenuFormatData`, Display
// `f55`, Analysis `f3`, Overview `MenuOverview`, Generate `MenuGenerate`, Tools `MenuTools`,
// Window `ww` (which lists the open child windows after its own items) and Help `f5`.
// The subsystems add their items by name (MenuNamed("f1").Add("leer", ...)) from functions
// registered with AddMainWindowSetup, which run when the window is built.
#include <QMdiArea>
#include <functional>
#include <memory>

#include "platform/ui/controls.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/menu.hpp"

namespace velmo::ui {

inline constexpr const char* kMainWindowName = "zuvodadu";

class MainWindow : public Form {
 public:
  static constexpr const char* kName = kMainWindowName;
  MainWindow();
  ~MainWindow() override;

  [[nodiscard]] MenuBar& Menus() { return *menus_; }
  [[nodiscard]] QMdiArea* MdiArea() const { return mdi_; }
  // Toolbar buttons: a control array of picture buttons in `botones`, 315 by 315 twips.
  CommandButton& AddToolButton(int index, int left_twips, const std::string& tooltip, const QPixmap& picture);
  void QueryUnload(bool& cancel, UnloadMode mode) override;
  void UnloadEvent(bool& cancel) override;

  Panel botones{*this, "botones"};
  Panel mensajes{*this, "mensajes"};
  Panel gauge1{mensajes, "gauge1"};
  Panel Panel3D2{mensajes, "Panel3D2"};
  Panel Panel3D3{mensajes, "Panel3D3"};
  ControlArray<CommandButton> SSCommand1{botones, "SSCommand1"};
  // Asked when the user closes the window; returns true when the program may end.
  std::function<bool()> on_close;
  // Runs as a child window comes into view, however it is shown, before it is drawn.
  std::function<void()> on_child_shown;

 private:
  QMdiArea* mdi_;
  std::unique_ptr<MenuBar> menus_;
};

// Functions that add menu items and controls to the main window when it is built.
void AddMainWindowSetup(std::function<void(MainWindow&)> setup);

// The main window's widget and its child-window area (nullptr before it is built).
[[nodiscard]] QWidget* MainWindowWidget();
[[nodiscard]] QMdiArea* MainMdiArea();
[[nodiscard]] MainWindow* TheMainWindow();
// Rewrites the window list of the Window menu.
void NotifyWindowListChanged();

}  // namespace velmo::ui
