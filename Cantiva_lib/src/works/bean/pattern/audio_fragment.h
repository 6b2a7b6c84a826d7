#pragma once

#include <QList>

namespace cantiva {

// The edited stretches of a singing pattern's volume curve, as the audio engine takes
// them: per stretch its volume at 10 ms steps and, at the same index, its start as a
// number of 10 ms steps from the pattern's start.
struct AudioFragment {
  QList<QList<float>> values;
  QList<int> offsets;
};

}  // namespace cantiva
