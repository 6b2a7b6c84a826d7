#pragma once

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QtGlobal>

#include "view/common/clock/ui_timer.h"

namespace cantiva {

// Where the widgets get their timers: the real clock gives Qt timers; a test installs its own
// clock (ScopedInstanceOverride<UiClock>) before it builds a widget, and that widget's timers
// and time readings then follow the test's clock. The intervals themselves stay the widgets'
// own constants.
class UiClock {
 public:
  static UiClock* instance();

  UiClock();
  virtual ~UiClock() = default;

  // A new, stopped, repeating timer owned by |parent|.
  virtual UiTimer* CreateTimer(QObject* parent);
  // The wall-clock time that deadlines measured by these timers compare against.
  virtual QDateTime CurrentDateTime() const;

  // Milliseconds on a monotonic clock (never set back, unlike the wall clock); only the
  // difference of two readings means something.
  virtual qint64 MonotonicMs() const;

 private:
  QElapsedTimer monotonic_;
};

}  // namespace cantiva
