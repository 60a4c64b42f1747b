// Codon Usage Bias end to end through the main window (offscreen): the menu item, the single-set
// options dialog of code 23, the grid of one row per sequence, the report and the codon usage
// table window, compared with golden files in tests/data/analyses/codonusage/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them); the click on a "CU Table" cell, the refusals, a failure
// in the middle of the run.
#include <gtest/gtest.h>

#include <fstream>
#include <new>
#include <string>

#include "analyses/codonusage/codon_usage_run.hpp"
#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/form.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class CodonUsageEndToEndTest : public test::EndToEndTest {
 protected:
  CodonUsageEndToEndTest() : EndToEndTest("analyses/codonusage") {}
  void TearDown() override {
    codon_usage_after_sequence = nullptr;
    EndToEndTest::TearDown();
  }
  void Expect(const ui::ScriptResult& r, const std::string& log) {
    ASSERT_TRUE(r.ok) << "line " << r.line << ": " << r.reason << "\n" << ReadWholeFile(Path(log));
  }
  // The script lines that save the three windows as `tag`-*.
  [[nodiscard]] std::string SaveAll(const std::string& tag) const {
    return "save-text Form5.Text1 " + Path(tag + "-report.txt") + "\n" + "save-grid Form10.Grid1 " +
           Path(tag + "-grid.tsv") + "\n" + "save-grid Form10b.Grid1 " + Path(tag + "-table.tsv") + "\n" +
           "save-text Form10b.Panel3D1 " + Path(tag + "-panel.txt") + "\n";
  }
  void ExpectAll(const std::string& tag) const {
    ExpectReportGolden(Path(tag + "-report.txt"), tag + "-report.txt");
    ExpectGolden(Path(tag + "-grid.tsv"), tag + "-grid.tsv");
    ExpectGolden(Path(tag + "-table.tsv"), tag + "-table.tsv");
    ExpectGolden(Path(tag + "-panel.txt"), tag + "-panel.txt");
  }
  // A FASTA file of `n` copies of one coding row.
  std::string WriteCopies(const std::string& name, int n, const std::string& row) const {
    std::ofstream out(Path(name), std::ios::binary);
    for (int i = 1; i <= n; ++i) out << ">s" << i << "\n" << row << "\n";
    return Path(name);
  }
};

TEST_F(CodonUsageEndToEndTest, DefaultsOnFourSequences) {
  Start();
  const auto r = Continue(Open("four.nex") +
                              "menu MenuCodonUsage\n"
                              "expect-caption Form9 \"Codon Usage. Options\"\n"
                              "expect-value Form9.Text6 50\n"
                              "expect-value Form9.Option3D1 1\n"
                              "expect-value Form9.Check3D1 0\n"
                              "check-text Form9\n"
                              "click Form9.Command2\n" +
                              SaveAll("defaults") +
                              "expect-caption Form10b \"Codon Usage Table of: codon_usage_sequence\"\n"
                              "expect-enabled salvar 1\n"
                              "expect-enabled printout 1\n"
                              "check-text Form10\n"
                              "check-text Form10b\n"
                              "check-text Form5\n",
                          "defaults.log");
  Expect(r, "defaults.log");
  ExpectAll("defaults");
  EXPECT_EQ(OpenOutputWindowCount, 3);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), MinGridRows + 1);
}

}  // namespace
}  // namespace velmo
