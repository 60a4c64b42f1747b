#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include "platform/host.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "ui_fixture.hpp"

namespace velmo::ui {
namespace {

[[maybe_unused]] auto* const env = ::testing::AddGlobalTestEnvironment(new testing::QtEnvironment);

TEST(FileFilterTest, DescriptionPatternPairs) {
  struct {
    const char* filter;
    const char* qt;
  } cases[] = {
      {"Text Files (*.txt) |*.txt |All Files (*.*) |*.*", "Text Files (*.txt) (*.txt);;All Files (*.*) (*)"},
      {"Data (*.fas;*.nex)|*.fas;*.nex", "Data (*.fas;*.nex) (*.fas *.nex)"},
      {"Bitmap|*.bmp|", "Bitmap (*.bmp)"},
      {"", "All Files (*)"},
  };
  for (const auto& c : cases) EXPECT_EQ(QtFileFilter(c.filter), c.qt) << c.filter;
  const auto parsed = ParseFileFilter("Output |*.out |All |*.*");
  ASSERT_EQ(parsed.size(), 2u);
  EXPECT_EQ(parsed[0].description, "Output");
  EXPECT_EQ(parsed[0].patterns, std::vector<std::string>{"*.out"});
}

using MainWindowTest = testing::UiTest;

TEST_F(MainWindowTest, ScreenshotShowsCaptionMenusToolbarAndStatusBar) {
  MainWindow* main = TheMainWindow();
  ASSERT_NE(main, nullptr);
  EXPECT_EQ(main->Window()->windowTitle(), "Velmoscope");
  std::vector<std::string> titles;
  for (QAction* a : main->Menus().Bar()->actions()) titles.push_back(a->text().toStdString());
  EXPECT_EQ(titles, (std::vector<std::string>{"&File", "&Data", "D&isplay", "&Analysis", "&Overview", "&Generate",
                                              "&Tools", "&Window", "&Help"}));
  EXPECT_TRUE(main->botones.Widget()->isVisible());
  EXPECT_TRUE(main->mensajes.Widget()->isVisible());
  EXPECT_EQ(main->gauge1.ShownText(), "For Help, press F1");
  host().SetStatusText("Ready");
  EXPECT_EQ(main->Panel3D2.Caption(), "Ready");

  const QImage shot = main->Window()->grab().toImage();
  const std::filesystem::path file = std::filesystem::path(VELMO_BUILD_DIR) / "screenshots" / "main_window.png";
  std::filesystem::create_directories(file.parent_path());
  ASSERT_TRUE(shot.save(QString::fromStdString(file.string())));
  EXPECT_GT(shot.width(), 400);
  EXPECT_GT(shot.height(), 300);
  // The menu bar, the toolbar and the status bar take their rows of the picture.
  const int top = main->botones.Widget()->mapTo(main->Window(), QPoint(0, 0)).y();
  const int bottom = main->mensajes.Widget()->mapTo(main->Window(), QPoint(0, 0)).y();
  EXPECT_GT(top, 0);
  EXPECT_LT(bottom, shot.height());
  EXPECT_GT(bottom - top, 200);
}

TEST_F(MainWindowTest, BusyStateBlocksInputAndRepaintRunsNoOtherEvent) {
  MainWindow* main = TheMainWindow();
  CommandButton& b = main->AddToolButton(0, 60, "Open Data File", QPixmap(16, 16));
  int clicks = 0;
  b.Click = [&] { ++clicks; };
  Timer t;
  int ticks = 0;
  t.OnTimer = [&] { ++ticks; };
  t.SetInterval(1);
  auto press = [&] {
    QWidget* w = b.Widget();
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QMouseEvent down(QEvent::MouseButtonPress, at, w->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QMouseEvent up(QEvent::MouseButtonRelease, at, w->mapToGlobal(at), Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(w, &down);
    QApplication::sendEvent(w, &up);
  };
  host().SetBusy(true);
  press();
  QThread::msleep(5);
  host().SetGauge(40);
  host().Repaint();
  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(ticks, 0);
  EXPECT_EQ(main->gauge1.ShownText(), "40%");
  EXPECT_EQ(QApplication::overrideCursor()->shape(), Qt::WaitCursor);
  host().SetBusy(false);
  host().SetGaugeCaption("For Help, press F1");
  press();
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(QApplication::overrideCursor(), nullptr);
  EXPECT_EQ(main->gauge1.ShownText(), "For Help, press F1");
}

}  // namespace
}  // namespace velmo::ui
