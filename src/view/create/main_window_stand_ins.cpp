#include "view/create/main_window_stand_ins.h"

#include <QDockWidget>
#include <QVBoxLayout>

#include "models/work/user_work_center.h"
#include "view/track/track_state.h"
#include "view/track/track_widget.h"

namespace cantiva::stand_in {

namespace {

// A page named |name| whose single child fills it.
QWidget* Page(QWidget* parent, const char* name) {
  auto* page = new QWidget(parent);
  page->setObjectName(QString::fromLatin1(name));
  auto* layout = new QVBoxLayout(page);
  layout->setContentsMargins(0, 0, 0, 0);
  return page;
}

}  // namespace

QWidget* MakeTrackArea(QWidget* parent) {
  QWidget* page = Page(parent, "TrackArea");
  auto* state = new TrackState(nullptr, page);
  auto* view = new TrackWidget(state, page);
  view->InitSn();
  page->layout()->addWidget(view);
  if (UserWorkCenter::instance()->GetCurWork()) state->SyncAllTrackToScene(true);
  QObject::connect(UserWorkCenter::instance(), &UserWorkCenter::SnOpenWorkSuccessByWorkCenter,
                   state, [state] { state->SyncAllTrackToScene(true); });
  return page;
}

QWidget* MakeEmpty(QWidget* parent, const char* name) {
  auto* widget = new QWidget(parent);
  widget->setObjectName(QString::fromLatin1(name));
  return widget;
}

QWidget* MakeKeyboard(QWidget* parent) {
  QWidget* keyboard = MakeEmpty(parent, "KeyboardPiano");
  keyboard->setWindowFlag(Qt::Tool);
  keyboard->hide();
  return keyboard;
}

}  // namespace cantiva::stand_in
