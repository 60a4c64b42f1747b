// The start-up picture and the about box as drawn: the title card's letters follow one another
// by their real advances at 96 and 192 dpi, the picture covers the whole child-window area until
// the user first asks for something, no window the user asked for opens behind it, and the about
// box's picture column shows the program's icon. The pictures are saved as PNG in the test's
// output folder.
#include <gtest/gtest.h>

#include <QAction>
#include <QImage>
#include <QMdiArea>
#include <QMenu>
#include <QPalette>
#include <QWidget>

#include "platform/state.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/startup.hpp"
#include "platform/ui/units.hpp"
#include "shell/forms/splash_picture.hpp"
#include "shell/splash.hpp"
#include "support/end_to_end.hpp"

namespace velmo {
namespace {

// The colour at a point given in the widget's own (device-independent) pixels.
QColor At(const QImage& shot, int x, int y) {
  const qreal r = shot.devicePixelRatio();
  return shot.pixelColor(static_cast<int>(x * r), static_cast<int>(y * r));
}

// Whether the child window is what the main window shows at the window's middle: nothing, the
// start-up picture or another child window, lies over it there.
bool OnTopAtItsMiddle(const ui::Form& f) {
  QWidget* main = ui::MainWindowWidget();
  QWidget* top = main->childAt(f.Window()->mapTo(main, f.Window()->rect().center()));
  return top && (top == f.Window() || f.Window()->isAncestorOf(top));
}

// The main window's start-up picture (null: none).
SplashPanel* StartPicture() {
  QWidget* main = ui::MainWindowWidget();
  return main ? main->findChild<SplashPanel*>("Panel3D1") : nullptr;
}

// Chooses the window's entry in the Window menu, as a click on it does.
void ChooseInWindowMenu(const ui::Form& f) {
  ui::NotifyWindowListChanged();
  for (QAction* a : ui::MenuNamed("ww").Menu()->actions())
    if (a->text().endsWith(" " + f.Window()->windowTitle())) {
      a->trigger();
      return;
    }
  ADD_FAILURE() << "the Window menu lists no " << f.Name();
}

class SplashPictureTest : public test::EndToEndTest {
 protected:
  SplashPictureTest() : EndToEndTest("shell") {}
  void Save(QWidget* w, const std::string& name) const {
    EXPECT_TRUE(w->grab().toImage().save(QString::fromStdString(Path(name))));
  }
};

TEST(TitleCardLayout, LettersFollowTheirAdvancesInsideTheCardAtEveryResolution) {
  for (int dpi : {96, 192}) {
    SCOPED_TRACE(dpi);
    QImage device(1, 1, QImage::Format_RGB32);
    device.setDotsPerMeterX(qRound(dpi / 0.0254));
    device.setDotsPerMeterY(qRound(dpi / 0.0254));
    const QSize panel(1280, 720);
    const TitleCardLayout card = LayOutTitleCard(panel, "1.00", &device);
    ASSERT_EQ(card.letters.size(), 5U);
    EXPECT_TRUE(QRectF(QPointF(0, 0), QSizeF(panel)).contains(card.card));
    // "Velmo" is one word: each letter starts where the previous one's advance ends.
    for (std::size_t k = 1; k < card.letters.size(); ++k)
      EXPECT_DOUBLE_EQ(card.letters[k].left(), card.letters[k - 1].right()) << k;
    std::vector<QRectF> boxes = card.letters;
    boxes.push_back(card.version);
    boxes.push_back(card.name);
    boxes.insert(boxes.end(), card.lines.begin(), card.lines.end());
    for (std::size_t a = 0; a < boxes.size(); ++a) {
      EXPECT_GT(boxes[a].width(), 0) << a;
      EXPECT_TRUE(card.card.contains(boxes[a])) << a;
      for (std::size_t b = a + 1; b < boxes.size(); ++b) EXPECT_FALSE(boxes[a].intersects(boxes[b])) << a << " " << b;
    }
  }
}

TEST_F(SplashPictureTest, ThePictureCoversTheChildWindowAreaUntilTheFileMenuOpens) {
  Start();
  ui::MainWindow* main = ui::TheMainWindow();
  ASSERT_NE(main, nullptr);
  SplashPanel* splash = StartPicture();
  ASSERT_TRUE(splash && splash->isVisible());
  QMdiArea* area = main->MdiArea();
  EXPECT_EQ(splash->mapTo(main->Window(), QPoint(0, 0)), area->mapTo(main->Window(), QPoint(0, 0)));
  EXPECT_EQ(splash->size(), area->size());
  EXPECT_EQ(SplashHelix::RowCountFor(ui::Twips(splash->height())), splash->helix.RowCount());
  for (int k = 0; k <= splash->helix.RowCount(); ++k) splash->helix.StepRandom();
  // Nothing of the child-window area's own background shows between the toolbar and the status bar
  // (the title card's frame, drawn in the same grey, aside).
  const QImage shot = main->Window()->grab().toImage();
  const QPoint origin = area->mapTo(main->Window(), QPoint(0, 0));
  const QRect client(origin, area->size());
  const QRectF card = LayOutTitleCard(splash->size(), splash->version, splash).card.translated(origin);
  const QColor backdrop = area->background().color();
  int backdrop_pixels = 0;
  for (int y = client.top(); y <= client.bottom(); y += 4)
    for (int x = client.left(); x <= client.right(); x += 4)
      backdrop_pixels += !card.contains(QPointF(x, y)) && At(shot, x, y) == backdrop;
  EXPECT_EQ(backdrop_pixels, 0);
  Save(main->Window(), "start_picture.png");

  ASSERT_TRUE(Continue("menu f1\n", "file_menu.log").ok);
  EXPECT_FALSE(splash->isVisible());
}

TEST_F(SplashPictureTest, TheResultsOfAFileOpenedByItsShortcutAreNotCoveredByThePicture) {
  Start();
  SplashPanel* splash = StartPicture();
  ASSERT_TRUE(splash && splash->isVisible());
  // Ctrl+O reaches Open without opening the File menu; DNA Polymorphism in sliding windows gives
  // the report and its table.
  const auto r = Continue("file " + Fixture("../poldiv/genes.nex") + "\nkey Ctrl+O\nclick Form1.Command1\n"
                          "expect-caption zuvodadu \"Velmoscope - genes.nex\"\n"
                          "menu MenuDnaPol\nclick Form9.Check3D2\nclick Form9.Command2\n",
                          "shortcut.log");
  ASSERT_SCRIPT_OK(r);
  EXPECT_FALSE(splash->isVisible());
  ui::Form* report = ui::LoadedForm("Form5");
  ui::Form* table = ui::LoadedForm("Form10");
  ASSERT_TRUE(report && report->Visible());
  ASSERT_TRUE(table && table->Visible());
  EXPECT_TRUE(OnTopAtItsMiddle(*report) || OnTopAtItsMiddle(*table));
  // The Window menu brings each forward, over the other where they overlap.
  for (ui::Form* f : {report, table, report}) {
    ChooseInWindowMenu(*f);
    EXPECT_TRUE(OnTopAtItsMiddle(*f)) << f->Name();
  }
}

TEST_F(SplashPictureTest, EveryRoadToADataFileAndEveryChildWindowHidesThePicture) {
  // Each road from the start, the Open dialog cancelled: the shortcut and the toolbar button open
  // no menu, and the Tools menu's opening leaves the picture; the calculator is a child window.
  for (const char* road : {"file cancel\nkey Ctrl+O\n", "file cancel\nclick zuvodadu.SSCommand1(0)\n",
                           "menu MenuCalculator\n"}) {
    SCOPED_TRACE(road);
    ui::StartProgram();
    SplashPanel* splash = StartPicture();
    ASSERT_TRUE(splash && splash->isVisible());
    EXPECT_SCRIPT_OK(ui::RunScript(road, Path("road.log")));
    EXPECT_EQ(SplashHidden, -1);
    EXPECT_FALSE(splash->isVisible());
    ui::StopProgram();
    ResetProgramState();
  }
}

TEST_F(SplashPictureTest, TheAboutBoxShowsAPictureLeftOfItsTexts) {
  Start();
  ASSERT_TRUE(Continue("menu acerca\n", "about.log").ok);
  ui::Form* about = ui::LoadedForm("AcercaDe");
  ASSERT_NE(about, nullptr);
  Save(about->Window(), "about_box.png");
  // The column left of the texts, down to the end of the title block, is not all background.
  const QImage shot = about->Window()->grab().toImage();
  const QColor background = about->Window()->palette().color(QPalette::Window);
  const QRect column(0, 0, ui::Px(1200), ui::Px(1200));
  int drawn = 0;
  for (int y = column.top(); y < column.bottom(); ++y)
    for (int x = column.left(); x < column.right(); ++x) drawn += At(shot, x, y) != background;
  EXPECT_GT(drawn, column.width() * column.height() / 10);
}

}  // namespace
}  // namespace velmo
