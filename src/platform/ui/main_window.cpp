/*
 * Builds the program's top window as one column (menu bar, toolbar panel, child-window area,
 * status panel) and gives other code access to it through `g_main`. The constructor sets that
 * pointer first, creates the nine empty menus and then runs the registered setups, so a setup can
 * look up both the window and its menus. The Window menu's list is rebuilt from the child windows
 * whenever that menu opens, a child is activated or NotifyWindowListChanged is called.
 */
#include "platform/ui/main_window.hpp"

#include <QAction>
#include <QApplication>
#include <QHBoxLayout>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <vector>

#include "platform/ui/help.hpp"
#include "platform/ui/units.hpp"

namespace velmo::ui {
namespace {
MainWindow* g_main = nullptr;
// Created on the first call, so a static initialiser in another file can add a setup whatever the
// order of initialisation.
std::vector<std::function<void(MainWindow&)>>& Setups() {
  static std::vector<std::function<void(MainWindow&)>> setups;
  return setups;
}
// Just the entries FillWindowList added, so that a refill removes these and leaves the menu's own
// items alone.
std::vector<QAction*> g_window_actions;

// Hidden windows take no number: of three windows with the second hidden, the third is listed as
// 2. Without a window or its `ww` menu nothing happens.
void FillWindowList() {
  MenuItem* ww = FindMenuItem("ww");
  if (!g_main || !ww || !ww->Menu()) return;
  for (QAction* a : g_window_actions) {
    ww->Menu()->removeAction(a);
    delete a;
  }
  g_window_actions.clear();
  int n = 0;
  for (QMdiSubWindow* sub : g_main->MdiArea()->subWindowList()) {
    if (!sub->isVisible()) continue;
    ++n;
    auto* a = new QAction(QString("&%1 %2").arg(n).arg(sub->windowTitle()), ww->Menu());
    ShowCheckMark(*a, g_main->MdiArea()->activeSubWindow() == sub);
    // With `sub` as the context object, Qt drops the connection when that window is destroyed, so
    // the captured pointer is not used after it.
    QObject::connect(a, &QAction::triggered, sub, [sub] {
      if (g_main) g_main->MdiArea()->setActiveSubWindow(sub);
    });
    ww->Menu()->addAction(a);
    g_window_actions.push_back(a);
  }
}
}  // namespace

VELMO_REGISTER_FORM(MainWindow);

// The context 1000 must match the `help_context` set in the constructor.
const HelpTopic main_window_topic({1000, "The main window",
                                   "The main window holds the menus, the toolbar and the status bar. The File menu opens "
                                   "a data file and saves or prints the output; the Data menu defines formats, coding "
                                   "regions, genetic codes and sequence sets; Display shows the data and the graphs; "
                                   "Analysis, Overview and Generate start the analyses and write derived data files; "
                                   "Tools holds the stand-alone tools; Window lists the open windows.\r\n\r\nThe "
                                   "status bar shows progress while a computation runs. Press F1 in any window for "
                                   "its help topic.",
                                   {"menu", "toolbar", "status bar", "main window"}});

MainWindow::MainWindow() : Form(kName, "Velmoscope", 12000, 9000, Kind::Window) {
  g_main = this;
  QWidget* root = ContainerWidget();
  auto* layout = new QVBoxLayout(root);
  layout->setContentsMargins(0, 0, 0, 0);
  layout->setSpacing(0);
  auto* bar = new QMenuBar(root);
  layout->setMenuBar(bar);
  menus_ = std::make_unique<MenuBar>(bar);
  botones.Widget()->setFixedHeight(Px(450));
  layout->addWidget(botones.Widget());
  mdi_ = new QMdiArea(root);
  mdi_->setBackground(QColor(128, 128, 128));
  // The stretch of 1 gives this area all the height that the two fixed panels leave.
  layout->addWidget(mdi_, 1);
  mensajes.Widget()->setFixedHeight(Px(390));
  layout->addWidget(mensajes.Widget());
  auto* status = new QHBoxLayout(mensajes.Widget());
  status->setContentsMargins(2, 2, 2, 2);
  gauge1.Widget()->setFixedWidth(Px(2400));
  gauge1.SetFloodColor(QColor(0, 0, 192));
  Panel3D2.SetAlignment(Align::Left);
  Panel3D3.Widget()->setFixedWidth(Px(1500));
  status->addWidget(gauge1.Widget());
  status->addWidget(Panel3D2.Widget(), 1);
  status->addWidget(Panel3D3.Widget());
  gauge1.SetCaption("For Help, press F1");

  for (auto [name, caption] : {std::pair{"f1", "&File"}, {"MenuFormatData", "&Data"}, {"f55", "D&isplay"},
                               {"f3", "&Analysis"}, {"MenuOverview", "&Overview"}, {"MenuGenerate", "&Generate"},
                               {"MenuTools", "&Tools"}, {"ww", "&Window"}, {"f5", "&Help"}})
    menus_->AddMenu(name, caption);
  // The menu item connected its own Click to this signal earlier, so that handler runs before the
  // list is filled.
  QObject::connect(MenuNamed("ww").Menu(), &QMenu::aboutToShow, root, [] { FillWindowList(); });
  QObject::connect(mdi_, &QMdiArea::subWindowActivated, root, [](QMdiSubWindow*) { FillWindowList(); });
  help_context = 1000;
  // Last, because MenuNamed throws for a menu not added yet.
  for (auto& setup : Setups()) setup(*this);
}

// The menu items disconnect from their Qt actions as they go, so they are released here, while the
// widgets still exist.
MainWindow::~MainWindow() {
  for (QAction* a : g_window_actions) delete a;
  g_window_actions.clear();
  menus_.reset();
  // A window built later may have taken the pointer over; it then stays.
  if (g_main == this) g_main = nullptr;
}

// Top 60 plus height 315 ends at 375 twips, inside the 450 of the toolbar panel.
CommandButton& MainWindow::AddToolButton(int index, int left, const std::string& tooltip, const QPixmap& picture) {
  CommandButton& b = SSCommand1.Add(index);
  b.Move(left, 60, 315, 315);
  b.SetToolTip(tooltip);
  b.SetPicture(picture);
  return b;
}

// Without an `on_close` the window may close; a `cancel` already set is left set.
void MainWindow::QueryUnload(bool& cancel, UnloadMode) {
  if (on_close && !on_close()) cancel = true;
}

void MainWindow::UnloadEvent(bool&) {
  // The other windows go first: their widgets belong to this window's.
  UnloadAllForms();
  QCoreApplication::quit();
}

// The constructor runs the list once, so a setup added after the window is built does not reach
// it.
void AddMainWindowSetup(std::function<void(MainWindow&)> setup) { Setups().push_back(std::move(setup)); }

QWidget* MainWindowWidget() { return g_main ? g_main->Window() : nullptr; }
QMdiArea* MainMdiArea() { return g_main ? g_main->MdiArea() : nullptr; }
MainWindow* TheMainWindow() { return g_main; }
void NotifyWindowListChanged() { FillWindowList(); }

}  // namespace velmo::ui
