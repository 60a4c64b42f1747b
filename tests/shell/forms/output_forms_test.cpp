// The output windows on the offscreen platform: captions, help contexts, widths, the Graph
// button, the codon table and the clicks of the codon-usage grid, the open flags and counts.
#include "shell/forms/output_forms.hpp"

#include <QApplication>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <string>
#include <vector>

#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/ui_fixture.hpp"
#include "platform/ui/units.hpp"
#include "shell/output_hooks.hpp"
#include "shell/output_windows_view.hpp"

namespace velmo {
namespace {

[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new ui::testing::QtEnvironment);

class OutputFormsTest : public ui::testing::UiTest {
 protected:
  void SetUp() override {
    UiTest::SetUp();
    DataFileShortName = "/home/u/data/test.fas";
    InstallOutputWindowsOfForms();
    auto& h = output_hooks();
    h.track_output_windows = [this](std::int16_t c) { tracked.push_back(c); };
    h.set_toolbar_state = [this](std::int16_t s) { states.push_back(s); };
    h.open_graph_window = [this] { ++graphs; };
    h.show_codon_usage_table = [this](std::int16_t seq, const std::string& chi) { codon_tables.push_back({seq, chi}); };
  }
  void TearDown() override {
    output_hooks() = OutputHooks{};
    InstallOutputWindows(nullptr);
    UiTest::TearDown();
  }
  std::vector<std::int16_t> tracked, states;
  int graphs = 0;
  std::vector<std::pair<std::int16_t, std::string>> codon_tables;
};

TEST_F(OutputFormsTest, TextWindowCaptionHelpAndWidth) {
  struct Case {
    int code;
    std::int32_t sites;
    const char* caption;
    int width;
  } cases[] = {{1003, 150000, "Output: DNA Div. Between Populations", 11130},
               {2, 50000, "Output of: test.fas", 9930},
               {2, 10000, "Output of: test.fas", 8640}};
  for (const auto& c : cases) {
    AnalysisCode = static_cast<std::int16_t>(c.code);
    AnalysisNumSites = c.sites;
    Form5& f = ui::The<Form5>();
    EXPECT_EQ(f.Caption(), c.caption);
    EXPECT_EQ(f.help_context, 10000 + c.code % 1000);
    // Geometry goes through whole pixels (15 twips).
    EXPECT_NEAR(f.Width(), c.width, 15);
    EXPECT_NEAR(f.Text1.Width(), c.width == 8640 ? 8415 : c.width - 315, 15);
    EXPECT_EQ(TextOutputOpen, 1);
    f.Unload();
    EXPECT_EQ(TextOutputOpen, 0);
  }
  EXPECT_EQ(tracked, (std::vector<std::int16_t>{1, 1, 1}));
}

TEST_F(OutputFormsTest, ReportTextKeepsBytesAndIgnoresTyping) {
  AnalysisCode = 2;
  Form5& f = ui::The<Form5>();
  f.Show();
  std::string all;
  for (int i = 0; i < 2000; ++i) {
    const std::string piece = "line " + std::to_string(i) + " caf\xe9\r\n";  // a Latin-1 byte
    f.Text1.Append(piece);
    all += piece;
  }
  EXPECT_EQ(f.Text1.Text(), all);
  EXPECT_EQ(output_windows().Text(), all);
  QApplication::processEvents();
  f.Text1.UserKey('x');
  f.Text1.UserKey(8);
  EXPECT_EQ(f.Text1.Text(), all);
  f.Text1.SetText("new");
  EXPECT_EQ(output_windows().Text(), "new");
}

// A long report reaches the window in pieces of whole lines; what it shows is the reading of
// the whole text at once: UTF-8 with its line ends (CR LF, a lone CR), and text that is not
// UTF-8 read byte by byte throughout.
TEST_F(OutputFormsTest, LongReportShownWhole) {
  AnalysisCode = 2;
  for (const std::string odd : {"\xc3\xa9", "\xe9"}) {
    Form5& f = ui::The<Form5>();
    f.Show();
    std::string all;
    for (int i = 0; i < 20000; ++i) all += "row " + std::to_string(i) + " caf" + odd + (i % 997 == 0 ? "\r" : "\r\n");
    f.Text1.SetText(all.substr(0, 100));
    f.Text1.Append(all.substr(100));
    QApplication::processEvents();
    const auto* edit = qobject_cast<const QPlainTextEdit*>(f.Text1.Widget());
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->toPlainText(), ui::ToQt(all)) << odd;
    EXPECT_EQ(f.Text1.Text(), all);
    f.Unload();
    ui::CollectUnloadedForms();
  }
}

// A run that writes its text and then fails unloads the window before the text is shown; the
// update still pending then goes with the destroyed window.
TEST_F(OutputFormsTest, TextWindowDestroyedWithAnUpdatePending) {
  AnalysisCode = 2;
  Form5& f = ui::The<Form5>();
  f.Show();
  f.Text1.SetText("summary");
  f.Unload();
  ui::CollectUnloadedForms();
  QApplication::processEvents();
  EXPECT_FALSE(ui::IsLoaded<Form5>());
}

TEST_F(OutputFormsTest, GridWindowGraphButtonAndPlacement) {
  AnalysisCode = 6;
  AnalysisSubMode = 0;
  Form10& g = ui::The<Form10>();
  EXPECT_EQ(g.Caption(), "Output: Table");
  EXPECT_EQ(GridOutputOpen, 1);
  PlaceResultsGridWindow();
  EXPECT_FALSE(g.Command3.Visible());
  const int area_width = ui::Twips(ui::MainMdiArea()->viewport()->width());
  EXPECT_NEAR(g.Width(), g.Grid1.Width() + 490, 15);
  EXPECT_NEAR(g.Left(), std::max(0, area_width - (g.Grid1.Width() + 490) - 350), 15);
  EXPECT_NEAR(g.Command3.Left(), g.Grid1.Width() + 490 - 1120, 15);
  AnalysisSubMode = 1;
  PlaceResultsGridWindow();
  EXPECT_TRUE(g.Command3.Visible());
  g.Show();
  OpenOutputWindowCount = 2;
  g.Command3.UserClick();
  g.Command3.UserClick();
  EXPECT_EQ(OpenOutputWindowCount, 3);
  EXPECT_EQ(GraphWindowOpen, 1);
  EXPECT_EQ(graphs, 2);
}

TEST_F(OutputFormsTest, GridBytesReachTheWritersAndClosingVovAvezizTurnsSaveOff) {
  AnalysisCode = 1018;
  OutputKind = 18;
  Form10& g = ui::The<Form10>();
  g.Grid1.SetRows(3);
  g.Grid1.SetCols(3);
  g.Grid1.SetTextMatrix(1, 1, "caf\xe9");
  g.tag = "2";
  const GridView* view = output_windows().ResultGrid();
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->Cell(1, 1), "caf\xe9");
  EXPECT_EQ(view->Tag(), "2");
  EXPECT_EQ(view->Rows(), 3);
  g.Unload();
  EXPECT_EQ(GridOutputOpen, 0);
  EXPECT_EQ(states, (std::vector<std::int16_t>{56}));
  EXPECT_EQ(output_windows().ResultGrid(), nullptr);
}

TEST_F(OutputFormsTest, CodonTableWindow) {
  SetGeneticCode(1);
  AnalysisCode = 23;
  OpenOutputWindowCount = 0;
  Form10b& t = ui::The<Form10b>();
  EXPECT_EQ(t.Caption(), "Codon Usage of:");
  EXPECT_EQ(t.Grid1.TextMatrix(0, 0), "UUU-F");
  EXPECT_EQ(t.Grid1.TextMatrix(15, 3), "GGG-G");
  for (int r = 0; r < 16; ++r)
    EXPECT_EQ(t.Grid1.RowHeight(r), ui::Twips(ui::Px(r == 4 || r == 8 || r == 12 ? 400 : 270))) << r;
  EXPECT_EQ(OpenOutputWindowCount, 1);
  EXPECT_EQ(PolDivOutputOpen, 1);
  t.Unload();
  EXPECT_EQ(PolDivOutputOpen, 0);
}

TEST_F(OutputFormsTest, CodonUsageGridClicks) {
  SetGeneticCode(1);
  AnalysisCode = 23;
  OutputKind = 23;
  AnalysisSampleSize = 2;
  Form10& g = ui::The<Form10>();
  g.Grid1.SetRows(21);
  g.Grid1.SetCols(10);
  g.Grid1.SetTextMatrix(2, 4, "12.5");
  g.Show();
  // A row past the sample: no marker, no table filled; the table window only comes to the front.
  g.Grid1.UserSet("5 1");
  EXPECT_TRUE(codon_tables.empty());
  EXPECT_TRUE(ui::IsLoaded<Form10b>());
  // Another column: nothing.
  ui::The<Form10b>().Unload();
  g.Grid1.UserSet("2 3");
  EXPECT_FALSE(ui::IsLoaded<Form10b>());
  // A sequence's row: its table.
  g.Grid1.UserSet("2 1");
  ASSERT_EQ(codon_tables.size(), 1u);
  EXPECT_EQ(codon_tables[0].first, 2);
  EXPECT_EQ(codon_tables[0].second, "12.5");
  EXPECT_EQ(g.Grid1.Col(), 4);
  // Reopened after the run: the window takes the output's code and counts itself.
  ui::The<Form10b>().Unload();
  AnalysisCode = 0;
  OpenOutputWindowCount = 1;
  g.Grid1.UserSet("1 1");
  EXPECT_EQ(AnalysisCode, 23);
  EXPECT_EQ(OpenOutputWindowCount, 2);
  EXPECT_EQ(ui::The<Form10b>().Grid1.TextMatrix(0, 0), "UUU-F");
}

}  // namespace
}  // namespace velmo
