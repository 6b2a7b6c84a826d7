/*
 * Builds the track page inside a parent window for the page tests, announces the opened work to it
 * and gives the tests ways to drop data, read names and settings and find menus. OpenPage comes
 * first, since the drop and geometry helpers reach into the page's list.
 */
#include "page_fixture.h"

#include <QApplication>
#include <QDrag>
#include <QDropEvent>
#include <QTest>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/track/head/singer_head_item.h"

namespace cantiva::test {

TrackPageTest::TrackPageTest() {
  // A drag is dropped at once at drop_point, without the platform's drag loop. The point is read
  // when the drag runs, so a test sets it beforehand.
  seams_.run_drag = [this](QDrag* drag) { DropAt(*drag->mimeData(), drop_point); };
}

// Deletes the page, a child of parent_, before the fixture's other members go.
TrackPageTest::~TrackPageTest() { parent_.reset(); }

void TrackPageTest::OpenPage() {
  parent_ = std::make_unique<QWidget>();
  parent_->resize(1300, 700);
  page_ = new TrackArea(parent_.get());
  page_->InitView();
  page_->InitData();
  page_->setGeometry(50, 20, 1200, 600);
  parent_->show();
  EXPECT_TRUE(QTest::qWaitForWindowExposed(parent_.get()));
  OpenCurrentWork();
  emit works_.SnOpenWorkSuccessByWorkCenter(0, work_, false);
  QApplication::processEvents();
}

void TrackPageTest::DropAt(const QMimeData& data, const QPoint& point) const {
  QWidget* target = list().viewport();
  // The events come in Qt's own order: enter, move, then drop.
  QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &enter);
  QDragMoveEvent move(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &move);
  QDropEvent drop(point, Qt::MoveAction, &data, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(target, &drop);
}

QRect TrackPageTest::HeadRect(int track_index) const {
  // Track 0 is at place 1 of the list.
  return list().HeadAt(track_index + 1)->geometry();
}

QStringList TrackPageTest::TrackNames() {
  QStringList names;
  for (int index = 0; index < work().TrackSize(); ++index) {
    names.append(work().GetTrackByIndex(index)->name());
  }
  return names;
}

void TrackPageTest::WriteSetting(const char* key, bool value) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences, key, value);
}

bool TrackPageTest::ReadSetting(const char* key) {
  return ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupPreferences, key, false);
}

QMenu* TrackPageTest::ShownMenu(int wait_ms) {
  // Null means that no popup came in time or that it is no QMenu.
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, wait_ms)) {
    return nullptr;
  }
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

QStringList TrackPageTest::Entries(const QMenu& menu) {
  QStringList entries;
  for (const QAction* action : menu.actions()) {
    if (!action->isSeparator()) entries.append(action->text());
  }
  return entries;
}

}  // namespace cantiva::test
