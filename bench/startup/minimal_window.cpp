// The smallest Qt widgets program that starts as a desktop program does: an application, a
// window with a label shown, and an exit once the event loop is idle, where it prints "window
// shown at <n> ns" (n on the monotonic clock) as "cantiva --quit-at-home" does. The start-up
// benchmark's reference.
#include <QApplication>
#include <QLabel>
#include <QTimer>

#include "view/shell/window_shown_report.h"

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Cantiva"));
  window.resize(890, 532);
  window.show();
  QTimer::singleShot(0, &app, [] {
    cantiva::ReportWindowShown("window");
    QCoreApplication::quit();
  });
  return app.exec();
}
