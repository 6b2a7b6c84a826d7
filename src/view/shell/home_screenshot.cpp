#include "view/shell/home_screenshot.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QLayout>
#include <QPixmap>
#include <QTimer>

#include "models/module/home_module_service.h"
#include "models/work/user_work_center.h"
#include "view/create/open_editor_window.h"
#include "view/home/home_widget.h"
#include "view/home/works/home_works_widget.h"

namespace cantiva {

namespace {

// How often and how long the editor is watched for its open work.
constexpr int kEditorPollMs = 50;
constexpr int kEditorWaitMs = 15000;

}  // namespace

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
  ShootEditor(OpenEditorWindow(UserWorkCenter::New, -1, QString()));
}

void HomeScreenshot::ShootEditor(QWidget* editor) {
  auto* poll = new QTimer(this);
  const QDeadlineTimer deadline(kEditorWaitMs);
  connect(poll, &QTimer::timeout, this, [this, editor, poll, deadline] {
    const bool open = UserWorkCenter::instance()->GetCurWork() != nullptr && editor->isVisible() &&
                      !editor->windowTitle().isEmpty();
    if (!open && !deadline.hasExpired()) return;
    poll->deleteLater();
    if (open) editor->grab().save(QDir(folder_).filePath(kEditorFileName));
    // The editor's own close ends the program, as the user's would.
    editor->close();
  });
  poll->start(kEditorPollMs);
}

}  // namespace cantiva
