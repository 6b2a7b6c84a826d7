#pragma once

#include <QRunnable>
#include <QThread>
#include <QThreadPool>

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// The thread that turns waiting fragments into running tasks: the first fragment of the
// longest wait queue (the lower task type on a tie) is recorded as running and its task
// started on a pool of 15 threads, never more than 6 recorded as running at once. It sleeps
// on the wake-up condition while there is nothing to take or no free slot.
//
// The object lives on the provider thread (its parent); run() is the scheduler thread.
class WorkRenderingScheduler : public QThread {
  Q_OBJECT

 public:
  static constexpr int kPoolThreads = 15;
  static constexpr int kMaxRunningTasks = 6;
  static constexpr int kReleaseWaitMs = 2000;

  WorkRenderingScheduler(RenderingSharedState& state, QObject* parent);

  // Entries of all running-task maps together; the caller holds the rendering mutex.
  int GetTaskingCount() const;
  // True when no wait queue holds a fragment; the caller holds the rendering mutex.
  bool WaitQueuesIsEmpty() const;
  // The type of the longest queue, the lower value among equals; the caller holds the mutex.
  work_rendering::WRTaskType FindTaskTypeByMaxWaitQueueSize() const;
  QRunnable* BuildTaskByTaskType(const work_rendering::WRTaskType& type,
                                 std::shared_ptr<FragmentFeature>& fragment);
  // Blocks until every started task has returned.
  void WaitForTasks();

 signals:
  void SnRelease();

 public slots:
  // Drops the tasks not yet started and waits up to 2000 ms for the running ones.
  void SlRelease();

 protected:
  void run() override;

 private:
  RenderingSharedState& state_;
  QThreadPool pool_;
};

}  // namespace cantiva
