/*
 * Drives the song lanes for the tests: it opens the view and header column, turns ticks into
 * viewport points, sends mouse gestures and reads the song's lists back as text. OpenLanes() must
 * come first, since the gestures need widget_ and state_. Gestures end in Release(), which
 * repaints so that the next one meets current hit rectangles. The menu helpers rely on timers
 * armed before the click, because a blocking menu holds up the calling code while its own event
 * loop still serves timers.
 */
#include "lanes_fixture.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>
#include <memory>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/rendering/work_rendering_event.h"
#include "view/canvas/scaled_x_axis.h"
#include "works/bean/work.h"

namespace cantiva::test {

namespace {

// With a poll each 10 ms, PickInNextMenu() gives up at the 200th poll.
constexpr int kMenuWaitMs = 2000;
constexpr int kMenuPollMs = 10;
// How long a menu that should not come is waited for.
constexpr int kNoMenuWaitMs = 100;
// Longer than any toast stays with its fades.
constexpr int kToastGoneMs = 4000;

}  // namespace

LanesTest::LanesTest() {
  work().ModifyTone(0, QStringLiteral("C大调"));
  // Stored before the view exists; a test that wants the area closed or lanes hidden overwrites
  // settings between here and OpenLanes().
  WriteSetting(settings::kPreferencesControlArea, true);
}

void LanesTest::WriteSetting(const char* key, bool value) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupPreferences, key, value);
}

void LanesTest::OpenLanes() {
  OpenView();
  // Opening asks for the song's parameters, which holds editing until the pipeline answers.
  Respond(WorkRenderingResponseEvent::UnBlocking);
  // Built after OpenView(), as it takes the state_ that the view uses. The width of 200 leaves
  // room for clicks at fixed points such as (20, 5).
  column_ = std::make_unique<ControlArea>(state_.get(), nullptr);
  column_->resize(200, column_->height());
  column_->show();
  Paint();
}

// repaint() draws before it returns, whereas update() would only queue the drawing and leave the
// next gesture with old rectangles.
void LanesTest::Paint() const { widget_->viewport()->repaint(); }

QWidget* LanesTest::viewport() const { return widget_->viewport(); }

QString LanesTest::TakeToast() {
  // Read first, because advancing the clock makes the toast go away.
  const QString text = ToastText();
  clock_.Advance(kToastGoneMs);
  // The time passed lets the song's parameters be asked for, which holds editing again.
  Respond(WorkRenderingResponseEvent::UnBlocking);
  return text;
}

QPoint LanesTest::At(Lane which, int tick, int dx) const {
  const ControlOp& op = lane(which);
  // At 10 ticks per pixel, tick 3840 with dx 5 gives scene x 389.
  return ViewPoint(
      QPointF(state_->scale_x()->TickToSceneX(tick) + dx, (op.top() + op.bottom()) / 2.0));
}

void LanesTest::Hover(const QPoint& point, Qt::MouseButtons held) const {
  // Delivered as the window system would, whether or not a button is held.
  QMouseEvent move(QEvent::MouseMove, point, viewport()->mapToGlobal(point), Qt::NoButton, held,
                   Qt::NoModifier);
  QApplication::sendEvent(viewport(), &move);
}

void LanesTest::Press(const QPoint& point, Qt::MouseButton button) const {
  QTest::mousePress(viewport(), button, {}, point);
}

void LanesTest::Release(const QPoint& point, Qt::MouseButton button) const {
  QTest::mouseRelease(viewport(), button, {}, point);
  // A release may have changed the song, so the lanes are drawn again before the next gesture.
  Paint();
}

void LanesTest::Click(const QPoint& point, Qt::MouseButton button) const {
  Hover(point);
  Press(point, button);
  Release(point, button);
}

void LanesTest::Drag(const QPoint& from, const QPoint& to) const {
  Hover(from);
  Press(from);
  Hover(to, Qt::LeftButton);
  Release(to);
}

void LanesTest::DoubleClick(const QPoint& point) const {
  // As the window system delivers it: a click, then the second press as a double click.
  Click(point);
  QMouseEvent second(QEvent::MouseButtonDblClick, point, viewport()->mapToGlobal(point),
                     Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(viewport(), &second);
  Release(point);
}

QMenu* LanesTest::ShownMenu() {
  // Returns null after the wait runs out, and also when the popup that came is not a QMenu.
  if (!QTest::qWaitFor([] { return QApplication::activePopupWidget() != nullptr; }, kMenuWaitMs)) {
    return nullptr;
  }
  return qobject_cast<QMenu*>(QApplication::activePopupWidget());
}

void LanesTest::PickInNextMenu(const QString& text) {
  auto* timer = new QTimer(qApp);
  // Shared with the lambda, which outlives this call: the function returns at once and the
  // counting goes on in later timeouts.
  auto polls = std::make_shared<int>(0);
  QObject::connect(timer, &QTimer::timeout, [timer, text, polls] {
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    if (menu == nullptr || !menu->isVisible()) {
      if (++*polls * kMenuPollMs < kMenuWaitMs) return;
      timer->deleteLater();
      ADD_FAILURE() << "no menu for " << text.toStdString();
      return;
    }
    // Stopped before the click, as the entry's action may run events of its own and would
    // otherwise let this timer fire again.
    timer->stop();
    timer->deleteLater();
    for (QAction* action : menu->actions()) {
      if (action->text() != text) continue;
      QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(action).center());
      return;
    }
    // An open blocking menu would hang the test, so it is closed before the failure is recorded.
    menu->close();
    ADD_FAILURE() << "no entry " << text.toStdString();
  });
  timer->start(kMenuPollMs);
}

bool LanesTest::RightClickOpensMenu(const QPoint& point) const {
  bool shown = false;
  QTimer watcher;
  QObject::connect(&watcher, &QTimer::timeout, [&shown] {
    if (QWidget* popup = QApplication::activePopupWidget()) {
      shown = true;
      popup->close();
    }
  });
  // Started before the click for the same reason as in PickInNextMenu(). Any popup counts here,
  // not just a QMenu.
  watcher.start(kMenuPollMs);
  Click(point, Qt::RightButton);
  QTest::qWait(kNoMenuWaitMs);
  return shown;
}

QStringList LanesTest::Entries(const QMenu& menu) {
  QStringList texts;
  for (const QAction* action : menu.actions()) texts.append(action->text());
  return texts;
}

QStringList LanesTest::Tempos() {
  QStringList texts;
  for (int index = 0; index < work().TempoSize(); ++index) {
    const auto tempo = work().GetTempoByIndex(index);
    texts.append(QString::number(tempo->pos()) + ":" + QString::number(tempo->tempo()));
  }
  return texts;
}

// Beats are placed by bar index rather than tick, so 4/4 at the start reads "0:4/4".
QStringList LanesTest::Beats() {
  QStringList texts;
  for (int index = 0; index < work().BeatSize(); ++index) {
    const auto beat = work().GetBeatByIndex(index);
    texts.append(QString::number(beat->bar_index()) + ":" + QString::number(beat->x()) + "/" +
                 QString::number(beat->y()));
  }
  return texts;
}

QStringList LanesTest::Tones() {
  QStringList texts;
  for (int index = 0; index < work().ToneSize(); ++index) {
    const auto tone = work().GetToneByIndex(index);
    texts.append(QString::number(tone->bar_index()) + ":" + tone->tone());
  }
  return texts;
}

QStringList LanesTest::Marks() {
  QStringList texts;
  for (int index = 0; index < work().MarkSize(); ++index) {
    const auto mark = work().GetMarkByIndex(index);
    texts.append(QString::number(mark->pos()) + ":" + mark->mark());
  }
  return texts;
}

}  // namespace cantiva::test
