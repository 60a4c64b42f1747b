/*
 * Brings the program up and down around Qt's event loop. The host, printer and fonts are installed
 * before the main window loads, and on the way out the forms go before the host and printer. The
 * QApplication must exist before StartProgram, which reads the primary screen, and must outlast
 * StopProgram.
 */
#include "platform/ui/startup.hpp"

#include <QApplication>
#include <QScreen>
#include <memory>

#include "platform/host.hpp"
#include "platform/printer.hpp"
#include "platform/ui/fonts.hpp"
#include "platform/ui/form.hpp"
#include "platform/ui/help.hpp"
#include "platform/ui/main_window.hpp"
#include "platform/ui/qt_host.hpp"
#include "platform/ui/qt_printer.hpp"

namespace velmo::ui {
namespace {
std::unique_ptr<QtHost> g_host;
}

void StartProgram() {
  if (!g_host) g_host = std::make_unique<QtHost>();
  InstallHost(g_host.get());
  InstallPrinter(&TheQtPrinter());
  InstallFormFonts();
  Form* main = LoadForm(kMainWindowName);
  const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
  main->Window()->setGeometry(screen);
  main->Show();
  if (QGuiApplication::platformName() != "offscreen") main->Window()->showMaximized();
}

void StopProgram() {
  QuitHelp();
  UnloadAllForms();
  // Looked up afresh, as the main form may still be loaded; null means it is already gone.
  if (Form* main = LoadedForm(kMainWindowName)) main->ForceUnload();
  CollectUnloadedForms();
  DeleteUnloadedWidgets();
  // The installed raw pointer is cleared before g_host destroys the object it points to.
  InstallHost(nullptr);
  InstallPrinter(nullptr);
  g_host.reset();
}

int RunProgram(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Velmo");
  StartProgram();
  const int code = QApplication::exec();
  StopProgram();
  return code;
}

}  // namespace velmo::ui
