// Synonymous and nonsynonymous substitutions end to end through the main window (offscreen): the
// menu item, the options dialog, the report in the text window and the pair table in the grid
// window or in a file, compared byte for byte with golden files in tests/data/syn/golden/
// (VELMO_UPDATE_GOLDEN=1 rewrites them). The header's file line depends on where the checkout
// lies and is masked.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <algorithm>
#include <regex>
#include <string>

#include "data/run_state.hpp"
#include "platform/text_file.hpp"
#include "platform/ui/script.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class SynonymousEndToEndTest : public test::EndToEndTest {
 protected:
  SynonymousEndToEndTest() : EndToEndTest("syn") {}
  void ExpectGolden(const std::string& written, const std::string& golden) const {
    EndToEndTest::ExpectGolden(written, golden, {{std::regex(" Input Data File: [^\r\n]*"), " Input Data File: <file>"}});
  }
};

TEST_F(SynonymousEndToEndTest, TheWorkedExample) {
  Start();
  const auto r = Continue(Open("three.nex") +
                              "menu MenuSynonymous\n"
                              "expect-caption Form9 \"Synonymous and NonSyn. Substitutions. Options\"\n"
                              "expect-value Form9.Option3D1 1\n"
                              "click Form9.Command2\n"
                              "save-text Form5.Text1 " + Path("three.txt") + "\n"
                              "save-grid Form10.Grid1 " + Path("three.tsv") + "\n"
                              "expect-enabled salvar 1\n"
                              "expect-enabled printout 1\n",
                          "three.log");
  ASSERT_SCRIPT_OK(r) << "\n" << ReadWholeFile(Path("three.log"));
  ExpectGolden(Path("three.txt"), "three.txt");
  ExpectGolden(Path("three.tsv"), "three.tsv");
  QCoreApplication::processEvents();
  EXPECT_EQ(ui::The<Form10>().Grid1.Rows(), 21);
  EXPECT_FALSE(ui::The<Form10>().Grid1.VerticalScrollBarShown());
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(OutputHasGrid, 1);
}

}  // namespace
}  // namespace velmo
