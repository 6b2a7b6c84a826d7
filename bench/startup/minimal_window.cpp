// The smallest Qt widgets program that starts as a desktop program does: an application, a
// window with a label shown, and an exit once the event loop is idle. The start-up benchmark's
// reference.
#include <QApplication>
#include <QLabel>
#include <QTimer>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Cantiva"));
  window.resize(890, 532);
  window.show();
  QTimer::singleShot(0, &app, &QCoreApplication::quit);
  return app.exec();
}
