#pragma once

#include <QList>
#include <QPointF>

#include "view/undo/command/live_view.h"
#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

// The anchor tool's points as their commands reach them: the tool of the roll in use
// (Current()), looked up when a command runs, since the roll a command was made in may have
// been made again since. Null while no roll lives.
class AnchorPointsInterface : public LiveView<AnchorPointsInterface> {
 public:
  virtual ~AnchorPointsInterface() = default;

  // Shows these points (song tick, scene y; in ascending order of tick) in place of the
  // tool's, as placed on that pattern of the song.
  virtual void RestorePoints(const PatternID& pattern, const QList<QPointF>& points) = 0;
};

}  // namespace cantiva
