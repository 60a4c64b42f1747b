// Include / Exclude Populations. Its menu item is never visible, so the tests reach the real
// command through a test menu item and the dialog through the layer's controls.
#include "seqsets/forms/active_sets_form.hpp"

#include "forms_fixture.hpp"

namespace velmo {
namespace {

// Runs the Include / Exclude Populations dialog on six one-site sequences and checks the active
// flags it leaves in SequenceSets. A test appends its sets first, because the dialog fills its
// lists from them when the menu command opens it. Command1 moves the chosen rows from List1
// (excluded) to List2 (included) and Command2 moves them back. The flags change only on Command5,
// while Command6 or closing the window drops the moves. The last test calls the form directly to
// check its count of usable sets.
class ActiveSetsTest : public test::SetFormsTest {
 protected:
  void SetUp() override {
    // The base resets the program state, so the alignment can only be opened after it.
    SetFormsTest::SetUp();
    test::OpenAlignment({"A", "C", "G", "T", "A", "C"});
  }
  // Reads the flags in set order, not in the sorted order of the lists.
  static std::vector<std::int16_t> Flags() {
    std::vector<std::int16_t> f;
    for (long k = 1; k <= SequenceSets.Upper(); ++k) f.push_back(SequenceSets(k).active());
    return f;
  }
};

constexpr const char* kWarning =
    "There are less than 2 active populations with included sequences. Can't compute the Gene Flow between/among "
    "populations.";

TEST_F(ActiveSetsTest, ListsAreSortedAndOkWritesTheFlags) {
  test::AppendSet("zeta", {1, 2}, 0);
  test::AppendSet("Beta", {3, 4}, 1);
  test::AppendSet("alpha", {5, 6}, 0);
  test::AppendSet("beta", {1, 3}, 1);
  Run("menu TestActivePops\n"
      "save-list GeneFlowOpt2.List1 " + Path("excluded.txt") + "\n"
      "save-list GeneFlowOpt2.List2 " + Path("included.txt") + "\n"
      "set GeneFlowOpt2.List1 alpha\n"
      "click GeneFlowOpt2.Command1\n"
      "set GeneFlowOpt2.List2 Beta\n"
      "click GeneFlowOpt2.Command2\n"
      "save-list GeneFlowOpt2.List2 " + Path("after.txt") + "\n"
      "click GeneFlowOpt2.Command5\n");
  EXPECT_EQ(ReadFile(Path("excluded.txt")), "  alpha\n  zeta\n");
  EXPECT_EQ(ReadFile(Path("included.txt")), "  Beta\n  beta\n");  // case-insensitive, ties by set number
  EXPECT_EQ(ReadFile(Path("after.txt")), "  alpha\n  beta\n");
  // In set order: zeta stays out, Beta was moved out, alpha was moved in and beta stays in.
  EXPECT_EQ(Flags(), (std::vector<std::int16_t>{0, 0, 1, 1}));
  EXPECT_EQ(Log().find(kWarning), std::string::npos);
}

TEST_F(ActiveSetsTest, WarnsWhenFewerThanTwoActiveSetsHaveTwoIncludedSequences) {
  struct Case {
    const char* what;
    std::vector<int> excluded;
    bool warns;
  };
  // Sequence 4 left out gives q one included sequence, and 3 and 4 left out give it none. Either
  // way p is the only usable set, one short of two.
  for (const Case& c : std::vector<Case>{{"two usable sets", {}, false},
                                         {"one set with a single included sequence", {4}, true},
                                         {"one set with every member excluded", {3, 4}, true}}) {
    SCOPED_TRACE(c.what);
    // All cases share one running program, so sets and inclusion flags of the previous case must
    // go first.
    ResetProgramState();
    test::OpenAlignment({"A", "C", "G", "T", "A", "C"});
    for (int k : c.excluded) SequenceIncluded(k) = false;
    test::AppendSet("p", {1, 2}, 1);
    test::AppendSet("q", {3, 4}, 1);
    Run(std::string("menu TestActivePops\n") + (c.warns ? "answer OK\n" : "") + "click GeneFlowOpt2.Command5\n");
    EXPECT_EQ(
        Log().find(std::string("[Include/Exclude Populations] information OK: ").append(kWarning)) != std::string::npos,
        c.warns);
    // The warning only informs: OK still closes with both sets active, even the one without
    // included sequences.
    EXPECT_EQ(Flags(), (std::vector<std::int16_t>{1, 1}));
  }
}

TEST_F(ActiveSetsTest, NoSetsAndCancel) {
  Run("menu TestActivePops\n"
      "expect-enabled GeneFlowOpt2.Option1 0\n"
      "expect-enabled GeneFlowOpt2.Option3 0\n"
      "answer OK\n"
      "click GeneFlowOpt2.Command5\n"
      "expect-message There are less than 2 active populations\n");
  EXPECT_EQ(SequenceSets.Upper(), 0);

  test::AppendSet("p", {1, 2}, 1);
  test::AppendSet("q", {3, 4}, 0);
  Run("menu TestActivePops\n"
      "set GeneFlowOpt2.Option1 1\n"
      "click GeneFlowOpt2.Command1\n"
      "expect-enabled GeneFlowOpt2.Option1 0\n"
      "click GeneFlowOpt2.Command6\n");
  // The moved q would have made this 1, 1 on OK. Option1 is disabled in between because q was the
  // last row of List1.
  EXPECT_EQ(Flags(), (std::vector<std::int16_t>{1, 0}));
  Run("menu TestActivePops\nset GeneFlowOpt2.List2 p\nclick GeneFlowOpt2.Command2\nclose GeneFlowOpt2\n");
  EXPECT_EQ(Flags(), (std::vector<std::int16_t>{1, 0}));
}

// Two sets of one name in opposite lists: moving one leaves both listed, and OK makes both active.
TEST_F(ActiveSetsTest, TwoSetsWithOneNameAreBothKept) {
  // The name cannot tell these rows apart: a lookup stopping at the first p would leave set 2 at
  // 0.
  test::AppendSet("p", {1, 2}, 1);
  test::AppendSet("p", {3, 4}, 0);
  Run("menu TestActivePops\n"
      "set GeneFlowOpt2.List1 p\n"
      "click GeneFlowOpt2.Command1\n"
      "save-list GeneFlowOpt2.List2 " + Path("included.txt") + "\n"
      "click GeneFlowOpt2.Command5\n");
  EXPECT_EQ(ReadFile(Path("included.txt")), "  p\n  p\n");
  EXPECT_EQ(Flags(), (std::vector<std::int16_t>{1, 1}));
}

TEST_F(ActiveSetsTest, CountsUsableSets) {
  Array1<PoblacionSecuencias> sets(3);
  sets(1) = test::MakeSet("a", {1, 2, 3}, 1);
  sets(2) = test::MakeSet("b", {4, 5}, 1);
  sets(3) = test::MakeSet("c", {1, 6}, 0);
  Array1<bool> flags(6);
  for (long k = 1; k <= 6; ++k) flags(k) = k != 5;
  GeneFlowOpt2& f = ui::The<GeneFlowOpt2>();
  ASSERT_EQ(f.tPop(sets, 1162, flags), 0);
  EXPECT_EQ(f.help_context, 1162);
  // The argument is a bound that the included members must exceed. Without sequence 5, a has 3 and
  // b has 1, so bound 0 counts both, 1 and 2 count only a, and 3 counts none. The inactive c is
  // left out although it has 2.
  EXPECT_EQ(f.NumeroNetoPoblacionesIncluidas(0), 2);
  EXPECT_EQ(f.NumeroNetoPoblacionesIncluidas(1), 1);
  EXPECT_EQ(f.NumeroNetoPoblacionesIncluidas(2), 1);
  EXPECT_EQ(f.NumeroNetoPoblacionesIncluidas(3), 0);
  f.Unload();
}

}  // namespace
}  // namespace velmo
