#pragma once

#include <functional>

class QObject;

namespace cantiva {

// Runs |step| once, |delay_ms| from now, on a timer of the user-interface clock owned by
// |context|; nothing runs when |context| is gone first.
void RunAfter(QObject* context, int delay_ms, std::function<void()> step);

}  // namespace cantiva
