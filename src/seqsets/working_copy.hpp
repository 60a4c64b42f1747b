#pragma once
// The editable working copy of the sequence sets behind the two set dialogs (Define Sequence Sets
// and Include / Exclude Populations), with the list operations both dialogs share. A dialog copies
// the sets it was given in (initValues), edits only this copy, and writes it out into new sets on
// acceptance (setValues). Records are never removed or reordered; new sets are appended.
//
// Lists are seen through ItemList: each item has a text, an integer tag and a selection state. In
// sequence lists the tag is the sequence number; in set lists and in the set combo it is the set's
// index in the working copy (the combo's first item "New Sequence Set" has tag 0). A list that
// sorts keeps its items ordered by text without regard to case, ties by tag.
#include <cstdint>
#include <string>
#include <vector>

#include "platform/array.hpp"

namespace velmo {

class PoblacionSecuencias;

struct ListItem {
  std::string text;
  long tag = 0;
  bool selected = false;
  bool operator==(const ListItem&) const = default;
};

class ItemList {
 public:
  virtual ~ItemList() = default;
  // The items in list order, with their selection.
  [[nodiscard]] virtual std::vector<ListItem> Items() const = 0;
  // Replaces every item at once (a list that sorts is given its items in order already).
  virtual void SetItems(const std::vector<ListItem>& items) = 0;
  [[nodiscard]] virtual bool Sorted() const { return false; }
  // The selected entry of a combo (-1 none).
  [[nodiscard]] virtual int ListIndex() const { return -1; }
  virtual void SelectAll(bool on);
  [[nodiscard]] virtual int Count() const { return static_cast<int>(Items().size()); }

  void Clear() { SetItems({}); }
};

// A list held in memory (tests, and anything that needs a list without a window).
class MemoryItemList final : public ItemList {
 public:
  explicit MemoryItemList(bool sorted = false) : sorted_(sorted) {}
  std::vector<ListItem> Items() const override { return items_; }
  void SetItems(const std::vector<ListItem>& items) override { items_ = items; }
  bool Sorted() const override { return sorted_; }
  int ListIndex() const override { return index_; }
  int Count() const override { return static_cast<int>(items_.size()); }
  void SetListIndex(int i) { index_ = i; }
  void Select(int i, bool on = true) { items_.at(static_cast<std::size_t>(i)).selected = on; }
  [[nodiscard]] std::vector<std::string> Texts() const;
  [[nodiscard]] std::vector<long> Tags() const;

 private:
  std::vector<ListItem> items_;
  bool sorted_;
  int index_ = -1;
};

// Orders items as a sorting list shows them: by text regardless of ASCII case, ties by tag.
void SortItems(std::vector<ListItem>& items);

struct SequenceSetWorkRecord {
  Array1<std::int32_t> Members;  // 1 to Max
  std::int16_t Active = 0;
  std::string Name;
  std::int32_t Max = 0;
};

// The enabled states a set dialog's buttons take from its list counts.
struct DefineSetButtons {
  bool add = false;      // "Add new Sequence Set": the Included List has items and no set is chosen
  bool modify = false;   // the modify button: a set is chosen
  bool select2 = false;  // "Select All" / "Unselect All" under the Included List
  bool select1 = false;  // the same under the List of All Sequences
};
struct ActivePopButtons {
  bool select2 = false;  // under Included Populations
  bool select1 = false;  // under Excluded Populations
};

class forms_class {
 public:
  // Copies sets 1 to the last of `P`, discarding what the copy held.
  void initValues(const Array1<PoblacionSecuencias>& P);
  // Writes the copy into `P` as new sets 1 to n (element 0 kept); returns how many are active.
  std::int32_t setValues(Array1<PoblacionSecuencias>& P) const;
  // Fills `l` with the members of set `index` (text: the member's display name in `n`; tag: the
  // member), or with every display name 1 to the last of `n` when index is 0 or less. Members
  // without a display name are left out.
  void copyToList(const std::vector<std::string>& n, std::int32_t index, ItemList& l) const;
  // Inactive sets to l1, active ones to l2 (text: name, tag: index).
  void copyToListPob(ItemList& l1, ItemList& l2) const;
  // The members of set `index` become the tags of `l`, ascending.
  void copyFromList(std::int32_t index, const ItemList& l);
  // The sets named by the tags of `l` get the active flag `flag`.
  void flagFromList(const ItemList& l, std::int16_t flag);
  // "New Sequence Set" (tag 0), then every set's name (tag: index).
  void copyToComboBox(ItemList& c) const;
  // Appends an active set named `nombre` with the tags of `l` as members, ascending.
  void newPoblation(const std::string& nombre, const ItemList& l);
  // The index of the combo's selected set (0 for "New Sequence Set" or no selection).
  [[nodiscard]] std::int16_t Lookup_Poblation(const ItemList& c) const;
  // True when some set is named exactly `name` (case and blanks count).
  [[nodiscard]] bool dlgLookup_Poblation(const std::string& name) const;
  // Moves the selected items of `a` to `b`; an item whose tag `b` already holds leaves `a` without
  // being added again. Status "Please wait processing data ... " and the gauge meanwhile.
  void MoveSequences(ItemList& a, ItemList& b) const;
  [[nodiscard]] static DefineSetButtons TestObjects(int list1_count, int list2_count, double n);
  [[nodiscard]] static ActivePopButtons TestObjects2(int list1_count, int list2_count);
  static void SelectList(ItemList& l, bool value) { l.SelectAll(value); }

  [[nodiscard]] std::int32_t Count() const { return static_cast<std::int32_t>(WorkRecords.Upper()); }
  [[nodiscard]] const SequenceSetWorkRecord& Record(std::int32_t i) const { return WorkRecords(i); }

 private:
  Array1<SequenceSetWorkRecord> WorkRecords{0};
};

// Members sorted ascending (values 1 to k of `values`).
void SortSetMembersAscending(std::int32_t k, Array1<std::int32_t>& values);

// The name rule of new sets: refused when, in lower case, it is one of the NEXUS words "charset",
// "standard", "vector", "stateset", "changeset", "taxset", "treeset", "charpartition", "tokens",
// "taxpartition", "treepartition", "begin", "end", or when it is not empty and does not start with
// a letter. An empty text passes here.
[[nodiscard]] bool IsValidSequenceSetName(const std::string& text);
// A name that can stand unquoted in a NEXUS file: a letter, then letters, digits and "_".
[[nodiscard]] bool IsPlainSetName(const std::string& text);
// The key filter of the name box: Backspace and Enter pass, a blank becomes "_", "[", "\", "]",
// "^" and "`" are refused, any other key passes only between "A" and "z" or "0" and "9". Returns
// the key to type (0: refused).
[[nodiscard]] int FilterSetNameKey(int key);

}  // namespace velmo
