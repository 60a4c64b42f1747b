#pragma once
// A list box or combo box of a form seen as an ItemList of the sets' working copy. The list keeps
// its items' texts and tags beside the widget (the widget shows them; the program's bytes are
// kept exactly); the selection is the widget's own, as the user made it.
#include <functional>
#include <vector>

#include "platform/ui/controls.hpp"
#include "seqsets/working_copy.hpp"

namespace velmo {

class UiItemList final : public ItemList {
 public:
  explicit UiItemList(ui::ListControl& control, bool sorted = false) : control_(control), sorted_(sorted) {}
  std::vector<ListItem> Items() const override;
  // Replaces the widget's items in one batch.
  void SetItems(const std::vector<ListItem>& items) override;
  bool Sorted() const override { return sorted_; }
  int ListIndex() const override { return control_.ListIndex(); }
  int Count() const override { return static_cast<int>(items_.size()); }
  void SelectAll(bool on) override;
  [[nodiscard]] const ListItem& At(int i) const { return items_.at(static_cast<std::size_t>(i)); }

 private:
  ui::ListControl& control_;
  bool sorted_;
  std::vector<ListItem> items_;
};

// The two lists of a set dialog side by side, each in its frame with its "Select All" and
// "Unselect All" under it, and ">>" and "<<" between them: the shared layout and handlers. `moved`
// runs after each move (the dialog refreshes its buttons).
void LayOutListPair(ui::Frame& frame1, ui::ListBox& list1, ui::OptionButton& all1, ui::OptionButton& none1,
                    ui::Frame& frame2, ui::ListBox& list2, ui::OptionButton& all2, ui::OptionButton& none2,
                    ui::CommandButton& include, ui::CommandButton& exclude);
// `copy` gives the dialog's working copy at the time of the click.
void WireListPair(std::function<forms_class&()> copy, ItemList& l1, ItemList& l2, ui::OptionButton& all1,
                  ui::OptionButton& none1, ui::OptionButton& all2, ui::OptionButton& none2,
                  ui::CommandButton& include, ui::CommandButton& exclude, std::function<void()> moved);

// Lets a list box select ranges with Shift and single items with Ctrl, as the set dialogs do.
void UseExtendedSelection(ui::ListBox& list);
// Bold default sans-serif at about 8 points, the set dialogs' font for buttons, frames and labels.
void UseSetDialogFont(ui::Control& c);
// Centres a form on the screen that shows the main window.
void CentreOnScreen(ui::Form& form);

}  // namespace velmo
