#pragma once

#include <QAnimationDriver>
#include <QList>
#include <QPointer>
#include <memory>

#include "util/scoped_instance_override.h"
#include "view/common/clock/ui_clock.h"

namespace cantiva::test {

// A clock for widget tests: while alive, the widgets built afterwards get timers that fire
// only when the test advances this clock, its monotonic reading is the manual time, and from
// then on every Qt animation of the program runs on manual time too. Advance() fires what falls due
// in time order and lets the events of each step run.
class ManualUiClock : public UiClock {
 public:
  ManualUiClock();
  ~ManualUiClock() override;

  UiTimer* CreateTimer(QObject* parent) override;
  qint64 MonotonicMs() const override { return now_ms_; }
  // The moment the clock was made, moved on by every Advance().
  QDateTime CurrentDateTime() const override;

  void Advance(qint64 ms);
  qint64 now() const { return now_ms_; }

 private:
  class Timer;
  class AnimationDriver;

  // The earliest deadline of a running timer at or before |limit|, else |limit|.
  qint64 NextDeadline(qint64 limit) const;
  void FireDueTimers();

  qint64 now_ms_ = 0;
  const QDateTime start_ = QDateTime::currentDateTime();
  QList<QPointer<Timer>> timers_;
  AnimationDriver* driver_;
  ScopedInstanceOverride<UiClock> scoped_;
};

}  // namespace cantiva::test
