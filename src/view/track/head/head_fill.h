#pragma once

#include <QColor>
#include <QString>

namespace cantiva {

// The fill of a head's background and avatar by state, the first that holds winning: MIDI
// recording, selected (the track's colour), hovered, idle.
struct HeadFill {
  QColor color;
  double opacity = 1;
};

struct HeadFlags {
  bool record = false;
  bool selected = false;
  bool hover = false;
};

HeadFill HeadFillFor(const HeadFlags& flags, const QString& track_color);

}  // namespace cantiva
