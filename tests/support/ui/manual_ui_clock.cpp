#include "manual_ui_clock.h"

#include <QCoreApplication>
#include <algorithm>

namespace cantiva::test {

namespace {

// Animations move in steps of one display frame.
constexpr qint64 kFrameMs = 16;

}  // namespace

class ManualUiClock::Timer : public UiTimer {
 public:
  Timer(QObject* parent, const qint64* now) : UiTimer(parent), now_(now) {}

  void start(int interval_ms) override {
    interval_ = interval_ms;
    deadline_ = *now_ + interval_ms;
    active_ = true;
  }
  void stop() override { active_ = false; }
  bool isActive() const override { return active_; }
  void setSingleShot(bool single_shot) override { single_shot_ = single_shot; }

  qint64 deadline() const { return deadline_; }

  void Fire() {
    if (single_shot_) {
      active_ = false;
    } else {
      deadline_ += std::max(interval_, 1);
    }
    emit timeout();
  }

 private:
  const qint64* now_;
  int interval_ = 0;
  qint64 deadline_ = 0;
  bool active_ = false;
  bool single_shot_ = false;
};

// Qt's animations of the test program run on this driver from the first manual clock on,
// for the rest of the process: its time moves only when a manual clock advances.
class ManualUiClock::AnimationDriver : public QAnimationDriver {
 public:
  static AnimationDriver* Shared() {
    // Lives as long as the process; Qt's animation timer keeps using it.
    static AnimationDriver* const driver = [] {
      auto* installed = new AnimationDriver();
      installed->install();
      return installed;
    }();
    return driver;
  }

  // Time since the driver last started, as Qt's animation timer expects.
  qint64 elapsed() const override { return total_ms_ - started_at_ms_; }

  void AdvanceTo(qint64 total_ms) {
    total_ms_ = total_ms;
    if (isRunning()) advance();
  }
  qint64 total() const { return total_ms_; }

 protected:
  void start() override {
    started_at_ms_ = total_ms_;
    QAnimationDriver::start();
  }

 private:
  qint64 total_ms_ = 0;
  qint64 started_at_ms_ = 0;
};

ManualUiClock::ManualUiClock() : driver_(AnimationDriver::Shared()), scoped_(this) {}

ManualUiClock::~ManualUiClock() = default;

QDateTime ManualUiClock::CurrentDateTime() const { return start_.addMSecs(now_ms_); }

UiTimer* ManualUiClock::CreateTimer(QObject* parent) {
  auto* timer = new Timer(parent, &now_ms_);
  timers_.append(timer);
  return timer;
}

qint64 ManualUiClock::NextDeadline(qint64 limit) const {
  qint64 next = limit;
  for (const QPointer<Timer>& timer : timers_) {
    if (timer && timer->isActive()) next = std::min(next, timer->deadline());
  }
  return next;
}

void ManualUiClock::FireDueTimers() {
  // One timer at a time: a timeout may start, stop or delete other timers.
  while (true) {
    Timer* due = nullptr;
    for (const QPointer<Timer>& timer : timers_) {
      if (timer && timer->isActive() && timer->deadline() <= now_ms_ &&
          (due == nullptr || timer->deadline() < due->deadline())) {
        due = timer;
      }
    }
    if (due == nullptr) return;
    due->Fire();
    QCoreApplication::processEvents();
  }
}

void ManualUiClock::Advance(qint64 ms) {
  const qint64 target = now_ms_ + ms;
  QCoreApplication::processEvents();
  const qint64 driver_base = driver_->total() - now_ms_;
  while (true) {
    driver_->AdvanceTo(driver_base + now_ms_);
    FireDueTimers();
    QCoreApplication::processEvents();
    if (now_ms_ >= target) break;
    now_ms_ = NextDeadline(std::min(target, now_ms_ + kFrameMs));
  }
  timers_.removeIf([](const QPointer<Timer>& timer) { return timer.isNull(); });
}

}  // namespace cantiva::test
