/*
 * Measures a period of editing and reports its end when the window stays minimised too long.
 * Minimised starts a single-shot timer, and its timeout sends the exit with the seconds since the
 * start. Restored stops the timer, or begins and reports a new period if the limit has passed.
 */
#include "view/create/editing_period.h"

#include "models/telemetry/sensor_center.h"
#include "view/common/clock/ui_clock.h"
#include "view/common/clock/ui_timer.h"

namespace cantiva {

namespace {

constexpr double kMsPerSecond = 1000.0;

qint64 NowMs() { return UiClock::instance()->MonotonicMs(); }

}  // namespace

EditingPeriod::EditingPeriod(QObject* parent)
    : QObject(parent), timer_(UiClock::instance()->CreateTimer(this)) {
  timer_->setSingleShot(true);
  connect(timer_, &UiTimer::timeout, this, &EditingPeriod::End);
}

void EditingPeriod::Start() { start_ms_ = NowMs(); }

void EditingPeriod::Minimised() {
  // A repeated call must not restart the background time.
  if (minimised_) return;
  minimised_ms_ = NowMs();
  timer_->start(kBackgroundMs);
  minimised_ = true;
}

void EditingPeriod::Restored() {
  if (minimised_ && NowMs() - minimised_ms_ > kBackgroundMs) {
    start_ms_ = NowMs();
    SensorCenter::instance()->SendStartCreate(true, true);
  }
  if (timer_->isActive()) timer_->stop();
  minimised_ = false;
}

double EditingPeriod::ElapsedSeconds() const { return (NowMs() - start_ms_) / kMsPerSecond; }

void EditingPeriod::End() { SensorCenter::instance()->SendExitCreate(ElapsedSeconds(), true); }

}  // namespace cantiva
