#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QScreen>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPushButton>
#include <QThread>

#include "platform/host.hpp"
#include "platform/ui/controls.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/picture_box.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/services.hpp"
#include "platform/ui/units.hpp"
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

TEST(TextForWindowsTest, LineBreaksAndMessageDescriptions) {
  EXPECT_EQ(ToQt("a\rb\r\nc\nd"), QString("a\nb\nc\nd"));  // CR alone and CR LF both break lines
  EXPECT_EQ(FromQt("a\nb", true), "a\r\nb");
  EXPECT_EQ(ToQt("Fst \xe9t\xe9"), QString::fromUtf8("Fst \u00e9t\u00e9"));  // Latin-1 bytes
  MessageRequest r{"Exit ?\r\rNow\r\n", MsgButtons::YesNo, MsgIcon::Question, 2, "Velmo"};
  EXPECT_EQ(DescribeMessage(r), "[Velmo] question Yes/No: Exit ?\\n\\nNow\\n");
  EXPECT_EQ(Px(15), 1);
  EXPECT_EQ(Px(-12000), -800);
  EXPECT_EQ(Twips(21), 315);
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

// A child window of the main window with a picture.
class ChildForm final : public Form {
 public:
  static constexpr const char* kName = "ChildForm";
  ChildForm() : Form(kName, "Output. Picture", 4500, 3000, Kind::MdiChild) { Picture1.Move(0, 0, 3000, 1500); }
  PictureBox Picture1{*this, "Picture1"};
};
VELMO_REGISTER_FORM(ChildForm);

// A second child window, so that the Window menu lists two.
class OtherChildForm final : public Form {
 public:
  static constexpr const char* kName = "OtherChildForm";
  OtherChildForm() : Form(kName, "Output. Other", 4500, 3000, Kind::MdiChild) {}
};
VELMO_REGISTER_FORM(OtherChildForm);

[[maybe_unused]] const bool menus_added = [] {
  AddMainWindowSetup([](MainWindow&) {
    MenuNamed("f5").Add("MenuTestSysInfo", "System &Information...").Click = [] { ShowSystemInformation(); };
  });
  return true;
}();

TEST_F(MainWindowTest, HelpOpensBesideTheMainWindowOnItsFirstTopic) {
  QWidget* main = MainWindowWidget();
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  const std::vector<HelpTopicText> topics = HelpTopics();
  ASSERT_FALSE(topics.empty());
  // The offscreen screen has no room beside the main window: the help window opens over it.
  // (Beside a smaller main window: WindowPlacementTest.)
  for (const QRect& at : {screen, QRect(screen.x(), screen.y(), screen.width() / 2, screen.height() / 2)}) {
    main->setGeometry(at);
    QApplication::processEvents();
    ShowHelpContents();
    Form* help = LoadedForm("HelpWindow");
    ASSERT_NE(help, nullptr);
    const QRect h = help->Window()->frameGeometry();
    EXPECT_TRUE(screen.contains(h)) << h.x() << " " << h.y() << " " << h.width() << " " << h.height();
    EXPECT_GE(h.top(), MainMdiArea()->mapToGlobal(QPoint(0, 0)).y());  // below the menu bar and toolbar
    EXPECT_EQ(h.right(), screen.right());
    const std::string shown = help->FindControl("Text2")->ShownText();
    EXPECT_EQ(shown.substr(0, shown.find('\r')), topics.front().title);  // the first topic, shown
    help->Unload();
  }
}

TEST_F(MainWindowTest, HelpSystemInformationChildWindowsAndPictures) {
  // Help by context, contents and keyword search.
  ShowHelp(1000);
  Form* help = LoadedForm("HelpWindow");
  ASSERT_NE(help, nullptr);
  EXPECT_NE(help->FindControl("Text2")->ShownText().find("The main window holds the menus"), std::string::npos);
  ScriptResult r = RunScript("set HelpWindow.Text1 TOOLBAR\nclick HelpWindow.Command1\nsave-list HelpWindow.List1 " +
                             Path("found.txt") + "\nmenu MenuTestSysInfo\nsave-text SysInfo.Text1 " + Path("sys.txt") +
                             "\nclick SysInfo.Command1\n");
  ASSERT_TRUE(r.ok) << r.line << ": " << r.reason;
  // Other windows' topics linked into the program may match too.
  EXPECT_NE(ReadFile(Path("found.txt")).find("  The main window\n"), std::string::npos);
  EXPECT_TRUE(SearchHelp("no such word").empty());
  // The system-information window unloaded itself from its own button.
  EXPECT_EQ(LoadedForm("SysInfo"), nullptr);
  EXPECT_NE(ReadFile(Path("sys.txt")).find("Qt version: 6."), std::string::npos);

  // A child window appears in the Window menu while it is shown.
  ChildForm& child = The<ChildForm>();
  child.Show();

  // F1 opens the topic of the control, else of its form.
  static const HelpTopic form_topic({4242, "Picture window", "Shows a picture.", {}});
  static const HelpTopic control_topic({4243, "The picture", "What is drawn.", {}});
  child.help_context = 4242;
  for (int control_context : {0, 4243}) {
    child.Picture1.help_context = control_context;
    QKeyEvent f1(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(child.Picture1.Widget(), &f1);
    const std::string shown = LoadedForm("HelpWindow")->FindControl("Text2")->ShownText();
    EXPECT_EQ(shown.substr(0, shown.find('\r')), control_context ? "The picture" : "Picture window");
  }
  auto listed = [] {
    std::vector<std::string> out;
    for (QAction* a : MenuNamed("ww").Menu()->actions()) out.push_back(a->text().toStdString());
    return out;
  };
  EXPECT_EQ(listed(), std::vector<std::string>{"&1 Output. Picture"});
  child.Hide();
  EXPECT_TRUE(listed().empty());

  // Drawing stays in the picture; it goes to a .bmp file and to the clipboard.
  child.Picture1.Box(0, 0, 1500, 750, QColor(255, 0, 0), true);
  child.Picture1.Line(0, 1200, 3000, 1200, QColor(0, 0, 255));
  ASSERT_TRUE(SaveBmp(child.Picture1.Image(), Path("picture.bmp")));
  const QImage saved(QString::fromStdString(Path("picture.bmp")));
  ASSERT_FALSE(saved.isNull());
  EXPECT_EQ(saved.pixelColor(10, 10), QColor(255, 0, 0));
  EXPECT_EQ(saved.pixelColor(150, 10), QColor(255, 255, 255));
  EXPECT_EQ(saved.pixelColor(150, 80), QColor(0, 0, 255));
  CopyImageToClipboard(child.Picture1.Image());
  EXPECT_EQ(ClipboardImage().pixelColor(10, 10), QColor(255, 0, 0));
}

// A menu item shows a check mark only while it is checked: an item never checked, or checked and
// then unchecked, is not checkable (Qt draws an empty box in front of a checkable item), and
// choosing an item, which turns a checkable action's mark over in Qt, leaves it as the program set
// it. The Window menu marks the active window alone.
TEST_F(MainWindowTest, MenuItemsShowACheckMarkOnlyWhileChecked) {
  MenuItem& menu = MenuNamed("f5");
  MenuItem& never = menu.Add("MenuTestNever", "Never");
  MenuItem& unchecked = menu.Add("MenuTestUnchecked", "Unchecked");
  MenuItem& checked = menu.Add("MenuTestChecked", "Checked");
  never.SetChecked(false);  // a layout that sets every item's state
  unchecked.SetChecked(true);
  unchecked.SetChecked(false);
  checked.SetChecked(true);
  int clicks = 0;
  for (MenuItem* m : {&never, &unchecked, &checked}) m->Click = [&clicks] { ++clicks; };
  for (int round = 0; round < 2; ++round) {
    SCOPED_TRACE(round == 0 ? "as set" : "after a user chose each item");
    for (MenuItem* m : {&never, &unchecked}) {
      EXPECT_FALSE(m->Action()->isCheckable()) << m->Name();
      EXPECT_FALSE(m->Checked()) << m->Name();
    }
    EXPECT_TRUE(checked.Action()->isCheckable());
    EXPECT_TRUE(checked.Checked());
    for (MenuItem* m : {&never, &unchecked, &checked}) m->Action()->trigger();
  }
  EXPECT_EQ(clicks, 6);

  The<ChildForm>().Show();
  The<OtherChildForm>().Show();
  QMdiArea* area = TheMainWindow()->MdiArea();
  for (const QString active : {"Output. Picture", "Output. Other"}) {
    for (QMdiSubWindow* sub : area->subWindowList())
      if (sub->windowTitle() == active) area->setActiveSubWindow(sub);
    int listed = 0;
    for (QAction* a : MenuNamed("ww").Menu()->actions()) {
      const bool is_active = a->text().endsWith(active);
      EXPECT_EQ(a->isCheckable(), is_active) << a->text().toStdString();
      EXPECT_EQ(a->isChecked(), is_active) << a->text().toStdString();
      ++listed;
    }
    EXPECT_EQ(listed, 2);
  }
}

}  // namespace
}  // namespace velmo::ui
