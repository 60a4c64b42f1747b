// Define Sequence Sets and its name dialog, driven through the windows by scripts and, where a
// script cannot reach (a pasted name), through the layer's controls.
#include "seqsets/forms/define_sets_form.hpp"

#include "forms_fixture.hpp"
#include "platform/recording_host.hpp"

namespace velmo {
namespace {

using test::Members;

// Drives Define Sequence Sets on six sequences, s1 to s6, and checks which sets reach
// SequenceSets. Command1 moves chosen rows from List1 to the Included List, List2. From there
// Command3 asks for a new set's name in DialogGF, and Command4 updates the set chosen in Combo1.
// Both work on a copy that SSCommand1 writes back, while Command6 or closing the window drops it.
// Scripts count list rows from 0 but sequences from 1, so row 0 of the full List1 is sequence 1.
class DefineSetsTest : public test::SetFormsTest {
 protected:
  void SetUp() override {
    // Must come first, since it resets the program state that the alignment is then loaded into.
    SetFormsTest::SetUp();
    test::OpenAlignment({"ACGTACGTAC", "ACGTACGTAA", "ACGAACGTAC", "TCGTACGTAC", "ACGTTCGTAC", "ACGTACGGAC"});
  }
};

TEST_F(DefineSetsTest, BuildTwoSetsRefusingABadAndADuplicateName) {
  Run("menu TestDefineSets\n"
      "expect-enabled GeneFlowOpt1.Command3 0\n"
      "expect-enabled GeneFlowOpt1.Command4 0\n"
      "set GeneFlowOpt1.List1 0 | 1 | 2\n"
      "click GeneFlowOpt1.Command1\n"
      "expect-enabled GeneFlowOpt1.Command3 1\n" +
      test::kDefinePopAAndPopB +
      "save-list GeneFlowOpt1.List2 " + Path("list2.txt") + "\n"
      "save-list GeneFlowOpt1.Combo1 " + Path("combo.txt") + "\n"
      "click GeneFlowOpt1.SSCommand1\n");
  // A duplicate name still empties the Included List.
  EXPECT_EQ(ReadFile(Path("list2.txt")), "");
  // The refused second popA has left no entry of its own.
  EXPECT_EQ(ReadFile(Path("combo.txt")), "* New Sequence Set\n  popA\n  popB\n");
  ASSERT_EQ(SequenceSets.Upper(), 2);
  EXPECT_EQ(SequenceSets(1).nombre(), "popA");
  EXPECT_EQ(Members(1), (std::vector<std::int32_t>{1, 2, 3}));
  // The script picked rows 3, 4 and 5 for this set. They are sequences 4 to 6 only because List1
  // was full again once popA had been accepted.
  EXPECT_EQ(Members(2), (std::vector<std::int32_t>{4, 5, 6}));
  EXPECT_EQ(SequenceSets(1).active(), 1);
  EXPECT_EQ(SequenceSets(2).active(), 1);
  const std::string log = Log();
  // A logged box carries its title, icon, answer and text, so one search checks all four.
  EXPECT_NE(log.find("[Define Sequence Sets] critical OK: Invalid name, please enter another name"), std::string::npos) << log;
  EXPECT_FALSE(ui::IsLoaded<GeneFlowOpt1>());  // released with its wrapper
}

TEST_F(DefineSetsTest, NameRules) {
  struct Case {
    const char* typed;
    const char* message;  // nullptr: accepted
  };
  // Reserved words are refused whatever their case: BEGIN here, begin in the shared script. A
  // leading underscore or digit is refused too, and an empty name has its own message. Names that
  // differ only in case, pop1 and Pop1, count as two sets.
  const std::vector<Case> cases = {{"BEGIN", "Invalid name, please enter another name"},
                                   {"Charset", "Invalid name, please enter another name"},
                                   {"_x", "Invalid name, please enter another name"},
                                   {"1x", "Invalid name, please enter another name"},
                                   {"", "Invalid sequence set name"},
                                   {"pop1", nullptr},
                                   {"Pop1", nullptr},
                                   {"a b", nullptr}};
  std::string script = "menu TestDefineSets\n";
  for (const Case& c : cases) {
    script += "set GeneFlowOpt1.List1 0\nclick GeneFlowOpt1.Command1\nclick GeneFlowOpt1.Command3\n";
    script += std::string("set DialogGF.Text1 \"") + c.typed + "\"\n";
    if (c.message) {
      script += "answer OK\nclick DialogGF.OKButton\nexpect-message " + std::string(c.message) + "\n";
      // The box still being enabled shows that a refusal leaves the name dialog open, so the
      // script has to cancel it.
      script += "expect-enabled DialogGF.Text1 1\nclick DialogGF.CancelButton\n";
      // Cancelling keeps sequence 1 in the Included List. It is moved back so that row 0 of List1
      // is sequence 1 again for the next case.
      script += "set GeneFlowOpt1.List2 0\nclick GeneFlowOpt1.Command2\n";
    } else {
      script += "click DialogGF.OKButton\n";
    }
  }
  script += "click GeneFlowOpt1.SSCommand1\n";
  Run(script);
  ASSERT_EQ(SequenceSets.Upper(), 3);
  EXPECT_EQ(SequenceSets(1).nombre(), "pop1");
  EXPECT_EQ(SequenceSets(2).nombre(), "Pop1");
  EXPECT_EQ(SequenceSets(3).nombre(), "a_b");  // a typed blank becomes "_"
}

// A name pasted into the box passes no key filter; it is refused as a whole on OK. The name dialog
// is driven here through its controls, without its modal show.
TEST_F(DefineSetsTest, APastedNameWithBlanksOrPunctuationIsRefused) {
  // Records the message boxes, so that the test can check them without a script to answer them.
  RecordingHost boxes;
  // The collection that an accepted name would add its set to; it has to stay empty below.
  auto copy = std::make_shared<forms_class>();
  MemoryItemList included;
  included.SetItems({{"s1", 1, false}});
  DialogGF& d = ui::The<DialogGF>();
  ASSERT_EQ(d.tClass(copy, included), 0);
  for (const char* pasted : {"a b;c", "x'y", "p(1)", "ab]"}) {
    SCOPED_TRACE(pasted);
    // Drops the previous name's box, so the count of one below holds for each name alone.
    boxes.Clear();
    // SetText puts the text in as a paste would, past the key filter; UserSet further down goes
    // through it.
    d.Text1.SetText(pasted);
    EXPECT_EQ(d.OKButton.UserClick(), "");
    ASSERT_EQ(boxes.Messages().size(), 1u);
    EXPECT_EQ(boxes.Messages()[0].text, "Invalid name, please enter another name");
    EXPECT_EQ(boxes.Messages()[0].title, "Define Sequence Sets");
    EXPECT_EQ(boxes.Messages()[0].icon, MsgIcon::Critical);
    // A refused name is cleared from the box, not left for correction.
    EXPECT_EQ(d.Text1.Text(), "");
    EXPECT_EQ(copy->Count(), 0);
  }
  // Typed, a blank becomes "_".
  EXPECT_EQ(d.Text1.UserSet("a b"), "");
  EXPECT_EQ(d.Text1.Text(), "a_b");
  d.Unload();
}

TEST_F(DefineSetsTest, ModifyChooseAndCancel) {
  // Members out of order on purpose, to show where the order is kept and where it is sorted.
  test::AppendSet("popA", {5, 2});
  test::AppendSet("popB", {4, 6});
  Run("menu TestDefineSets\n"
      "set GeneFlowOpt1.Combo1 popA\n"
      "expect-enabled GeneFlowOpt1.Command3 0\n"
      "expect-enabled GeneFlowOpt1.Command4 1\n"
      "save-list GeneFlowOpt1.List2 " + Path("popA.txt") + "\n"
      // Back to a new set: the chosen set's members stay in the Included List.
      "set GeneFlowOpt1.Combo1 0\n"
      "expect-enabled GeneFlowOpt1.Command3 1\n"
      "save-list GeneFlowOpt1.List2 " + Path("kept.txt") + "\n"
      // Modify popB: members in ascending order whatever the list's order.
      "set GeneFlowOpt1.Combo1 popB\n"
      "set GeneFlowOpt1.List1 2 | 0\n"
      "click GeneFlowOpt1.Command1\n"
      "answer OK\n"
      "click GeneFlowOpt1.Command4\n"
      "expect-message popB has been modified succesfully\n"
      "click GeneFlowOpt1.SSCommand1\n");
  // Choosing a set lists its members in their stored order, 5 before 2.
  EXPECT_EQ(ReadFile(Path("popA.txt")), "  s5                  \n  s2                  \n");
  EXPECT_EQ(ReadFile(Path("kept.txt")), ReadFile(Path("popA.txt")));
  // Rows 2 and 0 of List1 are s3 and s1; added to 4 and 6 they are stored sorted.
  EXPECT_EQ(Members(2), (std::vector<std::int32_t>{1, 3, 4, 6}));
  EXPECT_NE(Log().find("[Define Populations] information OK: popB has been modified succesfully"), std::string::npos);

  // Cancel All Entries drops a modification that was already confirmed.
  Run("menu TestDefineSets\n"
      "set GeneFlowOpt1.Combo1 popA\n"
      "set GeneFlowOpt1.List2 0 | 1\n"
      "click GeneFlowOpt1.Command2\n"
      "answer OK\n"
      "click GeneFlowOpt1.Command4\n"
      "click GeneFlowOpt1.Command6\n");
  // The update had emptied popA in the copy only. The stored set keeps even its unsorted order, as
  // nothing was written back.
  EXPECT_EQ(Members(1), (std::vector<std::int32_t>{5, 2}));
  EXPECT_EQ(Members(2), (std::vector<std::int32_t>{1, 3, 4, 6}));

  // A window-manager close acts as Cancel All Entries.
  Run("menu TestDefineSets\nset GeneFlowOpt1.List1 0\nclick GeneFlowOpt1.Command1\nclick GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 popC\nclick DialogGF.OKButton\nclose GeneFlowOpt1\n");
  // The name popC had been accepted, but only into the copy that the close dropped.
  EXPECT_EQ(SequenceSets.Upper(), 2);
}

TEST_F(DefineSetsTest, ExcludedSequencesAreMarked) {
  // Only the flags change here, after popA's sequences are loaded. An excluded sequence stays a
  // member and stays listed, marked (E).
  Array1<bool> flags = SequenceIncluded;
  flags(2) = false;
  SequenceIncluded = flags;
  test::AppendSet("popA", {1, 2, 3});
  Run("menu TestDefineSets\n"
      "save-list GeneFlowOpt1.List1 " + Path("all.txt") + "\n"
      "set GeneFlowOpt1.Combo1 popA\n"
      "save-list GeneFlowOpt1.List2 " + Path("popA.txt") + "\n"
      "click GeneFlowOpt1.Command6\n");
  EXPECT_EQ(ReadFile(Path("popA.txt")),
            "  s1                  \n  s2                     (E)\n  s3                  \n");
  EXPECT_NE(ReadFile(Path("all.txt")).find("  s2                     (E)\n"), std::string::npos);
}

// A set of one member is made inactive by the command; enlarged to several it is active again.
TEST_F(DefineSetsTest, AnEnlargedSingleSequenceSetEndsActive) {
  Run("menu TestDefineSets\n"
      "set GeneFlowOpt1.List1 0\n"
      "click GeneFlowOpt1.Command1\n"
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 solo\n"
      "click DialogGF.OKButton\n"
      "click GeneFlowOpt1.SSCommand1\n");
  ASSERT_EQ(SequenceSets.Upper(), 1);
  EXPECT_EQ(SequenceSets(1).active(), 0);
  Run("menu TestDefineSets\n"
      "set GeneFlowOpt1.Combo1 solo\n"
      "set GeneFlowOpt1.List1 1 | 2\n"
      "click GeneFlowOpt1.Command1\n"
      "answer OK\n"
      "click GeneFlowOpt1.Command4\n"
      "click GeneFlowOpt1.SSCommand1\n");
  // Rows 1 and 2 were s2 and s3, so choosing solo had not taken its member s1 out of List1.
  // Otherwise the same rows would have been s3 and s4.
  EXPECT_EQ(Members(1), (std::vector<std::int32_t>{1, 2, 3}));
  EXPECT_EQ(SequenceSets(1).active(), 1);
}

TEST_F(DefineSetsTest, CancelInTheNameDialogKeepsTheLists) {
  Run("menu TestDefineSets\n"
      "set GeneFlowOpt1.List1 0 | 3\n"
      "click GeneFlowOpt1.Command1\n"
      "click GeneFlowOpt1.Command3\n"
      "set DialogGF.Text1 later\n"
      "click DialogGF.CancelButton\n"
      "save-list GeneFlowOpt1.List1 " + Path("list1.txt") + "\n"
      "save-list GeneFlowOpt1.List2 " + Path("list2.txt") + "\n"
      "save-list GeneFlowOpt1.Combo1 " + Path("combo.txt") + "\n"
      "expect-enabled GeneFlowOpt1.Command3 1\n"
      "click GeneFlowOpt1.Command3\n"
      "save-text DialogGF.Text1 " + Path("kept.txt") + "\n"
      "click DialogGF.CancelButton\n"
      "click GeneFlowOpt1.Command6\n");
  // Saved rows have equal length, so the size counts them: six sequences less the two moved.
  EXPECT_EQ(ReadFile(Path("list1.txt")).size(), 4 * std::string("  s2                  \n").size());
  EXPECT_EQ(ReadFile(Path("list2.txt")), "  s1                  \n  s4                  \n");
  EXPECT_EQ(ReadFile(Path("combo.txt")), "* New Sequence Set\n");
  EXPECT_EQ(ReadFile(Path("kept.txt")), "later");  // the typed text stays for the next opening
  EXPECT_EQ(SequenceSets.Upper(), 0);
}

// Driven through its controls without the modal show: a modify turns "Update All Entries" red and
// returns the dialog to a new set.
TEST_F(DefineSetsTest, ModifyTurnsUpdateRed) {
  // Takes the box that confirms the update, which a script would have to answer.
  RecordingHost boxes;
  Array1<PoblacionSecuencias> sets(1);
  sets(1) = test::MakeSet("p", {2});
  GeneFlowOpt1& f = ui::The<GeneFlowOpt1>();
  // Names are counted from 1: the first element is only a filler, so List1 gets three rows.
  ASSERT_EQ(f.tPop({"", "a", "b", "c"}, sets, 1161), 0);
  EXPECT_EQ(f.help_context, 1161);
  // Read before the update and compared with red below, so that a button that was red from the
  // start cannot pass.
  const QColor before = f.SSCommand1.Widget()->palette().color(QPalette::ButtonText);
  EXPECT_EQ(f.Combo1.UserSet("p"), "");
  // The caption carries the chosen set's name on a second line, until the update returns it to the
  // general text.
  EXPECT_EQ(f.Command4.Caption(), "Update \np");
  EXPECT_EQ(f.Command4.UserClick(), "");
  EXPECT_NE(before, QColor(255, 0, 0));
  EXPECT_EQ(f.SSCommand1.Widget()->palette().color(QPalette::ButtonText), QColor(255, 0, 0));
  EXPECT_EQ(f.Combo1.ListIndex(), 0);
  EXPECT_EQ(f.Command4.Caption(), "Update the Sequence Set");
  EXPECT_FALSE(f.Command4.Enabled());
  EXPECT_EQ(f.List1.ListCount(), 3);
  // An update empties the Included List, unlike choosing the new-set row by hand, which keeps the
  // members there.
  EXPECT_EQ(f.List2.ListCount(), 0);
  // The form was loaded here without the command that otherwise releases it, so the test unloads
  // it itself.
  f.Unload();
}

}  // namespace
}  // namespace velmo
