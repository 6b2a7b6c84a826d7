#pragma once

#include <QObject>
#include <memory>

#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

namespace cantiva {

// The signal bus of the piano roll.
class PianoModuleService : public QObject {
  Q_OBJECT

 public:
  static PianoModuleService* instance();

 signals:
  void SetScrollBarBottomMargin(int margin);
  // Show that track's pattern; two empty pointers mean no pattern.
  void SwitchPattern(const std::shared_ptr<const SingTrack>& track,
                     const std::shared_ptr<const SingPattern>& pattern);
  void UpdatePattern(const std::shared_ptr<const SingPattern>& pattern);
  void ExpandWorksDurationWhenNeed();
  void JumpPatternViewPort(int pos, double pitch);
  void TrackSoloChanged(const std::shared_ptr<const Track>& track);
  void StartNoteGuide();
  void InsertGuideNote();
  void NoteGuideShowEditLyric();
  void SnMaterialGuideOp(bool is_add);
};

}  // namespace cantiva
