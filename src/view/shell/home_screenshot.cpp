#include "view/shell/home_screenshot.h"

#include <QApplication>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QTimer>

#include "models/module/home_module_service.h"
#include "view/home/home_widget.h"
#include "view/home/works/home_works_widget.h"

namespace cantiva {

QString HomeScreenshot::FolderFromArguments(const QStringList& arguments) {
  const qsizetype index = arguments.indexOf(kOption);
  return index >= 0 ? arguments.value(index + 1) : QString();
}

HomeScreenshot::HomeScreenshot(QString folder) : folder_(std::move(folder)) {
  // Queued: runs after the home-page manager has shown the window in the same emission.
  connect(HomeModuleService::instance(), &HomeModuleService::SnShowHomePageByHomeService, this,
          &HomeScreenshot::Shoot, Qt::QueuedConnection);
}

void HomeScreenshot::Shoot() {
  for (QWidget* widget : QApplication::topLevelWidgets()) {
    auto* home = qobject_cast<HomeWidget*>(widget);
    if (home == nullptr || !home->isVisible()) continue;
    // The window is shot as the user sees it settle: with both works lists counted, and
    // after the event loop has laid out the tab texts the counts changed.
    if (home->works()->CountsReported()) {
      Save(home);
    } else {
      connect(
          home->works(), &HomeWorksWidget::SnCountsReported, home, [this, home] { Save(home); },
          Qt::QueuedConnection);
    }
    return;
  }
}

void HomeScreenshot::Save(HomeWidget* home) {
  // The counts changed the tab texts: every layout takes its new sizes before the shot.
  for (QLayout* layout : home->findChildren<QLayout*>()) layout->invalidate();
  for (QLayout* layout : home->findChildren<QLayout*>()) layout->activate();
  QDir().mkpath(folder_);
  home->grab().save(QDir(folder_).filePath(kFileName));
  home->ImmExit();
}

}  // namespace cantiva
