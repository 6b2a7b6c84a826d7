#pragma once

#include <QObject>
#include <QSocketNotifier>
#include <atomic>

#include "audio/lock_free_queue.h"

namespace cantiva {

// Carries the play position and the track levels that the audio device thread reports to the
// user-interface thread. The reporting side neither locks nor allocates: the position is one
// atomic value (only the newest counts), levels wait in a bounded lock-free queue (a full queue
// drops them; they are only displayed), and one byte on a pipe, written only when no wake-up is
// pending, wakes this object's thread, which then emits what arrived.
class EngineReportPump : public QObject {
  Q_OBJECT

 public:
  // Levels of every track and the master for several blocks.
  static constexpr std::size_t kLevelCapacity = 4096;

  explicit EngineReportPump(QObject* parent = nullptr);
  ~EngineReportPump() override;

  // Any thread.
  void PostPosition(double seconds);
  void PostLevel(int track_id, float left, float right);

 signals:
  void PositionReported(double seconds);
  void LevelReported(int track_id, float left, float right);

 private:
  struct Level {
    int track_id = 0;
    float left = 0;
    float right = 0;
  };

  void Wake();
  void Deliver();

  int pipe_[2] = {-1, -1};
  QSocketNotifier* notifier_ = nullptr;
  std::atomic<bool> wake_pending_{false};
  std::atomic<bool> position_pending_{false};
  std::atomic<double> position_{0};
  audio::LockFreeQueue<Level> levels_{kLevelCapacity};
};

}  // namespace cantiva
