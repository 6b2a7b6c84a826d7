/*
 * Declares a bus made of signals alone, through which other parts of the editor ask for or
 * announce track and pattern changes without knowing who listens. Most state travels as shared
 * pointers to const, which listeners may keep but not edit through.
 */
#pragma once

#include <QObject>
#include <QString>
#include <QUndoCommand>
#include <memory>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

namespace cantiva {

// The signal bus of the track view.
class TrackModuleService : public QObject {
  Q_OBJECT

 public:
  static TrackModuleService* instance();

 signals:
  void SnCreateNewSingerTrackByMenu(bool is_rap, const QString& singer = QString());
  void SnCreateNewAudioTrackByMenu();
  void SnRefreshControlAreaTrack();
  void SnSwitchPatternSelectedByPianoUndoCmd(const std::shared_ptr<const SingPattern>& pattern);
  void SnPianoSoloChanged(const std::shared_ptr<const Track>& track);
  // The pattern is not const here, so a listener may change it or add it to the song.
  void SnCreatePatternByMidiRecord(const std::shared_ptr<const SingTrack>& track,
                                   const std::shared_ptr<SingPattern>& pattern);
  // Commands created with parent_cmd as their parent are undone and redone together with it.
  void SnChangePatternGeometryByMidiRecord(QUndoCommand* parent_cmd,
                                           const std::shared_ptr<const SingPattern>& pattern,
                                           int start, int end);
  void SnTrackSwitchSinger(const std::shared_ptr<const Track>& track);
  void SnMaterialImportMidiOrAudio(const QString& path, const QString& type, const QString& title,
                                   float bpm);
  void SnMaterialGuideOp(bool is_add);
  // Each list is a bare pointer with its element count. The signal does not copy the floats, so
  // the arrays must outlive every slot that reads them.
  void SnA2MTask(const QString& midi_path, const float* pitch_list, int size,
                 const float* consonant_list, int consonant_size,
                 const std::shared_ptr<const AudioPattern>& pattern);
  void SnSyncTrack(const std::shared_ptr<Track>& track);
  void SnWaveSplit(const QString& bgm_path);
  void SnForceOpenControlArea();
  void SnInsertExampleMark();
};

}  // namespace cantiva
