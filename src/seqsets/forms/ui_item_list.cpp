/*
 * Keeps a working-copy item list and a Qt-backed list control in step, and gives the set dialogs
 * their shared layout, click handlers, font and placement. Texts and tags are held in items_ and
 * written out to the control, while the selection is read back from the control whenever Items is
 * called. The link between the two is the row number, so row i of the widget has to stay item i of
 * items_.
 */
#include "seqsets/forms/ui_item_list.hpp"

#include <QGuiApplication>
#include <QListWidget>
#include <QScreen>
#include <QStringList>
#include <tuple>

#include "platform/ui/main_window.hpp"
#include "platform/ui/units.hpp"

namespace velmo {

// A list box can have many rows selected, so each row's own item is asked; a row the widget lacks
// counts as unselected. Otherwise the one selected row is ListIndex, and an index of -1 matches
// none.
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
    // The blocker keeps the widget from signalling while rows are added and selected, so its
    // handlers do not see a half-filled list; it ends with this block.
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

void LayOutListPair(ui::Frame& frame1, ui::ListBox& list1, ui::OptionButton& all1, ui::OptionButton& none1,
                    ui::Frame& frame2, ui::ListBox& list2, ui::OptionButton& all2, ui::OptionButton& none2,
                    ui::CommandButton& include, ui::CommandButton& exclude) {
  // Frame 1 covers 120 to 3720, the buttons 3900 to 4620, and frame 2 starts at 4800, which leaves
  // 180 on either side of the buttons; changing one width means moving the others.
  int left = 120;
  for (auto [frame, list, all, none] : {std::tuple{&frame1, &list1, &all1, &none1}, std::tuple{&frame2, &list2, &all2, &none2}}) {
    frame->Move(left, 120, 3600, 4320);
    list->Move(120, 300, 3360, 3420);
    all->Move(120, 3840, 1560, 300);
    none->Move(1800, 3840, 1680, 300);
    UseExtendedSelection(*list);
    for (ui::Control* c : std::initializer_list<ui::Control*>{frame, all, none}) UseSetDialogFont(*c);
    left = 4800;
  }
  include.Move(3900, 1560, 720, 420);
  exclude.Move(3900, 2220, 720, 420);
  UseSetDialogFont(include);
  UseSetDialogFont(exclude);
}

// The handlers keep references to both lists, so the lists must outlive them. The two move buttons
// make the same call with the lists swapped; the four selection buttons move nothing and so do not
// run `moved`.
void WireListPair(std::function<forms_class&()> copy, ItemList& l1, ItemList& l2, ui::OptionButton& all1,
                  ui::OptionButton& none1, ui::OptionButton& all2, ui::OptionButton& none2,
                  ui::CommandButton& include, ui::CommandButton& exclude, std::function<void()> moved) {
  include.Click = [copy, &l1, &l2, moved] {
    copy().MoveSequences(l1, l2);
    moved();
  };
  exclude.Click = [copy, &l1, &l2, moved] {
    copy().MoveSequences(l2, l1);
    moved();
  };
  all1.Click = [&l1] { forms_class::SelectList(l1, true); };
  none1.Click = [&l1] { forms_class::SelectList(l1, false); };
  all2.Click = [&l2] { forms_class::SelectList(l2, true); };
  none2.Click = [&l2] { forms_class::SelectList(l2, false); };
}

void UseExtendedSelection(ui::ListBox& list) {
  static_cast<QListWidget*>(list.Widget())->setSelectionMode(QAbstractItemView::ExtendedSelection);
}

void UseSetDialogFont(ui::Control& c) { c.SetFont("Sans Serif", 8, true); }

// The form's width and height are read here, so it needs its final size first: on a 1920-wide
// screen at x 0, an 800-wide form goes to 560.
void CentreOnScreen(ui::Form& form) {
  QWidget* main = ui::MainWindowWidget();
  QScreen* screen = main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
  const QRect area = screen->geometry();
  QWidget* w = form.Window();
  w->move(std::max(0, area.x() + (area.width() - w->width()) / 2), std::max(0, area.y() + (area.height() - w->height()) / 2));
}

}  // namespace velmo
