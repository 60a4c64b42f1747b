/*
 * Runs the wrappers around the set dialogs with a fake dialog in place of the define dialog. Load
 * gives a wrapper its inputs, show obtains a dialog from the factory, passes the inputs on and
 * returns a status code, and mPop then either replaces the caller's sets with the dialog's or
 * leaves them alone. The factories are shared by the whole process, so the fixture saves and
 * restores them around each test.
 */
#include "seqsets/set_dialog_wrappers.hpp"

#include <gtest/gtest.h>

#include "data/run_state.hpp"
#include "platform/error.hpp"
#include "seqsets_fixture.hpp"

namespace velmo {
namespace {

// A dialog that records what it was given and hands back a set list of its own.
struct FakeDefine final : DefineSetsDialog {
  // Static because the instance is created inside the code being tested and the tests never hold
  // it. SetUp does not reset held, so its value counts only once shown is true.
  static inline std::vector<std::string> names;
  static inline long sets_in = -1;
  static inline std::int16_t load_code = 0;
  static inline bool shown = false;
  static inline bool held = false;
  std::int16_t tPop(const std::vector<std::string>& n, const Array1<PoblacionSecuencias>& p, std::int16_t) override {
    names = n;
    sets_in = p.Upper();
    // Any code but 0 makes show return it without reaching ShowModal; StatusCodes does this with
    // 2111.
    return load_code;
  }
  void ShowModal() override {
    shown = true;
    // Sampled while the dialog is open, since DefPopDialog is null again by the time the command
    // step returns.
    held = DefPopDialog != nullptr;
  }
  Array1<PoblacionSecuencias> getPop() const override {
    Array1<PoblacionSecuencias> out(1);
    out(1) = test::MakeSet("fromDialog", {1, 2});
    return out;
  }
};

class WrapperTest : public test::SeqsetsTest {
 protected:
  void SetUp() override {
    SeqsetsTest::SetUp();
    // The maker functions return references to the factories themselves. Without the restore in
    // TearDown, the null factories assigned by StatusCodes would leak into later tests.
    saved_ = MakeDefineSetsDialog();
    saved_active_ = MakeActiveSetsDialog();
    MakeDefineSetsDialog() = [] { return std::make_unique<FakeDefine>(); };
    FakeDefine::names.clear();
    FakeDefine::sets_in = -1;
    FakeDefine::load_code = 0;
    FakeDefine::shown = false;
  }
  void TearDown() override {
    MakeDefineSetsDialog() = saved_;
    MakeActiveSetsDialog() = saved_active_;
    SeqsetsTest::TearDown();
  }
  DefineSetsDialogFactory saved_;
  ActiveSetsDialogFactory saved_active_;
};

TEST_F(WrapperTest, DisplayNamesMarkExcludedSequences) {
  Array1<bool> included(3);
  // Entry 2 stays false. Names carry an empty entry at index 0, so sequence 2 is "b" and is the
  // one that gets the (E) mark.
  included(1) = included(3) = true;
  dlgDefPop w;
  EXPECT_EQ(w.Load(Array1<PoblacionSecuencias>(0), {"", "a", "b", "c"}, "", 1161, included), 0);
  EXPECT_EQ(w.DisplayNames(), (std::vector<std::string>{"", "a", "b   (E)", "c"}));
  EXPECT_EQ(w.show(), 0);
  EXPECT_EQ(FakeDefine::names, w.DisplayNames());
  EXPECT_EQ(FakeDefine::sets_in, 0);
  Array1<PoblacionSecuencias> sets(0);
  w.mPop(sets);
  ASSERT_EQ(sets.Upper(), 1);
  EXPECT_EQ(sets(1).nombre(), "fromDialog");
}

TEST_F(WrapperTest, StatusCodes) {
  Array1<PoblacionSecuencias> sets(1);
  sets(1) = test::MakeSet("keep", {3});
  {
    dlgDefPop w;
    // Showing before Load gives 1200, and mPop then has no dialog result to deliver, so "keep"
    // survives.
    EXPECT_EQ(w.show(), 1200);
    w.mPop(sets);
    EXPECT_FALSE(FakeDefine::shown);
    EXPECT_EQ(sets(1).nombre(), "keep");
  }
  {
    FakeDefine::load_code = 2111;
    dlgDefPop w;
    EXPECT_EQ(w.Load(sets, {"", "a"}, "", 1161, Array1<bool>(1)), 0);
    EXPECT_EQ(w.show(), 2111);
    w.mPop(sets);
    EXPECT_FALSE(FakeDefine::shown);
    EXPECT_EQ(sets(1).nombre(), "keep");
  }
  {
    MakeDefineSetsDialog() = nullptr;  // no dialog to show
    dlgDefPop w;
    // Load succeeds without a factory; only show reports the lack of a dialog, as 1201.
    EXPECT_EQ(w.Load(sets, {"", "a"}, "", 1161, Array1<bool>(1)), 0);
    EXPECT_EQ(w.show(), 1201);
  }
  {
    MakeActiveSetsDialog() = nullptr;
    dlgActivePop w;
    EXPECT_EQ(w.show(), 5200);
    EXPECT_EQ(w.Load(sets, "", 1162, Array1<bool>(1)), 0);
    EXPECT_EQ(w.show(), 5201);
    w.mPop(sets);
    EXPECT_EQ(sets(1).nombre(), "keep");
  }
}

TEST_F(WrapperTest, TheCommandStepReplacesTheSetsAndReleasesTheWrapper) {
  test::OpenAlignment({"A", "C"});
  test::AppendSet("old", {1});
  RunDefineSequenceSetsDialog({"", "s1", "s2"});
  EXPECT_TRUE(FakeDefine::shown);
  EXPECT_TRUE(FakeDefine::held);
  // The dialog received the one old set, and the list afterwards holds only the dialog's own set,
  // so the result replaces the list and is not appended to it.
  EXPECT_EQ(FakeDefine::sets_in, 1);
  EXPECT_EQ(DefPopDialog, nullptr);
  ASSERT_EQ(SequenceSets.Upper(), 1);
  EXPECT_EQ(SequenceSets(1).nombre(), "fromDialog");
}

TEST(ValidSetsTest, CopiesAreIndependent) {
  Array1<PoblacionSecuencias> sets(2);
  sets(1) = test::MakeSet("a", {1});
  sets(2) = test::MakeSet("b", {2, 3});
  Array1<PoblacionSecuencias> copy = ValidSetsCopy(sets);
  ASSERT_EQ(copy.Upper(), 2);
  // The source's second set grows to 3 members after the copy was taken, while the copied one must
  // stay at 2.
  sets(2).secuenciaPop(3, 9);
  EXPECT_EQ(copy(2).max(), 2);
  EXPECT_EQ(copy(1).nombre(), "a");
}

}  // namespace
}  // namespace velmo
