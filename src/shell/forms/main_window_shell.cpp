// Builds the main window of the program on the windowing layer: the menu tree and the toolbar
// drawn from the shell's menu model, the start-up picture and the clock, the start-up sequence,
// and the Qt implementation of the window services the shell logic calls.
#include <QApplication>
#include <QIcon>
#include <QPainterPath>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QPixmap>
#include <QPointer>
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <map>

#include "data/data_model.hpp"
#include "data/genetic_code.hpp"
#include "data/run_state.hpp"
#include "data/startup_tables.hpp"
#include "platform/clock.hpp"
#include "platform/encoding.hpp"
#include "platform/ui/dialogs.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/menu.hpp"
#include "platform/ui/qt_printer.hpp"
#include "platform/ui/script.hpp"
#include "platform/ui/services.hpp"
#include "platform/ui/units.hpp"
#include "platform/windows.hpp"
#include "shell/commands.hpp"
#include "shell/dialog_table.hpp"
#include "shell/enabling.hpp"
#include "shell/forms/output_forms.hpp"
#include "shell/forms/output_services.hpp"
#include "shell/forms/shell_forms.hpp"
#include "shell/forms/splash_picture.hpp"
#include "shell/main_exit.hpp"
#include "shell/menu_model.hpp"
#include "shell/output_hooks.hpp"
#include "shell/recent_files.hpp"
#include "shell/run_helpers.hpp"
#include "shell/splash.hpp"

namespace velmo {
namespace {

using ui::MainWindow;

// --- Toolbar pictures ---------------------------------------------------------------------

// The picture of each toolbar index, from the project's resources (pictures/README.md).
const char* const kButtonPictures[12] = {
    "document-open",   "process-stop",  "document-save",          "document-print",
    "edit-find",       "x-office-presentation", "dialog-information", "edit-select-all",
    "accessories-calculator", "help-browser", "applications-games", "system-users"};

QIcon ButtonIcon(int index) {
  QIcon icon;
  for (int side : {16, 22, 24, 32})
    icon.addFile(QString(":/toolbar/%1x%1/%2.png").arg(side).arg(kButtonPictures[index]), QSize(side, side));
  return icon;
}

// The normal picture, or its greyed form (the picture drawn disabled by the style), at the size
// that fits a 315-twip button at the screen's resolution.
QPixmap ButtonPicture(int index, bool greyed) {
  const int side = ui::Px(315) - 4;
  return ButtonIcon(index).pixmap(QSize(side, side), greyed ? QIcon::Disabled : QIcon::Normal);
}

}  // namespace

// The program's own icon: a double helix, one strand blue and one red, with grey rungs.
QIcon ProgramIcon() {
  QIcon icon;
  for (int side : {16, 24, 32, 48, 64, 128}) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter g(&pm);
    g.setRenderHint(QPainter::Antialiasing);
    constexpr int kSteps = 48;
    constexpr double kTurns = 1.5;
    const double width = std::max(1.0, side / 10.0);
    auto x_at = [side](double t, double sign) {
      return side / 2.0 + sign * side * 0.3 * std::sin(2 * M_PI * kTurns * t);
    };
    auto y_at = [side](double t) { return side * (0.08 + 0.84 * t); };
    g.setPen(QPen(QColor(150, 150, 150), std::max(1.0, width / 2)));
    for (int k = 1; k < 12; ++k) {
      const double t = k / 12.0;
      g.drawLine(QPointF(x_at(t, 1), y_at(t)), QPointF(x_at(t, -1), y_at(t)));
    }
    for (const auto& [sign, colour] : {std::pair{1.0, QColor(0, 0, 255)}, std::pair{-1.0, QColor(220, 0, 0)}}) {
      QPainterPath strand;
      strand.moveTo(x_at(0, sign), y_at(0));
      for (int i = 1; i <= kSteps; ++i) {
        const double t = static_cast<double>(i) / kSteps;
        strand.lineTo(x_at(t, sign), y_at(t));
      }
      g.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
      g.drawPath(strand);
    }
    g.end();
    icon.addPixmap(pm);
  }
  return icon;
}

namespace {

// --- The main window's parts ----------------------------------------------------------------

struct ShellWindow {
  QPointer<SplashPanel> splash;
  QPointer<QWidget> panel3d4, panel3d7;
  ui::Timer timer;
  std::map<std::string, ui::MenuItem*> items;
};
ShellWindow* g_shell = nullptr;

std::string ClockText() {
  const DateTime t = Now();
  return FormatDateTime(t, "dd/mm/yy") + " " + FormatDateTime(t, "hh:mm");
}

// "mnuFicheros(1)" -> {"mnuFicheros", 1}; "leer" -> {"leer", -1}.
std::pair<std::string, int> SplitName(const std::string& name) {
  const auto open = name.find('(');
  if (open == std::string::npos) return {name, -1};
  return {name.substr(0, open), std::stoi(name.substr(open + 1))};
}

bool HasChildren(const MenuModel& model, const std::string& name) {
  for (const auto& i : model.Items())
    if (i.parent == name) return true;
  return false;
}

void SyncItem(const MenuItemState& s) {
  if (!g_shell) return;
  auto it = g_shell->items.find(s.name);
  if (it == g_shell->items.end()) return;
  ui::MenuItem* m = it->second;
  if (!s.Separator()) m->SetCaption(DisplayText(s.caption));
  m->SetEnabled(s.enabled);
  m->SetVisible(s.visible);
  if (!s.Separator() && !HasChildren(MainMenu(), s.name) && s.parent.size()) m->SetChecked(s.checked);
}

void SyncButton(MainWindow& w, const ToolbarButtonState& b) {
  if (!w.SSCommand1.Has(b.index)) return;
  ui::CommandButton& c = w.SSCommand1(b.index);
  c.SetPicture(ButtonPicture(b.index, b.greyed));
  c.SetToolTip(b.tooltip);
  c.tag = b.greyed ? "greyed" : "normal";
}

void SyncPanel(MainWindow& w, const std::string& name) {
  const std::string text = MainMenu().Panel(name);
  if (name == "Caption") w.SetCaption(DisplayText(text));
  if (name == "Panel3D3") w.Panel3D3.SetCaption(text);
  if (name == "Panel3D4" && g_shell && g_shell->panel3d4) g_shell->panel3d4->setAccessibleName(QString::fromStdString(text));
  if (name == "Panel3D7" && g_shell && g_shell->panel3d7) g_shell->panel3d7->setAccessibleName(QString::fromStdString(text));
}

void OnModelChange(const std::string& name) {
  MainWindow* w = ui::TheMainWindow();
  if (!w || !g_shell) return;
  MenuModel& model = MainMenu();
  if (name.empty()) {
    for (const auto& i : model.Items()) SyncItem(i);
    for (const auto& b : model.Buttons()) SyncButton(*w, b);
    for (const char* p : {"Caption", "Panel3D3", "Panel3D4", "Panel3D7"}) SyncPanel(*w, p);
    return;
  }
  if (name.rfind("SSCommand1(", 0) == 0) {
    SyncButton(*w, model.Button(SplitName(name).second));
    return;
  }
  if (model.Has(name)) {
    SyncItem(model.Item(name));
    return;
  }
  SyncPanel(*w, name);
}

void BuildMenus(MainWindow& w) {
  MenuModel& model = MainMenu();
  for (const auto& s : model.Items()) {
    ui::MenuItem* m = nullptr;
    if (s.parent.empty()) {
      m = ui::FindMenuItem(s.name);
      if (!m) m = &w.Menus().AddMenu(s.name, s.caption);
    } else {
      ui::MenuItem* parent = g_shell->items.at(s.parent);
      const auto [base, index] = SplitName(s.name);
      if (HasChildren(model, s.name))
        m = &parent->AddSubmenu(base, s.caption, index);
      else
        m = &parent->Add(base, s.Separator() ? "-" : DisplayText(s.caption), s.shortcut, index);
    }
    g_shell->items[s.name] = m;
    if (!s.Separator()) {
      const std::string name = s.name;
      if (HasCommand(name)) m->Click = [name] { RunCommand(name); };
    }
    SyncItem(s);
  }
}

void BuildToolbar(MainWindow& w) {
  for (const auto& b : MainMenu().Buttons()) {
    ui::CommandButton& c = w.AddToolButton(b.index, b.left, b.tooltip, ButtonPicture(b.index, b.greyed));
    c.tag = b.greyed ? "greyed" : "normal";
  }
  w.SSCommand1.OnClick([](int index) { ToolbarClick(index); });
  // Two hidden panels: the active data file and the number of open files.
  auto* p4 = new QWidget(w.botones.Widget());
  p4->setObjectName("Panel3D4");
  p4->hide();
  auto* p7 = new QWidget(w.botones.Widget());
  p7->setObjectName("Panel3D7");
  p7->hide();
  g_shell->panel3d4 = p4;
  g_shell->panel3d7 = p7;
}

void HideSplash() {
  if (!g_shell) return;
  if (g_shell->splash) g_shell->splash->hide();
  g_shell->timer.SetInterval(60000);
}

void TimerTick() {
  if (!g_shell || !ui::TheMainWindow()) return;
  SplashPanel* s = g_shell->splash;
  if (s && s->paused == 0 && SplashHidden == 0) {
    s->helix.StepRandom();
    s->update();
  }
  MainMenu().SetPanel("Panel3D3", ClockText());
}

// The start-up sequence of the main window.
void SetUpMainWindow(MainWindow& w) {
  delete g_shell;
  g_shell = new ShellWindow;
  MenuModel& model = MainMenu();
  model.Reset();
  BuildMenus(w);
  BuildToolbar(w);
  // Every window of the program shows the program's icon.
  QApplication::setWindowIcon(ProgramIcon());
  w.Window()->setWindowIcon(QApplication::windowIcon());
  model.SetListener(OnModelChange);
  // 1. Version label: "Ver. 1.00.0" from its sixth character, at most four characters.
  const std::string version_text = "Ver. 1.00.0";
  std::string version = version_text.substr(5);
  if (version.size() > 4) version = version.substr(0, 4);
  // 2.-3. Start-up tables, the standard genetic code, the defaults.
  ShowStartUpToolbarPictures = [] {
    for (int i = 0; i < 12; ++i)
      MainMenu().SetButtonGreyed(i, !(i == 0 || i == 8 || i == 9 || i == 10));
  };
  InitAnalysisNamesAndPrinterFont();
  InitGeneticCodeNames();
  InitChromosomeTypeNames();
  SetGeneticCode(0);
  InitDefaultSettings();
  // 4.-7.
  ExitConfirmed = 0;
  OutputKind = 0;
  CurrentFileSlot = 0;
  OpenDataFileCount = 0;
  ShowAnalysisNameInStatus();
  UpdateMainCaption();
  ShowIdentityDots = 1;
  PolymorphicLowerCase = 1;
  // 9.-10. The start-up picture covers the child-window area, the whole client area between the
  // toolbar and the status bar, until it is hidden.
  auto* splash = new SplashPanel(w.MdiArea());
  splash->version = version;
  splash->helix.Init(ui::Twips(splash->height()));  // laid out again as the area takes its size
  g_shell->splash = splash;
  SplashHidden = 0;
  OnSplashHidden = HideSplash;
  // Every output, graph, data or tool window is a child window: it never opens behind the picture.
  w.on_child_shown = HideSplashPanel;
  g_shell->timer.OnTimer = TimerTick;
  g_shell->timer.SetInterval(150);
  // 11. The clock.
  model.SetPanel("Panel3D3", ClockText());
  // 13. Help context 1000 (F1 in the main window).
  w.help_context = 1000;
  // 14. The recent files.
  fConsultaCFA();
  // Closing the window runs Exit: it ends the program or keeps the window open.
  w.on_close = [] { return salida_programa() != 0; };
}

// --- The window services on the windowing layer -------------------------------------------

class QtWindows final : public WindowServices {
 public:
  void Unload(const std::string& form) override {
    if (ui::Form* f = ui::LoadedForm(form)) f->Unload();
  }
  void Reload(const std::string& form) override {
    if (ui::Form* f = ui::LoadForm(form)) f->Show();
  }
  void Hide(const std::string& form) override {
    if (ui::Form* f = ui::LoadedForm(form)) f->Hide();
  }
  void Repaint(const std::string& what) override {
    MainWindow* w = ui::TheMainWindow();
    if (!w) return;
    if (what == "botones") w->botones.Widget()->repaint();
    else if (what == "mensajes") w->mensajes.Widget()->repaint();
    else if (what == "panel3d1") {
      if (g_shell && g_shell->splash) g_shell->splash->repaint();
    } else if (ui::Form* f = ui::LoadedForm(what)) {
      f->Window()->repaint();
    }
  }
  void BringMainToFront() override {
    if (MainWindow* w = ui::TheMainWindow()) w->BringToFront();
  }
  void RestoreNormal(const std::string& form) override {
    if (ui::Form* f = ui::LoadedForm(form))
      if (f->Window()->isMinimized() || f->Window()->isMaximized()) f->Window()->showNormal();
  }
  bool HelpContents() override {
    ui::ShowHelpContents();
    return true;
  }
  bool HelpSearch() override {
    ui::ShowHelpSearch();
    return true;
  }
  void HelpQuit() override { ui::QuitHelp(); }
  bool OpenAddress(const std::string& address) override { return ui::OpenUrl(address); }
  [[noreturn]] void EndProcess(int status) override { ui::EndProgramProcess(status); }
};

QtWindows qt_windows;

std::string ActiveChildName() {
  QMdiArea* mdi = ui::MainMdiArea();
  if (!mdi || !mdi->activeSubWindow()) return "";
  for (ui::Form* f : ui::LoadedForms())
    if (f->Window() == mdi->activeSubWindow()) return f->Name();
  return "";
}

void InstallHooks() {
  InstallOutputServicesOfWindows();
  shell_hooks.PrintDialog = [] { return ui::ShowPrintDialog(); };
  shell_hooks.UseDefaultPrinter = [] { ui::TheQtPrinter().UseDefaultTarget(); };
  shell_hooks.PageSetupDialog = [] {
    auto o = ui::ShowPageSetup(PrinterOrientation == 2 ? PageOrientation::Landscape : PageOrientation::Portrait);
    if (!o) return 0;
    return *o == PageOrientation::Landscape ? 2 : 1;
  };
  shell_hooks.ActiveChild = ActiveChildName;
  // A finished run names itself in the text window's title panel.
  shell_hooks.SetTextOutputTitle = [](const std::string& title) {
    if (auto* text = static_cast<Form5*>(ui::LoadedForm(Form5::kName))) text->Panel3D1.SetCaption(title);
  };
  // What the output windows, printing, saving and the session log ask of the main window.
  OutputHooks& out = output_hooks();
  out.refresh_open_windows = RefreshOpenWindows;
  out.bring_main_window_to_front = [] { windows().BringMainToFront(); };
  out.repaint_data_information = [] { windows().Repaint("Form1"); };
  out.show_analysis_name_in_status = ShowAnalysisNameInStatus;
  out.set_menu_item = [](const std::string& item, const std::string& caption, bool enabled) {
    MainMenu().SetCaption(item, caption);
    MainMenu().SetEnabled(item, enabled);
  };
  out.track_output_windows = TrackOutputWindows;
  out.set_toolbar_state = SetToolbarState;
  out.open_graph_window = [] { RunCommand("grafics"); };
}

}  // namespace

void InstallShellForms() {
  static bool installed = false;
  if (installed) return;
  installed = true;
  InstallWindows(&qt_windows);
  InstallHooks();
  ui::AddMainWindowSetup(SetUpMainWindow);
  RegisterShellDialogs();
}

}  // namespace velmo
