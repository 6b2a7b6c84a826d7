// The smallest Qt widgets program that starts as a desktop program does: an application, a
// window with a label shown, and an exit once the event loop is idle, where it prints "window
// shown at <n> ns" (n on the monotonic clock) as "cantiva --quit-at-home" does. The start-up
// benchmark's reference.
#include <QApplication>
#include <QLabel>
#include <QTimer>
#include <chrono>
#include <cstdio>

int main(int argc, char** argv) {
  QApplication app(argc, argv);
  QLabel window(QStringLiteral("Cantiva"));
  window.resize(890, 532);
  window.show();
  QTimer::singleShot(0, &app, [] {
    const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                      std::chrono::steady_clock::now().time_since_epoch())
                                      .count();
    std::printf("window shown at %lld ns\n", nanoseconds);
    std::fflush(stdout);
    QCoreApplication::quit();
  });
  return app.exec();
}
