#include "view/shell/quit_at_home.h"

#include <QCoreApplication>
#include <QTimer>
#include <chrono>
#include <cstdio>

#include "models/module/home_module_service.h"

namespace cantiva {

bool QuitAtHome::Requested(const QStringList& arguments) { return arguments.contains(kOption); }

QuitAtHome::QuitAtHome() {
  // Queued: runs after the home-page manager has shown the window in the same emission; the
  // zero timer then waits for the events the showing queued.
  connect(
      HomeModuleService::instance(), &HomeModuleService::SnShowHomePageByHomeService, this,
      [] { QTimer::singleShot(0, QCoreApplication::instance(), &QuitAtHome::ReportAndQuit); },
      Qt::QueuedConnection);
}

void QuitAtHome::ReportAndQuit() {
  // The monotonic clock is the system's: whoever started the program can set its own start
  // time against it.
  const long long nanoseconds = std::chrono::duration_cast<std::chrono::nanoseconds>(
                                    std::chrono::steady_clock::now().time_since_epoch())
                                    .count();
  std::printf("home window shown at %lld ns\n", nanoseconds);
  std::fflush(stdout);
  QCoreApplication::quit();
}

}  // namespace cantiva
