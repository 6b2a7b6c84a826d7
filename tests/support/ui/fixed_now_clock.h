#pragma once

#include <QDateTime>

#include "util/scoped_instance_override.h"
#include "view/common/clock/ui_clock.h"

namespace cantiva::test {

// A clock whose wall-clock reading is the moment the test gives it, so that texts made from
// "now" do not depend on when the suite runs. Its timers and monotonic reading stay real: the
// widgets under test run their event loop as usual. Installed while alive.
class FixedNowClock : public UiClock {
 public:
  explicit FixedNowClock(const QDateTime& now) : now_(now) {}

  QDateTime CurrentDateTime() const override { return now_; }

 private:
  const QDateTime now_;
  ScopedInstanceOverride<UiClock> scoped_{this};
};

}  // namespace cantiva::test
