#include "view/edit/audio/engine_report_pump.h"

#include <fcntl.h>
#include <unistd.h>

#include "models/util/model_log.h"

namespace cantiva {

EngineReportPump::EngineReportPump(QObject* parent) : QObject(parent) {
  if (::pipe(pipe_) != 0) {
    MODEL_LOG(ERROR, LOG_CAT_APP) << "engine report pipe failed";
    pipe_[0] = pipe_[1] = -1;
    return;
  }
  for (int fd : pipe_) ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) | O_NONBLOCK);
  notifier_ = new QSocketNotifier(pipe_[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &EngineReportPump::Deliver);
}

EngineReportPump::~EngineReportPump() {
  for (int fd : pipe_) {
    if (fd >= 0) ::close(fd);
  }
}

void EngineReportPump::PostPosition(double seconds) {
  position_.store(seconds);
  position_pending_.store(true);
  Wake();
}

void EngineReportPump::PostLevel(int track_id, float left, float right) {
  if (levels_.push(Level{track_id, left, right})) Wake();
}

void EngineReportPump::Wake() {
  if (pipe_[1] < 0 || wake_pending_.exchange(true)) return;
  const char byte = 1;
  // The pipe holds at most one byte, so the write never blocks nor fails for want of room.
  [[maybe_unused]] const ssize_t written = ::write(pipe_[1], &byte, 1);
}

void EngineReportPump::Deliver() {
  char byte;
  while (::read(pipe_[0], &byte, 1) > 0) {
  }
  // Cleared before reading, so a report posted from here on wakes this thread again.
  wake_pending_.store(false);
  if (position_pending_.exchange(false)) emit PositionReported(position_.load());
  Level level;
  while (levels_.pop(level)) emit LevelReported(level.track_id, level.left, level.right);
}

}  // namespace cantiva
