#include "works_page_fixture.h"

#include <QAbstractButton>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "works/project/project_file_manager.h"

namespace cantiva::test {

WorksPageFixture::WorksPageFixture() {
  hub_->InitLocalSave();
  hub_->InitProvider(ModelProvider::DATABASE, true);
  center_ = std::make_unique<UserWorkCenter>();
  scoped_center_ = std::make_unique<ScopedInstanceOverride<UserWorkCenter>>(center_.get());
}

WorksPageFixture::~WorksPageFixture() {
  scoped_center_.reset();
  center_.reset();
}

QStringList WorksPageFixture::SaveWorks(const QList<SavedWork>& works) {
  QList<std::shared_ptr<UserWorkInfo>> records;
  QStringList paths;
  for (const SavedWork& work : works) {
    const QString path = Path(work.relative_path);
    QDir().mkpath(QFileInfo(path).absolutePath());
    EXPECT_TRUE(ProjectFileManager().WriteWorkFile(UserWorkCenter::CreateEmptyWork(), path));
    SetWrittenTime(path, work.time);
    auto record = std::make_shared<UserWorkInfo>();
    record->SetPath(path);
    record->SetOperateTime(work.time);
    record->setSingers(work.singers);
    record->SetDuration(work.duration);
    records.append(record);
    paths.append(path);
  }
  emit hub_->SnReqInsertWorkInfoListByDB(records);
  return paths;
}

void WorksPageFixture::SetWrittenTime(const QString& path, const QDateTime& time) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadWrite));
  ASSERT_TRUE(file.setFileTime(time, QFileDevice::FileModificationTime));
}

std::unique_ptr<UserWorkWidget> WorksPageFixture::LoadedRecentPage() {
  auto page = std::make_unique<UserWorkWidget>();
  QSignalSpy counted(page.get(), &UserWorkWidget::SlNotifyUserWorksCountChange);
  page->InitView();
  page->InitData();
  EXPECT_TRUE(WaitFor([&] { return !counted.isEmpty(); }, 20000));
  page->show();
  return page;
}

QStringList WorksPageFixture::DatabasePaths() {
  QSignalSpy answered(hub_.get(), &ModelProvider::SnRepGetUserWorksSuccessByDB);
  emit hub_->SnReqGetUserWorkInfoListByDB();
  if (!WaitFor([&] { return !answered.isEmpty(); }, 20000)) return {};
  QStringList paths;
  for (const auto& record : answered.at(0).at(0).value<QList<std::shared_ptr<UserWorkInfo>>>()) {
    paths.append(record->GetPath());
  }
  return paths;
}

QString WorksPageFixture::Toast() const {
  return toast_.findChild<QLabel*>("content_text")->text();
}

QListWidget* ListOf(QWidget* page) { return page->findChild<QListWidget*>("list_widget_"); }

ItemUserWorkListWidget* RecentRow(QWidget* page, int index) {
  QListWidget* list = ListOf(page);
  return qobject_cast<ItemUserWorkListWidget*>(list->itemWidget(list->item(index)));
}

QString NameOf(QWidget* row) { return row->findChild<QLabel*>("item_proj_name_lb_")->text(); }

QStringList ShownNames(QWidget* page) {
  QListWidget* list = ListOf(page);
  QStringList names;
  for (int index = 0; index < list->count(); ++index) {
    if (!list->item(index)->isHidden()) names.append(NameOf(list->itemWidget(list->item(index))));
  }
  return names;
}

QStringList RightClickMenu(QWidget* page, int index, const QString& choice) {
  QListWidget* list = ListOf(page);
  const QPoint at =
      index < list->count() ? list->visualItemRect(list->item(index)).center() : QPoint(10, 10);
  QStringList texts;
  QTimer watcher;
  watcher.setInterval(10);
  QObject::connect(&watcher, &QTimer::timeout, [&] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) return;
    // A user picks from a menu that already holds the focus. Choosing earlier lets the menu's
    // late activation take the focus from the inline editor the choice opens, which ends it.
    if (QGuiApplication::focusWindow() != menu->windowHandle()) return;
    watcher.stop();
    QAction* chosen = nullptr;
    for (QAction* action : menu->actions()) {
      if (action->isSeparator()) continue;
      texts.append(action->text());
      if (action->text() == choice) chosen = action;
    }
    menu->close();
    if (chosen != nullptr) chosen->trigger();
  });
  watcher.start();
  QContextMenuEvent event(QContextMenuEvent::Mouse, at, list->viewport()->mapToGlobal(at));
  QApplication::sendEvent(list->viewport(), &event);
  QApplication::processEvents();
  return texts;
}

void ClickRow(QWidget* page, int index) {
  QListWidget* list = ListOf(page);
  list->scrollToItem(list->item(index));
  auto* name = list->itemWidget(list->item(index))->findChild<QLabel*>("item_proj_name_lb_");
  QTest::mouseClick(name, Qt::LeftButton);
}

void ClickBox(QAbstractButton* box) {
  QTest::mouseClick(box, Qt::LeftButton, Qt::NoModifier, QPoint(7, box->height() / 2));
}

}  // namespace cantiva::test
