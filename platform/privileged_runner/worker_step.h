#pragma once

#include <QObject>
#include <functional>

#include "privileged_runner/privileged_mover.h"

namespace privileged_runner {

// Runs |step| on a thread of its own and hands its status to |answer| on the thread of
// |context|, queued; nothing is answered once |context| is gone.
void RunOnWorker(std::function<int()> step, QObject* context, StepAnswer answer);

}  // namespace privileged_runner
