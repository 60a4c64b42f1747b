// Include / Exclude Sequences, through the windows by script and through its controls.
#include "seqsets/forms/include_seqs_form.hpp"

#include <QApplication>
#include <QKeyEvent>

#include "data/run_state.hpp"
#include "forms_fixture.hpp"
#include "platform/error.hpp"
#include "platform/recording_host.hpp"
#include "seqsets/inclusion.hpp"
#include "shell/menu_model.hpp"

namespace velmo {
namespace {

class IncludeSeqsTest : public test::SetFormsTest {
 protected:
  void TearDown() override {
    RecomputeStepHook = nullptr;
    SetFormsTest::TearDown();
  }
  // n sequences of 4 sites; sequence k differs from the first at site 1 when k is even.
  static void OpenOf(int n) {
    std::vector<std::string> rows;
    for (int k = 1; k <= n; ++k) rows.push_back(k % 2 == 0 ? "CAGT" : "AAGT");
    test::OpenAlignment(rows);
  }
  static std::vector<int> Included() {
    std::vector<int> in;
    for (long k = 1; k <= SequenceIncluded.Upper(); ++k)
      if (SequenceIncluded(k)) in.push_back(static_cast<int>(k));
    return in;
  }
  static std::vector<int> Checked(Include_seqs& d) {
    std::vector<int> on;
    for (int k = 1; k <= d.R; ++k)
      if (d.check3d1(k).Value() == 1) on.push_back(k);
    return on;
  }
};

TEST_F(IncludeSeqsTest, PagesOf15RowsAndPickingASet) {
  OpenOf(40);
  test::AppendSet("late", {30, 35});
  test::AppendSet("mid", {12, 13});
  Include_seqs& d = ui::The<Include_seqs>();
  EXPECT_EQ(d.help_context, 1160);
  EXPECT_EQ(d.Combo1.List(0), "Select Sequence Sets...");
  EXPECT_TRUE(d.VScroll1.Visible());
  EXPECT_EQ(d.VScroll1.Max(), 26);
  EXPECT_EQ(d.Combo1.UserSet("late"), "");
  EXPECT_EQ(d.VScroll1.Value(), 26);
  EXPECT_EQ(d.check3d1(1).Caption(), FileSequenceNames(26).str());
  EXPECT_EQ(d.check3d1(15).Caption(), FileSequenceNames(40).str());
  EXPECT_EQ(Checked(d), (std::vector<int>{5, 10}));  // rows 30 and 35
  EXPECT_EQ(d.Combo1.UserSet("mid"), "");
  EXPECT_EQ(d.VScroll1.Value(), 11);
  EXPECT_EQ(Checked(d), (std::vector<int>{2, 3}));
  // A box click stores its row and forgets the set; the combo returns to its first entry.
  EXPECT_EQ(d.check3d1(4).UserClick(), "");
  EXPECT_EQ(d.Combo1.ListIndex(), 0);
  EXPECT_EQ(d.ChosenSet, 0);
  EXPECT_TRUE(d.Flags(14));
  // Scrolling shows the flags of the rows in view.
  EXPECT_EQ(d.VScroll1.UserSet("12"), "");
  EXPECT_EQ(Checked(d), (std::vector<int>{1, 2, 3}));
  // The up and down keys move the page at its first and last box.
  EXPECT_EQ(d.check3d1(1).UserKey('q'), "");
  EXPECT_EQ(d.VScroll1.Value(), 11);
  EXPECT_EQ(d.check3d1(15).UserKey('('), "");
  EXPECT_EQ(d.VScroll1.Value(), 12);
  QKeyEvent up(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
  QApplication::sendEvent(d.check3d1(1).Widget(), &up);
  EXPECT_EQ(d.VScroll1.Value(), 11);  // the arrow keys act as the up and down keys
  d.Unload();
}

TEST_F(IncludeSeqsTest, TenSequencesNeedNoScrollBar) {
  OpenOf(10);
  test::AppendSet("p", {7, 9});
  Include_seqs& d = ui::The<Include_seqs>();
  EXPECT_FALSE(d.VScroll1.Visible());
  for (int k = 1; k <= 15; ++k) EXPECT_EQ(d.check3d1(k).Visible(), k <= 10) << k;
  EXPECT_EQ(d.Combo1.UserSet("p"), "");
  EXPECT_EQ(d.VScroll1.Value(), 1);
  EXPECT_EQ(Checked(d), (std::vector<int>{7, 9}));
  d.Unload();
  ResetProgramState();
  OpenOf(3);
  EXPECT_EQ(ui::The<Include_seqs>().Combo1.List(0), "No Population Defined");
  ui::The<Include_seqs>().Unload();
}

TEST_F(IncludeSeqsTest, NothingCheckedIsRefusedAndTheInclusionInForceReturns) {
  OpenOf(4);
  SequenceIncluded(3) = false;
  Run("menu TestIncludeSeqs\n"
      "click Include_seqs.cmdcap\n"
      "answer OK\n"
      "click Include_seqs.Command2\n"
      "expect-message The active data file must contain at least one sequence.\n"
      "save-list Include_seqs.Combo1 " + Path("combo.txt") + "\n"
      "click Include_seqs.Command1\n");
  EXPECT_NE(Log().find("[Velmo] information OK: The active data file must contain at least one sequence."),
            std::string::npos);
  EXPECT_EQ(Included(), (std::vector<int>{1, 2, 4}));
  Include_seqs& d = ui::The<Include_seqs>();
  EXPECT_EQ(Checked(d), (std::vector<int>{1, 2, 4}));  // loaded anew from the inclusion in force
  d.Unload();
}

TEST_F(IncludeSeqsTest, TheRuleAloneIsStoredWithoutRecomputing) {
  OpenOf(4);
  OutputKind = 2;
  Run("menu TestIncludeSeqs\nset Include_seqs.SSOption2 1\nclick Include_seqs.Command2\n");
  EXPECT_EQ(GapExclusionMode(1), 2);
  EXPECT_EQ(OutputKind, 2);
  EXPECT_EQ(Log().find("Processing..."), std::string::npos);

  Run("menu TestIncludeSeqs\nset Include_seqs.check3d1(2) 0\nclick Include_seqs.Command2\n");
  EXPECT_EQ(Included(), (std::vector<int>{1, 3, 4}));
  EXPECT_EQ(NumSequences, 3);
  EXPECT_EQ(OutputKind, 0);
  OutputKind = 2;
  Run("menu TestIncludeSeqs\nclick Include_seqs.Label1\nclick Include_seqs.Command2\n");
  EXPECT_EQ(GapExclusionMode(1), 1);
  EXPECT_EQ(OutputKind, 0);  // with a sequence excluded the rule changes the data: recomputed
}

// The remembered set is shown only while it matches the inclusion in force, and never applied.
TEST_F(IncludeSeqsTest, TheRememberedSetIsNeverReapplied) {
  OpenOf(20);
  test::AppendSet("p", {17, 18});
  Run("menu TestIncludeSeqs\nset Include_seqs.Combo1 p\nclick Include_seqs.Command2\n");
  EXPECT_EQ(Included(), (std::vector<int>{17, 18}));
  EXPECT_EQ(IncludeDialogSetChoice, 1);
  {
    Include_seqs& d = ui::The<Include_seqs>();
    EXPECT_EQ(d.Combo1.ListIndex(), 1);  // it matches: shown, with the page at its first member
    EXPECT_EQ(d.VScroll1.Value(), 6);
    EXPECT_EQ(d.ChosenSet, 1);
    d.Unload();
  }
  // Picking the set, then Select All, then OK: every sequence is included, and stays so.
  Run("menu TestIncludeSeqs\nset Include_seqs.Combo1 0\nset Include_seqs.Combo1 p\nclick Include_seqs.cmdall\n"
      "click Include_seqs.Command2\n");
  EXPECT_EQ(Included().size(), 20u);
  {
    Include_seqs& d = ui::The<Include_seqs>();
    EXPECT_EQ(Checked(d).size(), 15u);
    EXPECT_EQ(d.Combo1.ListIndex(), 0);
    for (std::int32_t i = 1; i <= 20; ++i) EXPECT_TRUE(d.Flags(i)) << i;
    d.Unload();
  }
  // A set modified after it was picked: the dialog opens on the inclusion in force.
  Run("menu TestIncludeSeqs\nset Include_seqs.Combo1 p\nclick Include_seqs.Command2\n");
  SequenceSets(1).secuenciaPop(3, 2);
  Run("menu TestIncludeSeqs\nclick Include_seqs.Command2\n");
  EXPECT_EQ(Included(), (std::vector<int>{17, 18}));
}

TEST_F(IncludeSeqsTest, NexusUpdateIsOffWhileASequenceIsExcluded) {
  OpenOf(4);
  DataFileFormat = kFormatNexus;
  MainMenu().SetEnabled("MenuUpdateNEXUS", true);
  Run("menu TestIncludeSeqs\nset Include_seqs.check3d1(4) 0\nclick Include_seqs.Command2\n");
  EXPECT_FALSE(MainMenu().Enabled("MenuUpdateNEXUS"));
  Run("menu TestIncludeSeqs\nclick Include_seqs.cmdall\nclick Include_seqs.Command2\n");
  EXPECT_TRUE(MainMenu().Enabled("MenuUpdateNEXUS"));
}

TEST_F(IncludeSeqsTest, AFailureShowsItsMessageAndLeavesTheModel) {
  OpenOf(4);
  const SiteMatrix<char> matrix = SequenceMatrix;
  for (const auto& [error, text] : std::vector<std::pair<int, std::string>>{
           {kErrOutOfMemory, "[Velmo] critical OK:              Out of memory !!!"},
           {kErrOverflow, "[Velmo] warning OK: Error in Include/Exclude module. Please, close the present file."}}) {
    RecomputeStepHook = [error = error](RecomputeStep s) {
      if (s == RecomputeStep::Codons) RaiseError(error);
    };
    Run("menu TestIncludeSeqs\nset Include_seqs.check3d1(1) 0\nanswer OK\nclick Include_seqs.Command2\n");
    EXPECT_NE(Log().find(text), std::string::npos) << Log();
    EXPECT_FALSE(ui::IsLoaded<Include_seqs>());
    EXPECT_EQ(Included(), (std::vector<int>{1, 2, 3, 4}));
    EXPECT_EQ(NumSequences, 4);
    EXPECT_EQ(SequenceMatrix, matrix);
  }
}

}  // namespace
}  // namespace velmo
