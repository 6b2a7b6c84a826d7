#pragma once

#include <QObject>
#include <memory>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

// The signal bus of the piano roll.
class PianoModuleService : public QObject {
  Q_OBJECT

 public:
  static PianoModuleService* instance();

 signals:
  // Show that track's pattern; two empty pointers mean no pattern.
  void SwitchPattern(const std::shared_ptr<SingTrack>& track,
                     const std::shared_ptr<SingPattern>& pattern);
};

}  // namespace cantiva
