// Where the output windows open, end to end (offscreen): every analysis of the table of analysis
// runs on two fixtures, in a main window of a 1280 x 800 and of a 1920 x 1080 screen; after each
// run every shown output window lies inside the main window's client area with its Graph button
// inside it, the report fills the area's height, and on the larger screen the second grid covers
// neither the report nor the result grid.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMdiArea>
#include <map>

#include "platform/state.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/startup.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/window_placement.hpp"
#include "shell/forms/output_forms.hpp"
#include "support/analysis_runs.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

class OutputPlacementTest : public test::EndToEndTest {
 protected:
  OutputPlacementTest() : EndToEndTest("shell") {}
  static WindowBox Box(const QRect& r) { return {r.x(), r.y(), r.width(), r.height()}; }
};

TEST_F(OutputPlacementTest, EveryOutputWindowOpensInsideTheClientAreaAfterEachAnalysis) {
  for (const QSize screen : {QSize(1280, 800), QSize(1920, 1080)}) {
    ui::StartProgram();
    ui::MainWindowWidget()->setGeometry(0, 0, screen.width(), screen.height());
    QApplication::processEvents();
    const std::string size = std::to_string(screen.width()) + " x " + std::to_string(screen.height());
    for (const std::size_t fixture : {std::size_t{0}, std::size_t{2}}) {
      const std::string file = std::string(VELMO_TEST_DATA_DIR) + "/" + test::AnalysisFixtures()[fixture].path;
      auto r = Continue("file " + file + "\nmenu leer\nclick Form1.Command1\n", "open.log");
      ASSERT_SCRIPT_OK(r) << " " << size;
      for (const test::AnalysisRun& run : test::AnalysisRuns()) {
        // A run that leaves no output window (none on this fixture, or its results in its dialog).
        if (test::OutputWindowCount(run, fixture) == 0) continue;
        const std::string where = run.name + " on " + test::AnalysisFixtures()[fixture].path + " at " + size;
        r = Continue(test::AnalysisRunScript(run, fixture), run.name + ".log");
        ASSERT_SCRIPT_OK(r) << " " << where;
        QApplication::processEvents();
        QWidget* viewport = ui::MainMdiArea()->viewport();
        const WindowBox area{0, 0, viewport->width(), viewport->height()};
        std::map<std::string, WindowBox> shown;
        for (const char* name : {"Form5", "Form10", "Form10b"}) {
          ui::Form* f = ui::LoadedForm(name);
          if (!f || !f->Visible()) continue;
          const WindowBox box = Box(f->Window()->geometry());
          shown[name] = box;
          EXPECT_EQ(FitInside(box, area), box) << name << " outside the client area after " << where << ": " << box.left
                                               << " " << box.top << " " << box.width << " x " << box.height << " in "
                                               << area.width << " x " << area.height;
        }
        EXPECT_EQ(shown.count("Form5"), 1u) << where;
        if (shown.count("Form5")) {
          EXPECT_EQ(shown["Form5"].height, area.height) << where;
        }
        auto* grid = static_cast<Form10*>(ui::LoadedForm(Form10::kName));
        if (grid && grid->Command3.Visible()) {
          EXPECT_LE(grid->Command3.Widget()->geometry().right(), grid->Command3.Widget()->parentWidget()->width()) << where;
        }
        if (shown.count("Form10b") && screen.width() >= 1920) {
          EXPECT_EQ(CoveredArea(shown["Form10b"], shown["Form5"]), 0) << where;
          const WindowBox a = shown["Form10b"], b = shown["Form10"];
          EXPECT_EQ(CoveredArea(a, b), 0) << where << ": " << a.left << " " << a.top << " " << a.width << " " << a.height << " / "
                                          << b.left << " " << b.top << " " << b.width << " " << b.height << " in " << area.width << " " << area.height;
        }
      }
      r = Continue("answer Yes\nmenu del\n", "close.log");
      ASSERT_SCRIPT_OK(r) << " " << size;
    }
    ui::StopProgram();
    ResetProgramState();
  }
}

}  // namespace
}  // namespace velmo
