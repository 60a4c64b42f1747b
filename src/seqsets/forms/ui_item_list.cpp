#include "seqsets/forms/ui_item_list.hpp"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStringList>

#include "platform/ui/main_window.hpp"
#include "platform/ui/units.hpp"

namespace velmo {

std::vector<ListItem> UiItemList::Items() const {
  std::vector<ListItem> items = items_;
  if (auto* list = dynamic_cast<ui::ListBox*>(&control_)) {
    auto* w = static_cast<QListWidget*>(list->Widget());
    for (std::size_t i = 0; i < items.size(); ++i) {
      const QListWidgetItem* it = w->item(static_cast<int>(i));
      items[i].selected = it != nullptr && it->isSelected();
    }
  } else {
    for (std::size_t i = 0; i < items.size(); ++i) items[i].selected = static_cast<int>(i) == control_.ListIndex();
  }
  return items;
}

void UiItemList::SetItems(const std::vector<ListItem>& items) {
  items_ = items;
  control_.Clear();
  if (auto* list = dynamic_cast<ui::ListBox*>(&control_)) {
    auto* w = static_cast<QListWidget*>(list->Widget());
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const ListItem& it : items) texts.push_back(ui::ToQt(it.text));
    const QSignalBlocker quiet(w);
    w->setUpdatesEnabled(false);
    w->addItems(texts);
    for (std::size_t i = 0; i < items.size(); ++i)
      if (items[i].selected) w->item(static_cast<int>(i))->setSelected(true);
    w->setUpdatesEnabled(true);
  } else {
    for (const ListItem& it : items) control_.AddItem(it.text);
  }
  for (std::size_t i = 0; i < items.size(); ++i) control_.SetItemData(static_cast<int>(i), items[i].tag);
}

void UiItemList::SelectAll(bool on) {
  if (auto* list = dynamic_cast<ui::ListBox*>(&control_)) {
    auto* w = static_cast<QListWidget*>(list->Widget());
    if (on)
      w->selectAll();
    else
      w->clearSelection();
    return;
  }
  ItemList::SelectAll(on);
}

void UseExtendedSelection(ui::ListBox& list) {
  static_cast<QListWidget*>(list.Widget())->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void UseSetDialogFont(ui::Control& c) { c.SetFont("Sans Serif", 8, true); }

void CentreOnScreen(ui::Form& form) {
  QWidget* main = ui::MainWindowWidget();
  QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  QWidget* w = form.Window();
  w->move(std::max(0, area.x() + (area.width() - w->width()) / 2), std::max(0, area.y() + (area.height() - w->height()) / 2));
}

}  // namespace velmo
