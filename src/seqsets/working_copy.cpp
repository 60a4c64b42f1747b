/*
 * Keeps an editable copy of the sequence sets and carries names and members between that copy and
 * item lists. Data enters through initValues, goes out to lists by the copyTo methods, comes back
 * by copyFromList, flagFromList and newPoblation, and reaches the caller's sets only through
 * setValues. An item's tag is its link back to a sequence or set, so texts may be reordered but
 * tags must stay intact. Sets and members count from 1, the vectors of list items from 0.
 */
#include "seqsets/working_copy.hpp"

#include <algorithm>
#include <array>
#include <unordered_set>

#include "data/sequence_sets.hpp"
#include "platform/host.hpp"
#include "platform/keys.hpp"
#include "platform/strings.hpp"

namespace velmo {

// Works on a copy and hands it back through SetItems, because Items returns the items by value and
// changing them alone would leave the list as it was.
void ItemList::SelectAll(bool on) {
  std::vector<ListItem> items = Items();
  for (ListItem& it : items) it.selected = on;
  SetItems(items);
}

std::vector<std::string> MemoryItemList::Texts() const {
  std::vector<std::string> t;
  for (const ListItem& it : items_) t.push_back(it.text);
  return t;
}

std::vector<long> MemoryItemList::Tags() const {
  std::vector<long> t;
  for (const ListItem& it : items_) t.push_back(it.tag);
  return t;
}

// Sorts an index list against lower-case keys made once, then moves the items into place; they
// stay put during the sort because the comparison still reads their tags. For example b (tag 2), A
// (tag 5), a (tag 3) becomes a (3), A (5), b (2).
void SortItems(std::vector<ListItem>& items) {
  std::vector<std::pair<std::string, std::size_t>> keys;
  keys.reserve(items.size());
  for (std::size_t i = 0; i < items.size(); ++i) keys.emplace_back(LCase(items[i].text), i);
  std::vector<std::size_t> order(items.size());
  for (std::size_t i = 0; i < order.size(); ++i) order[i] = i;
  std::stable_sort(order.begin(), order.end(), [&](std::size_t x, std::size_t y) {
    if (keys[x].first != keys[y].first) return keys[x].first < keys[y].first;
    return items[x].tag < items[y].tag;
  });
  std::vector<ListItem> sorted;
  sorted.reserve(items.size());
  for (std::size_t i : order) sorted.push_back(std::move(items[i]));
  items = std::move(sorted);
}

void SortSetMembersAscending(std::int32_t k, Array1<std::int32_t>& values) {
  if (k <= 1) return;
  // Element 0 is not a member, so the range starts one past data() and ends after element k.
  std::sort(values.data() + 1, values.data() + 1 + k);
}

namespace {

void FillMembers(SequenceSetWorkRecord& r, const ItemList& l) {
  const std::vector<ListItem> items = l.Items();
  r.Max = static_cast<std::int32_t>(items.size());
  r.Members.ReDim(r.Max);
  for (std::int32_t i = 1; i <= r.Max; ++i) r.Members(i) = static_cast<std::int32_t>(items[static_cast<std::size_t>(i - 1)].tag);
  SortSetMembersAscending(r.Max, r.Members);
}

}  // namespace

void forms_class::initValues(const Array1<PoblacionSecuencias>& P) {
  const long m = P.Upper() < 0 ? 0 : P.Upper();
  WorkRecords.ReDim(m);
  for (long i = 1; i <= m; ++i) {
    const PoblacionSecuencias& s = P(i);
    SequenceSetWorkRecord& r = WorkRecords(i);
    r.Name = s.nombre();
    r.Active = s.active();
    r.Max = s.max();
    r.Members.ReDim(r.Max > 0 ? r.Max : 0);
    for (std::int32_t j = 1; j <= r.Max; ++j) r.Members(j) = s.secuencia(j);
  }
}

std::int32_t forms_class::setValues(Array1<PoblacionSecuencias>& P) const {
  const long n = WorkRecords.Upper();
  Array1<PoblacionSecuencias> out(n);
  std::int32_t active = 0;
  for (long i = 1; i <= n; ++i) {
    const SequenceSetWorkRecord& r = WorkRecords(i);
    PoblacionSecuencias& s = out(i);
    s.nombrePop(r.Name);
    s.activePop(r.Active);
    for (std::int32_t j = 1; j <= r.Max; ++j) s.secuenciaPop(j, r.Members(j));
    if (r.Active != 0) ++active;
  }
  P = std::move(out);  // all or nothing: the caller's list is replaced only once complete
  return active;
}

void forms_class::copyToList(const std::vector<std::string>& n, std::int32_t index, ItemList& l) const {
  std::vector<ListItem> items;
  // Slot 0 of n holds no sequence name, so 4 entries mean names 1 to 3; an empty vector gives -1,
  // which the reserve below has to clamp to 0.
  const auto names = static_cast<std::int32_t>(n.size()) - 1;
  if (index > 0) {
    const SequenceSetWorkRecord& r = WorkRecords(index);
    items.reserve(static_cast<std::size_t>(r.Max));
    for (std::int32_t j = 1; j <= r.Max; ++j) {
      const std::int32_t v = r.Members(j);
      if (v >= 1 && v <= names) items.push_back({n[static_cast<std::size_t>(v)], v, false});
    }
  } else {
    items.reserve(static_cast<std::size_t>(names < 0 ? 0 : names));
    for (std::int32_t i = 1; i <= names; ++i) items.push_back({n[static_cast<std::size_t>(i)], i, false});
  }
  if (l.Sorted()) SortItems(items);
  l.SetItems(items);
}

// The tag is the set's index, which lets flagFromList find the same sets again after the lists are
// sorted or items are moved.
void forms_class::copyToListPob(ItemList& l1, ItemList& l2) const {
  std::vector<ListItem> inactive, active;
  for (long i = 1; i <= WorkRecords.Upper(); ++i) {
    const SequenceSetWorkRecord& r = WorkRecords(i);
    (r.Active != 0 ? active : inactive).push_back({r.Name, i, false});
  }
  if (l1.Sorted()) SortItems(inactive);
  if (l2.Sorted()) SortItems(active);
  l1.SetItems(inactive);
  l2.SetItems(active);
}

void forms_class::copyFromList(std::int32_t index, const ItemList& l) { FillMembers(WorkRecords(index), l); }

// Sets not in the list keep their flag, so recording a full split takes one call for each list.
// Each tag must be an index from 1 to the last set.
void forms_class::flagFromList(const ItemList& l, std::int16_t flag) {
  for (const ListItem& it : l.Items()) WorkRecords(it.tag).Active = flag;
}

// Items are left unsorted so that the position equals the set index: set 3 sits at position 3,
// behind the entry for a new set. Lookup_Poblation depends on this.
void forms_class::copyToComboBox(ItemList& c) const {
  std::vector<ListItem> items{{"New Sequence Set", 0, false}};
  for (long i = 1; i <= WorkRecords.Upper(); ++i) items.push_back({WorkRecords(i).Name, i, false});
  c.SetItems(items);
}

void forms_class::newPoblation(const std::string& nombre, const ItemList& l) {
  const long n = WorkRecords.Upper() + 1;
  WorkRecords.ReDimPreserve(n);
  SequenceSetWorkRecord& r = WorkRecords(n);
  r.Name = nombre;
  r.Active = 1;
  FillMembers(r, l);
}

std::int16_t forms_class::Lookup_Poblation(const ItemList& c) const {
  const int i = c.ListIndex();
  return static_cast<std::int16_t>(i < 0 ? 0 : i);
}

bool forms_class::dlgLookup_Poblation(const std::string& name) const {
  for (long i = 1; i <= WorkRecords.Upper(); ++i)
    if (WorkRecords(i).Name == name) return true;
  return false;
}

// One pass over each list: the target's tags go into a hash set, the moved items are appended
// (or merged at their sorted place) in one batch, and the source keeps its other items in order.
void forms_class::MoveSequences(ItemList& a, ItemList& b) const {
  Host& h = host();
  h.SetStatusText("Please wait processing data ... ");
  SetGaugePercent(0);
  const std::vector<ListItem> source = a.Items();
  std::vector<ListItem> target = b.Items();
  std::int64_t selected = 0;
  for (const ListItem& it : source) selected += it.selected ? 1 : 0;
  std::unordered_set<long> held;
  held.reserve(target.size() + static_cast<std::size_t>(selected));
  for (const ListItem& it : target) held.insert(it.tag);
  std::vector<ListItem> kept;
  kept.reserve(source.size() - static_cast<std::size_t>(selected));
  std::int64_t moved = 0;
  int shown = 0;
  for (const ListItem& it : source) {
    if (!it.selected) {
      kept.push_back(it);
      continue;
    }
    ++moved;
    // insert reports false for a tag already held, whether in the target at the start or moved
    // earlier in this pass, so no tag is added twice; the item still leaves the source because it
    // was not put in kept.
    if (held.insert(it.tag).second) target.push_back({it.text, it.tag, false});
    // selected is at least 1 here because this item was counted, so the division is valid; 3
    // selected items give 33, 66 and 100.
    const int percent = static_cast<int>(100 * moved / selected);
    if (percent != shown) {
      SetGaugePercent(percent);
      shown = percent;
    }
  }
  if (b.Sorted()) SortItems(target);
  a.SetItems(kept);
  b.SetItems(target);
  SetGaugePercent(0);
  h.SetGaugeCaption("For Help, press F1");
  h.SetStatusText("");
}

// n is the chosen set, 0 for none, so add and modify are never both on: 3 included items with n 0
// turn on add, with n 2 modify.
DefineSetButtons forms_class::TestObjects(int list1_count, int list2_count, double n) {
  return {list2_count >= 1 && n == 0, n != 0, list2_count >= 1, list1_count >= 1};
}

ActivePopButtons forms_class::TestObjects2(int list1_count, int list2_count) {
  return {list2_count >= 1, list1_count >= 1};
}

bool IsValidSequenceSetName(const std::string& text) {
  static const std::array<const char*, 13> kWords = {"charset",      "standard",      "vector",        "stateset",
                                                     "changeset",    "taxset",        "treeset",       "charpartition",
                                                     "tokens",       "taxpartition",  "treepartition", "begin",
                                                     "end"};
  // Whole words are compared, so Begin is refused but begin1 passes.
  const std::string lower = LCase(text);
  for (const char* w : kWords)
    if (lower == w) return false;
  if (!lower.empty() && !(lower[0] >= 'a' && lower[0] <= 'z')) return false;
  return true;
}

bool IsPlainSetName(const std::string& text) {
  auto letter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
  if (text.empty() || !letter(text[0])) return false;
  return std::all_of(text.begin(), text.end(), [&](char c) { return letter(c) || (c >= '0' && c <= '9') || c == '_'; });
}

int FilterSetNameKey(int key) {
  if (key == kKeyBackspace || key == kKeyEnter) return key;
  if (key == ' ') return '_';
  // In ASCII the range A to z also holds six punctuation marks between Z and a; five are refused
  // here first, which leaves the underscore to pass the next test.
  if (key == '[' || key == '\\' || key == ']' || key == '^' || key == '`') return 0;
  if ((key >= 'A' && key <= 'z') || (key >= '0' && key <= '9')) return key;
  return 0;
}

}  // namespace velmo
