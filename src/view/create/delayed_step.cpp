/*
 * Runs a callback once after a delay, on a UiClock timer that deletes itself.
 */
#include "view/create/delayed_step.h"

#include <QObject>

#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"

namespace cantiva {

void RunAfter(QObject* context, int delay_ms, std::function<void()> step) {
  UiTimer* timer = UiClock::instance()->CreateTimer(context);
  timer->setSingleShot(true);
  QObject::connect(timer, &UiTimer::timeout, context, [timer, step = std::move(step)] {
    // deleteLater() only queues the deletion, so |step|, stored in this connection, still exists
    // when called.
    timer->deleteLater();
    step();
  });
  timer->start(delay_ms);
}

}  // namespace cantiva
