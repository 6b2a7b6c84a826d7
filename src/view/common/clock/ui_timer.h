#pragma once

#include <QObject>

namespace cantiva {

// A timer of the user interface as the widgets see it: started with an interval, single
// shot or repeating, announcing each expiry with timeout(). UiClock makes them, so that
// tests can run the widgets' timers on a clock of their own.
class UiTimer : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // (Re)starts the timer with |interval_ms|.
  virtual void start(int interval_ms) = 0;
  virtual void stop() = 0;
  virtual bool isActive() const = 0;
  virtual void setSingleShot(bool single_shot) = 0;

 signals:
  void timeout();
};

}  // namespace cantiva
