#pragma once
// Menu items of the main window, by name. A top-level menu or a submenu holds items; an item
// has a caption ("&" marks the access key, "-" makes a separator), a shortcut ("Ctrl+O", "F2"),
// enabled, visible and checked states and a Click handler. Items of a menu control array share
// a name and keep their indices ("mnuFicheros(1)"). A menu's own Click fires when it opens.
#include <functional>
#include <memory>
#include <string>
#include <vector>

class QAction;
class QMenu;
class QMenuBar;
class QWidget;

namespace velmo::ui {

class MenuItem {
 public:
  MenuItem(std::string name, int index, MenuItem* parent, QAction* action, QMenu* menu);
  ~MenuItem();
  MenuItem(const MenuItem&) = delete;
  MenuItem& operator=(const MenuItem&) = delete;

  [[nodiscard]] const std::string& Name() const { return name_; }
  [[nodiscard]] int Index() const { return index_; }
  [[nodiscard]] std::string FullName() const;

  // Adds an item (a separator when the caption is "-"), or a submenu, at the end of this menu.
  MenuItem& Add(const std::string& name, const std::string& caption, const std::string& shortcut = "",
                int index = -1);
  MenuItem& AddSubmenu(const std::string& name, const std::string& caption, int index = -1);
  [[nodiscard]] const std::vector<std::unique_ptr<MenuItem>>& Items() const { return items_; }

  void SetCaption(const std::string& caption);
  [[nodiscard]] std::string Caption() const;
  void SetShortcut(const std::string& shortcut);
  void SetEnabled(bool on);
  [[nodiscard]] bool Enabled() const;
  void SetVisible(bool on);
  [[nodiscard]] bool Visible() const { return visible_; }
  // The check mark shows only while the item is checked (ShowCheckMark); choosing the item leaves
  // it as the program set it.
  void SetChecked(bool on);
  [[nodiscard]] bool Checked() const;
  std::function<void()> Click;

  // Chooses the item as a user would: it and every menu above it must be visible and enabled.
  // Returns an empty text on success, else the reason.
  std::string UserClick();
  // The same for an item of a pop-up menu: only the menus below `root` (the pop-up itself, which
  // may be hidden in the menu bar) must be visible and enabled.
  std::string UserClickBelow(const MenuItem& root);
  [[nodiscard]] QMenu* Menu() const { return menu_; }
  [[nodiscard]] QAction* Action() const { return action_; }

 private:
  MenuItem& Insert(std::unique_ptr<MenuItem> item);
  std::string name_;
  int index_;
  MenuItem* parent_;
  QAction* action_;
  QMenu* menu_;
  bool visible_ = true;
  bool enabled_ = true;
  bool checked_ = false;
  std::vector<std::unique_ptr<MenuItem>> items_;
};

// A menu action checkable only while it is checked: it draws its check mark while `on`, and
// nothing otherwise (a checkable action draws an empty box in front of its caption).
void ShowCheckMark(QAction& action, bool on);

// Shows the menu as a pop-up at (x, y) twips of the widget and runs the chosen item's Click;
// nothing when it is dismissed. The script driver answers it from its queue instead.
void PopupMenu(MenuItem& menu, QWidget* over, int x_twips, int y_twips);

// The menu bar's menus and items by name ("leer", "mnuFicheros(1)"); nullptr when none.
[[nodiscard]] MenuItem* FindMenuItem(const std::string& full_name);
// Throws std::out_of_range naming the item when there is none.
MenuItem& MenuNamed(const std::string& full_name);

// The menu bar itself (owned by the main window).
class MenuBar {
 public:
  explicit MenuBar(QMenuBar* bar) : bar_(bar) {}
  ~MenuBar();
  MenuItem& AddMenu(const std::string& name, const std::string& caption);
  [[nodiscard]] const std::vector<std::unique_ptr<MenuItem>>& Menus() const { return menus_; }
  [[nodiscard]] QMenuBar* Bar() const { return bar_; }

 private:
  QMenuBar* bar_;
  std::vector<std::unique_ptr<MenuItem>> menus_;
};

}  // namespace velmo::ui
