// Start-up of the windowed program.
#include <QApplication>
#include <QMainWindow>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QApplication::setApplicationName("Zanth 2.0");
  QMainWindow window;
  window.setWindowTitle("Zanth 2.0");
  window.show();
  return QApplication::exec();
}
