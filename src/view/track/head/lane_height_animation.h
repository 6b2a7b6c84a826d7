#pragma once

#include <functional>

class QObject;

namespace cantiva {

// Runs |apply| with every whole value from |from| to |to| over the lanes' 150 ms, easing in
// cubically; the animation belongs to |owner| and goes when it stops.
void AnimateLaneHeight(QObject* owner, int from, int to, const std::function<void(int)>& apply);

}  // namespace cantiva
