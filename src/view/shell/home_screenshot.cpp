#include "view/shell/home_screenshot.h"

#include <QApplication>
#include <QDir>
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
    // The window is shot as the user sees it settle: with both works lists counted.
    if (home->works()->CountsReported()) {
      Save(home);
    } else {
      connect(home->works(), &HomeWorksWidget::SnCountsReported, home,
              [this, home] { Save(home); });
    }
    return;
  }
}

void HomeScreenshot::Save(HomeWidget* home) {
  QDir().mkpath(folder_);
  home->grab().save(QDir(folder_).filePath(kFileName));
  home->ImmExit();
}

}  // namespace cantiva
