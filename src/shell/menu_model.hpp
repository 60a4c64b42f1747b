#pragma once
// The main window's menus and toolbar as data: every item with its caption, shortcut and its
// enabled, visible and checked states, and the twelve toolbar buttons with their normal or
// greyed picture. The commands and the enabling rules change this model; the Qt main window draws
// it and follows every change through the listener.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace velmo {

struct MenuItemState {
  std::string name;     // "leer", "mnuFicheros(1)", "export(0)", ...
  std::string caption;  // "-" for a separator
  std::string shortcut; // "Ctrl+O", "F2" or empty
  std::string parent;   // name of the menu that holds it; empty for a menu of the bar
  bool enabled = true;
  bool visible = true;
  bool checked = false;
  [[nodiscard]] bool Separator() const { return caption == "-"; }
};

struct ToolbarButtonState {
  int index = 0;          // index in the button array (0 to 11)
  int left = 0;           // position in twips
  std::string tooltip;
  std::string mirrored;   // the menu item whose command the button runs
  bool greyed = false;    // greyed picture when true
};

class MenuModel {
 public:
  MenuModel();
  // Back to the states of a window that has just opened.
  void Reset();

  [[nodiscard]] const std::vector<MenuItemState>& Items() const { return items_; }
  [[nodiscard]] const std::vector<ToolbarButtonState>& Buttons() const { return buttons_; }
  // The item of that name; raises error 9 for a name that is not in the tree.
  [[nodiscard]] const MenuItemState& Item(std::string_view name) const;
  [[nodiscard]] bool Has(std::string_view name) const;
  [[nodiscard]] bool Enabled(std::string_view name) const { return Item(name).enabled; }
  [[nodiscard]] bool Visible(std::string_view name) const { return Item(name).visible; }
  [[nodiscard]] std::string Caption(std::string_view name) const { return Item(name).caption; }

  void SetEnabled(std::string_view name, bool on);
  void SetVisible(std::string_view name, bool on);
  void SetChecked(std::string_view name, bool on);
  void SetCaption(std::string_view name, const std::string& caption);

  // Texts of the main window outside the menus: "Caption" (the window caption), "Panel3D4" (the
  // active file), "Panel3D7" (the number of open files), "Panel3D3" (the clock).
  [[nodiscard]] std::string Panel(std::string_view name) const;
  void SetPanel(std::string_view name, const std::string& text);

  // Toolbar buttons by array index.
  [[nodiscard]] const ToolbarButtonState& Button(int index) const;
  void SetButtonGreyed(int index, bool greyed);
  void SetButtonTooltip(int index, const std::string& tooltip);

  // Called with the item name (or "SSCommand1(i)" for a button) after every change.
  void SetListener(std::function<void(const std::string&)> listener) { listener_ = std::move(listener); }

 private:
  MenuItemState& Find(std::string_view name);
  void Notify(const std::string& name);
  std::vector<MenuItemState> items_;
  std::vector<ToolbarButtonState> buttons_;
  std::vector<std::pair<std::string, std::string>> panels_;
  std::function<void(const std::string&)> listener_;
  bool changed_ = true;  // a change since the last Reset (every change notifies)
};

// The main window's menus (one per program).
[[nodiscard]] MenuModel& MainMenu();

}  // namespace velmo
