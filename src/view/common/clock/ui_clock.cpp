/*
 * Implements the clock on Qt: timers wrap a QTimer and forward its timeout, while the readings
 * come from the system time and an elapsed timer.
 */
#include "view/common/clock/ui_clock.h"

#include <QTimer>

#include "util/single_instance.h"

namespace cantiva {

namespace {

class QtUiTimer : public UiTimer {
 public:
  explicit QtUiTimer(QObject* parent) : UiTimer(parent), timer_(this) {
    connect(&timer_, &QTimer::timeout, this, &UiTimer::timeout);
  }

  void start(int interval_ms) override { timer_.start(interval_ms); }
  void stop() override { timer_.stop(); }
  bool isActive() const override { return timer_.isActive(); }
  void setSingleShot(bool single_shot) override { timer_.setSingleShot(single_shot); }

 private:
  // A child of this object as well as a member: it is destroyed first as a member and leaves the
  // child list, so it is not deleted twice.
  QTimer timer_;
};

}  // namespace

UiClock* UiClock::instance() { return SingleInstance<UiClock>::Get(); }

// Started here because elapsed() has no defined result before start().
UiClock::UiClock() { monotonic_.start(); }

UiTimer* UiClock::CreateTimer(QObject* parent) { return new QtUiTimer(parent); }

qint64 UiClock::MonotonicMs() const { return monotonic_.elapsed(); }
QDateTime UiClock::CurrentDateTime() const { return QDateTime::currentDateTime(); }

}  // namespace cantiva
