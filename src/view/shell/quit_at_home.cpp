#include "view/shell/quit_at_home.h"

#include <QCoreApplication>
#include <QTimer>

#include "models/module/home_module_service.h"
#include "view/shell/window_shown_report.h"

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
  ReportWindowShown("home window");
  QCoreApplication::quit();
}

}  // namespace cantiva
