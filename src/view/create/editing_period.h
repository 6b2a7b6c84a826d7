#pragma once

#include <QObject>

namespace cantiva {

class UiTimer;

// The analytics editing period of the editor window. A period starts when the editor page
// shows; minimising the window for longer than kBackgroundMs ends it (its end is sent when the
// timer fires), and restoring the window after that starts a new one that comes back from the
// background. A shorter minimisation sends nothing. Times come from UiClock.
class EditingPeriod : public QObject {
  Q_OBJECT

 public:
  static constexpr int kBackgroundMs = 30000;

  explicit EditingPeriod(QObject* parent);

  // The editor page shows: a period starts (the caller sends its start event).
  void Start();
  // The window's state changed to minimised, or to maximised or normal.
  void Minimised();
  void Restored();
  bool minimised() const { return minimised_; }
  // Seconds since the period started.
  double ElapsedSeconds() const;

 private:
  void End();

  UiTimer* timer_;
  bool minimised_ = false;
  qint64 start_ms_ = 0;
  qint64 minimised_ms_ = 0;
};

}  // namespace cantiva
