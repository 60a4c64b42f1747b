/*
 * Wraps Qt actions and menus in items that can be found by name. Each item enters itself in one
 * shared index when constructed and leaves it when destroyed; a menu owns its child items, while
 * the actions and menus belong to Qt. A choice by the user, the opening of a menu and a scripted
 * click all end in Dispatch of the item's Click. The scripted paths first check the item's own
 * visible and enabled states, since no Qt menu is there to refuse the click.
 */
#include "platform/ui/menu.hpp"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <map>
#include <stdexcept>

#include "platform/ui/dialogs.hpp"
#include "platform/ui/events.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {
// The pointers do not own the items. When two items share a full name, the later one holds the
// entry.
std::map<std::string, MenuItem*>& ItemsByName() {
  static std::map<std::string, MenuItem*> index;
  return index;
}
}  // namespace

MenuItem::MenuItem(std::string name, int index, MenuItem* parent, QAction* action, QMenu* menu)
    : name_(std::move(name)), index_(index), parent_(parent), action_(action), menu_(menu) {
  ItemsByName()[FullName()] = this;
  QObject::connect(action_, &QAction::triggered, action_, [this] {
    // Qt turns a checkable action's mark over as it is chosen: the program sets it.
    ShowCheckMark(*action_, checked_);
    // A menu's Click comes from aboutToShow below, so its action must not dispatch it as well.
    if (!menu_) Dispatch(Click);
  });
  if (menu_)
    QObject::connect(menu_, &QMenu::aboutToShow, menu_, [this] { Dispatch(Click); });
}

MenuItem::~MenuItem() {
  items_.clear();
  // The action may outlive the item until its window is deleted.
  QObject::disconnect(action_, nullptr, nullptr, nullptr);
  // This handler captures the item too. The call drops every connection to the menu's aboutToShow,
  // including those made elsewhere.
  if (menu_) QObject::disconnect(menu_, &QMenu::aboutToShow, nullptr, nullptr);
  // The entry is erased only if it still points here, as a later item of the same name may have
  // replaced it.
  auto it = ItemsByName().find(FullName());
  if (it != ItemsByName().end() && it->second == this) ItemsByName().erase(it);
}

// A negative index means no array: index -1 gives "leer", index 0 gives "leer(0)".
std::string MenuItem::FullName() const {
  return index_ < 0 ? name_ : name_ + "(" + std::to_string(index_) + ")";
}

// The reference stays valid as the list grows, because the vector moves the pointers and not the
// items.
MenuItem& MenuItem::Insert(std::unique_ptr<MenuItem> item) {
  items_.push_back(std::move(item));
  return *items_.back();
}

// Call it on a menu only: items made here get no `menu_` of their own. A separator is a named item
// too, so it can be found and hidden.
MenuItem& MenuItem::Add(const std::string& name, const std::string& caption, const std::string& shortcut, int index) {
  QAction* a = caption == "-" ? menu_->addSeparator() : menu_->addAction(ToQt(caption));
  auto item = std::make_unique<MenuItem>(name, index, this, a, nullptr);
  if (!shortcut.empty()) item->SetShortcut(shortcut);
  return Insert(std::move(item));
}

MenuItem& MenuItem::AddSubmenu(const std::string& name, const std::string& caption, int index) {
  QMenu* m = menu_->addMenu(ToQt(caption));
  // The submenu's action is its entry in this menu, so hiding, disabling or renaming the item
  // changes that entry.
  return Insert(std::make_unique<MenuItem>(name, index, this, m->menuAction(), m));
}

void MenuItem::SetCaption(const std::string& caption) {
  if (caption == "-") {
    action_->setSeparator(true);
  } else {
    action_->setSeparator(false);
    action_->setText(ToQt(caption));
  }
}
std::string MenuItem::Caption() const { return action_->isSeparator() ? "-" : FromQt(action_->text()); }
void MenuItem::SetShortcut(const std::string& shortcut) {
  action_->setShortcut(QKeySequence(QString::fromStdString(shortcut)));
  // The shortcut works whichever of the program's windows is active, not just the one holding the
  // menu.
  action_->setShortcutContext(Qt::ApplicationShortcut);
}
// Qt reports a hidden action as disabled; the item keeps its own enabled state while hidden.
void MenuItem::SetEnabled(bool on) {
  enabled_ = on;
  action_->setEnabled(on);
}
bool MenuItem::Enabled() const { return enabled_; }
void MenuItem::SetVisible(bool on) {
  visible_ = on;
  action_->setVisible(on);
}
void MenuItem::SetChecked(bool on) {
  checked_ = on;
  ShowCheckMark(*action_, on);
}
bool MenuItem::Checked() const { return action_->isChecked(); }

// The chain runs from the top-level menu down to this item, so the reason returned is that of the
// outermost obstacle. All states are checked before any Click runs, so a refused click has no
// effect.
std::string MenuItem::UserClick() {
  std::vector<MenuItem*> chain;
  for (MenuItem* m = this; m; m = m->parent_) chain.insert(chain.begin(), m);
  for (MenuItem* m : chain) {
    if (!m->Visible()) return "menu item " + m->FullName() + " is hidden";
    if (!m->Enabled()) return "menu item " + m->FullName() + " is disabled";
    if (m->action_->isSeparator()) return "menu item " + m->FullName() + " is a separator";
  }
  // Opening each menu on the way fires its Click, as it does for a user.
  for (MenuItem* m : chain)
    if (m->menu_ && m != this) Dispatch(m->Click);
  // An item that is itself a menu was skipped in the loop, so its Click fires once, here.
  Dispatch(Click);
  return {};
}

// The walk stops short of `root`, so its states are not checked and its Click is not fired. If
// `root` is not above this item, the walk ends at a top-level menu whose parent is null, and the
// click is refused; so is a click on `root` itself, which leaves the chain empty.
std::string MenuItem::UserClickBelow(const MenuItem& root) {
  std::vector<MenuItem*> chain;
  for (MenuItem* m = this; m && m != &root; m = m->parent_) chain.insert(chain.begin(), m);
  if (chain.empty() || chain.front()->parent_ != &root) return "menu item " + FullName() + " is not in " + root.FullName();
  for (MenuItem* m : chain) {
    if (!m->Visible()) return "menu item " + m->FullName() + " is hidden";
    if (!m->Enabled()) return "menu item " + m->FullName() + " is disabled";
    if (m->action_->isSeparator()) return "menu item " + m->FullName() + " is a separator";
  }
  for (MenuItem* m : chain)
    if (m->menu_ && m != this) Dispatch(m->Click);
  Dispatch(Click);
  return {};
}

// Qt signals a change of the mark only for a checkable action, so it becomes checkable before the
// mark goes on and stays so until the mark is off.
void ShowCheckMark(QAction& action, bool on) {
  if (on) action.setCheckable(true);
  action.setChecked(on);
  if (!on) action.setCheckable(false);
}

void PopupMenu(MenuItem& menu, QWidget* over, int x_twips, int y_twips) {
  // With answers installed no menu is shown: the answer is an item's full name, and an unknown or
  // unavailable item is reported back through PopupRefused.
  if (DialogAnswers* answers = InstalledDialogAnswers()) {
    const std::optional<std::string> chosen = answers->Popup(menu.FullName(), x_twips, y_twips);
    if (!chosen) return;
    MenuItem* item = FindMenuItem(*chosen);
    const std::string error = item ? item->UserClickBelow(menu) : "unknown menu item " + *chosen;
    if (!error.empty()) answers->PopupRefused(error);
    return;
  }
  if (!menu.Menu()) return;
  const QPoint at(static_cast<int>(x_twips / kTwipsPerPixel), static_cast<int>(y_twips / kTwipsPerPixel));
  // exec waits until the menu closes; the chosen item's Click comes through the connection made in
  // its constructor. Without a widget the point counts as a screen position.
  menu.Menu()->exec(over ? over->mapToGlobal(at) : at);
}

MenuItem* FindMenuItem(const std::string& full_name) {
  auto it = ItemsByName().find(full_name);
  return it == ItemsByName().end() ? nullptr : it->second;
}

MenuItem& MenuNamed(const std::string& full_name) {
  MenuItem* m = FindMenuItem(full_name);
  if (!m) throw std::out_of_range("no menu item " + full_name);
  return *m;
}

// Destroying the items touches their actions, so this must happen while the Qt menu bar still
// exists.
MenuBar::~MenuBar() { menus_.clear(); }

MenuItem& MenuBar::AddMenu(const std::string& name, const std::string& caption) {
  QMenu* m = bar_->addMenu(ToQt(caption));
  // The null parent marks a top-level menu and ends the walks up the chain.
  menus_.push_back(std::make_unique<MenuItem>(name, -1, nullptr, m->menuAction(), m));
  return *menus_.back();
}

}  // namespace velmo::ui
