#include "privileged_runner/worker_step.h"

#include <QThread>
#include <memory>

namespace privileged_runner {

void RunOnWorker(std::function<int()> step, QObject* context, StepAnswer answer) {
  auto status = std::make_shared<int>(kStepSucceeded);
  QThread* worker = QThread::create([step = std::move(step), status] { *status = step(); });
  // The thread object belongs to the caller's thread; it goes once the step is over, whether
  // or not anyone still waits for the answer.
  QObject::connect(worker, &QThread::finished, worker, &QObject::deleteLater);
  QObject::connect(worker, &QThread::finished, context,
                   [answer = std::move(answer), status] { answer(*status); });
  worker->start();
}

}  // namespace privileged_runner
