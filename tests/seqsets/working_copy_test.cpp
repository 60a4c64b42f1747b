/*
 * Follows sequence sets through the editable copy behind the set dialogs. initValues loads the
 * sets, the copy fills lists whose items carry sequence or set numbers as tags, MoveSequences
 * shifts selected items between lists, and the lists are written back into the copy before
 * setValues delivers the result. The tags, not the texts, identify an item along this path.
 * Separate tests cover the rules for set names and which buttons the list counts enable.
 */
#include "seqsets/working_copy.hpp"

#include <gtest/gtest.h>

#include "seqsets_fixture.hpp"

namespace velmo {
namespace {

using test::MakeSet;

class WorkingCopyTest : public test::SeqsetsTest {};

// Shifts from the vector's 0-based positions to the array's 1-based ones, so sets[0] becomes set
// 1.
Array1<PoblacionSecuencias> ListOf(std::vector<PoblacionSecuencias> sets) {
  Array1<PoblacionSecuencias> list(static_cast<long>(sets.size()));
  for (std::size_t i = 0; i < sets.size(); ++i) list(static_cast<long>(i + 1)) = sets[i];
  return list;
}

std::vector<std::int32_t> MembersOf(const PoblacionSecuencias& s) {
  std::vector<std::int32_t> m;
  for (std::int32_t i = 1; i <= s.max(); ++i) m.push_back(s.secuencia(i));
  return m;
}

// Tag 12 gets the text "n12", and nothing starts out selected.
MemoryItemList ItemsTagged(std::vector<long> tags, bool sorted = false) {
  MemoryItemList l(sorted);
  std::vector<ListItem> items;
  for (long t : tags) items.push_back({'n' + std::to_string(t), t, false});
  l.SetItems(items);
  return l;
}

TEST_F(WorkingCopyTest, MembersSurviveTheCopyInOrderAndRebuildAscending) {
  forms_class copy;
  copy.initValues(ListOf({MakeSet("a", {5, 2, 9}, 1), MakeSet("empty", {}, 0)}));
  Array1<PoblacionSecuencias> out;
  // The return value counts the active sets, not all of them: 1 of 2 here, and 2 of 3 once "b" has
  // been added.
  EXPECT_EQ(copy.setValues(out), 1);
  ASSERT_EQ(out.Upper(), 2);
  EXPECT_EQ(MembersOf(out(1)), (std::vector<std::int32_t>{5, 2, 9}));
  EXPECT_EQ(out(1).nombre(), "a");
  EXPECT_EQ(out(2).max(), 0);
  EXPECT_EQ(out(2).active(), 0);

  // Rebuilding from a list puts the members in ascending order, {5, 2, 9} becoming {2, 5, 9}, but
  // keeps the set's name and active flag. Before this the copy returned them in their given order.
  copy.copyFromList(1, ItemsTagged({5, 2, 9}));
  copy.copyFromList(2, ItemsTagged({}));
  // A new set goes to the end of the list and starts active.
  copy.newPoblation("b", ItemsTagged({12, 3, 7}));
  EXPECT_EQ(copy.setValues(out), 2);
  EXPECT_EQ(MembersOf(out(1)), (std::vector<std::int32_t>{2, 5, 9}));
  EXPECT_EQ(out(1).nombre(), "a");
  EXPECT_EQ(out(1).active(), 1);
  EXPECT_EQ(out(2).max(), 0);
  EXPECT_EQ(out(3).nombre(), "b");
  EXPECT_EQ(out(3).active(), 1);
  EXPECT_EQ(MembersOf(out(3)), (std::vector<std::int32_t>{3, 7, 12}));

  // No sets at all.
  forms_class none;
  none.initValues(Array1<PoblacionSecuencias>(0));
  MemoryItemList combo, l1, l2;
  none.copyToComboBox(combo);
  EXPECT_EQ(combo.Texts(), std::vector<std::string>{"New Sequence Set"});
  none.copyToListPob(l1, l2);
  EXPECT_EQ(l1.Count() + l2.Count(), 0);
  // The array still holds three sets from the earlier call, so this also shows that setValues
  // shrinks it to 0.
  EXPECT_EQ(none.setValues(out), 0);
  EXPECT_EQ(out.Upper(), 0);
}

TEST_F(WorkingCopyTest, ListsFromTheCopy) {
  forms_class copy;
  copy.initValues(ListOf({MakeSet("beta", {3, 1}, 1), MakeSet("Alpha", {2}, 0), MakeSet("alpha", {}, 1),
                          MakeSet("odd", {2, 0, 7}, 1)}));
  // Indexed by sequence number, with an empty entry at 0. Names stop at 3, so of the last set's
  // members {2, 0, 7} only 2 can be listed.
  const std::vector<std::string> names = {"", "one", "two", "three"};
  MemoryItemList l;
  copy.copyToList(names, 1, l);
  // The list follows the member order of the set, {3, 1}, and not the sequence order.
  EXPECT_EQ(l.Texts(), (std::vector<std::string>{"three", "one"}));
  EXPECT_EQ(l.Tags(), (std::vector<long>{3, 1}));
  copy.copyToList(names, 3, l);
  EXPECT_EQ(l.Count(), 0);
  copy.copyToList(names, 4, l);  // members without a sequence are not shown
  EXPECT_EQ(l.Tags(), std::vector<long>{2});
  // Set 0, which is also the tag of the "New Sequence Set" entry, lists every sequence.
  copy.copyToList(names, 0, l);
  EXPECT_EQ(l.Texts(), (std::vector<std::string>{"one", "two", "three"}));
  EXPECT_EQ(l.Tags(), (std::vector<long>{1, 2, 3}));

  MemoryItemList combo;
  copy.copyToComboBox(combo);
  EXPECT_EQ(combo.Texts(), (std::vector<std::string>{"New Sequence Set", "beta", "Alpha", "alpha", "odd"}));
  EXPECT_EQ(combo.Tags(), (std::vector<long>{0, 1, 2, 3, 4}));
  // List positions count from 0 and the new-set entry takes the first, so position 3 is "alpha",
  // whose tag is set number 3.
  combo.SetListIndex(3);
  EXPECT_EQ(copy.Lookup_Poblation(combo), 3);

  MemoryItemList excluded(true), included(true);
  copy.copyToListPob(excluded, included);
  EXPECT_EQ(excluded.Texts(), std::vector<std::string>{"Alpha"});
  // Sorted without regard to case, ties by tag.
  EXPECT_EQ(included.Texts(), (std::vector<std::string>{"alpha", "beta", "odd"}));

  // Name lookup is exact: case and a trailing space both matter, although the sorted lists ignore
  // case.
  EXPECT_TRUE(copy.dlgLookup_Poblation("Alpha"));
  EXPECT_FALSE(copy.dlgLookup_Poblation("ALPHA"));
  EXPECT_FALSE(copy.dlgLookup_Poblation("beta "));
}

TEST_F(WorkingCopyTest, MovingItems) {
  forms_class copy;
  MemoryItemList a = ItemsTagged({1, 2, 3, 4, 5}), b = ItemsTagged({4});
  copy.MoveSequences(a, b);  // nothing selected
  EXPECT_EQ(a.Tags(), (std::vector<long>{1, 2, 3, 4, 5}));
  EXPECT_EQ(b.Tags(), std::vector<long>{4});
  EXPECT_EQ(host_.StatusText(), "");
  EXPECT_EQ(GaugePercent(), 0);

  // Select takes 0-based positions, so 1, 3 and 4 pick the tags 2, 4 and 5.
  a.Select(1);
  a.Select(3);  // tag 4, which b already shows
  a.Select(4);
  host_.Clear();
  copy.MoveSequences(a, b);
  // All three selected items leave a, but tag 4 is not added to b a second time, so b gains only 2
  // and 5, after its own 4.
  EXPECT_EQ(a.Tags(), (std::vector<long>{1, 3}));
  EXPECT_EQ(b.Tags(), (std::vector<long>{4, 2, 5}));
  for (const ListItem& it : b.Items()) EXPECT_FALSE(it.selected);
  // Three items give 100 * i / 3 rounded down, which is 33, 66 and 100, with a 0 before the move
  // and another after it.
  EXPECT_EQ(host_.GaugeValues(), (std::vector<int>{0, 33, 66, 100, 0}));
  ASSERT_FALSE(host_.events.empty());
  EXPECT_EQ(host_.events.front().text, "Please wait processing data ... ");
  EXPECT_EQ(host_.StatusText(), "");

  // Two sets with one name are told apart by their tags; a sorted target keeps its order.
  MemoryItemList from(true), to(true);
  from.SetItems({{"p", 1, true}, {"q", 3, false}});
  to.SetItems({{"P", 2, false}, {"z", 4, false}});
  // "p" and "P" tie when case is ignored, so both stay in the target and tag 1 goes before tag 2.
  // The unselected "q" remains behind.
  copy.MoveSequences(from, to);
  EXPECT_EQ(to.Tags(), (std::vector<long>{1, 2, 4}));
  EXPECT_EQ(from.Tags(), std::vector<long>{3});
}

TEST_F(WorkingCopyTest, ActiveFlagsFromLists) {
  forms_class copy;
  copy.initValues(ListOf({MakeSet("a", {1}, 0), MakeSet("b", {2}, 1), MakeSet("c", {3}, 1)}));
  MemoryItemList excluded, included;
  copy.copyToListPob(excluded, included);
  // Position 0 of the included list is "b", since "a" starts inactive and sits in the other list.
  included.Select(0);
  copy.MoveSequences(included, excluded);
  // Both lists are written back so that each set takes the flag of the list it ended in: "b" moved
  // and gets 0, "c" stayed and keeps 1.
  copy.flagFromList(excluded, 0);
  copy.flagFromList(included, 1);
  Array1<PoblacionSecuencias> out;
  EXPECT_EQ(copy.setValues(out), 1);
  EXPECT_EQ(out(1).active(), 0);
  EXPECT_EQ(out(2).active(), 0);
  EXPECT_EQ(out(3).active(), 1);
}

TEST(SetNameTest, NameRulesAndKeyFilter) {
  struct Case {
    const char* name;
    // The two answers are independent. Validity refuses the listed keywords in any case and a
    // leading underscore or digit, yet accepts an empty name and punctuation; plainness refuses
    // those but accepts BEGIN.
    bool valid, plain;
  };
  for (const Case& c : std::vector<Case>{{"BEGIN", false, true},
                                         {"Charset", false, true},
                                         {"end", false, true},
                                         {"_x", false, false},
                                         {"1x", false, false},
                                         {"", true, false},
                                         {"pop1", true, true},
                                         {"Pop1", true, true},
                                         {"a_b", true, true},
                                         {"a b;c", true, false},
                                         {"x'y", true, false},
                                         {"p(1)", true, false}}) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsValidSequenceSetName(c.name), c.valid);
    EXPECT_EQ(IsPlainSetName(c.name), c.plain);
  }
  // The filter returns the key code to use, so a space turns into an underscore and 0 means the
  // key is dropped. Codes 8 and 13, backspace and enter, must pass or editing would stop working.
  EXPECT_EQ(FilterSetNameKey(' '), '_');
  for (int k : std::vector<int>{8, 13, 'a', 'Z', '0', '9', '_'}) EXPECT_EQ(FilterSetNameKey(k), k);
  // Several of these lie between 'Z' and 'a' in ASCII, so one range check from 'A' to 'z' would
  // wrongly let them through.
  for (int k : std::vector<int>{'[', '\\', ']', '^', '`', ';', '\'', '(', '-', '{'}) EXPECT_EQ(FilterSetNameKey(k), 0) << k;
}

TEST(SetButtonsTest, EnabledFromTheListCounts) {
  // In these cases select1 follows the first count, add and select2 the second, and modify the
  // third. With 5, 0, 2 that enables select1 and modify only.
  const DefineSetButtons fresh = forms_class::TestObjects(0, 0, 0);
  EXPECT_FALSE(fresh.add || fresh.modify || fresh.select1 || fresh.select2);
  const DefineSetButtons building = forms_class::TestObjects(5, 2, 0);
  EXPECT_TRUE(building.add && building.select1 && building.select2);
  EXPECT_FALSE(building.modify);
  const DefineSetButtons modifying = forms_class::TestObjects(5, 0, 2);
  EXPECT_TRUE(modifying.modify && modifying.select1);
  EXPECT_FALSE(modifying.add || modifying.select2);
  // Here each button follows its own list: the first count is 0, so select1 is off, and the second
  // is 3, so select2 is on.
  const ActivePopButtons pops = forms_class::TestObjects2(0, 3);
  EXPECT_TRUE(pops.select2);
  EXPECT_FALSE(pops.select1);
}

}  // namespace
}  // namespace velmo
