// Velmo's entry point: starts the main window.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QMainWindow window;
  window.setWindowTitle("Velmoscope");
  window.showMaximized();
  return app.exec();
}
