#pragma once

#include <QList>
#include <QObject>
#include <QString>
#include <memory>

#include "view/undo/command/live_view.h"
#include "works/bean/pattern/pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/track/track.h"

class QGraphicsScene;
class QUndoCommand;

namespace cantiva {

// A pattern's block in the track view as the clipboard uses it: the pattern and its track, and
// a preview of new geometry that the controller's CommitPatternPreviews turns into pattern
// commands.
class PatternItemInterface {
 public:
  virtual ~PatternItemInterface() = default;

  virtual std::shared_ptr<const Pattern> pattern() const = 0;
  virtual std::shared_ptr<const Track> track() const = 0;
  // Copies the pattern's geometry into the preview, once.
  virtual void BeginPreview() = 0;
  virtual int preview_real_pos() const = 0;
  virtual int preview_play_pos() const = 0;
  virtual void set_preview_play_dur(int dur) = 0;
  // The end of the audible window on the song axis.
  virtual int view_end() const = 0;
};

// What the track and pattern commands and the clipboard need of the track view's controller:
// the head list's signals, the scene's items and selection, and new tracks. The controller
// implements it. The commands do not keep it: when one runs it tells the track view in use
// (Current()), if any.
class TrackStateInterface : public QObject, public LiveView<TrackStateInterface> {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Creates (removed false) or removes the items of all the track's patterns.
  virtual void SyncTrackToScene(const std::shared_ptr<const Track>& track, bool removed) = 0;
  // Removes one pattern's item, or creates it (selected when asked).
  virtual void SyncPatternToScene(const std::shared_ptr<const Track>& track,
                                  const std::shared_ptr<const Pattern>& pattern, bool remove,
                                  bool select) = 0;
  virtual void SyncGeometryToPatternItem(const std::shared_ptr<const Pattern>& pattern) = 0;
  // The track scene, repainted by the commands; may be null.
  virtual QGraphicsScene* scene() const = 0;
  // When the tick passes the song's duration, the song grows to tick + 5760 and the views
  // follow.
  virtual void ExpandWorksDurationWhenNeed(int tick) = 0;
  // The selected pattern items in the order the scene lists them.
  virtual QList<PatternItemInterface*> SelectedPatternItems() const = 0;

  // The track selection by position.
  virtual bool TrackIsSelected(int index) const = 0;
  virtual void ClearSelectedTrack() = 0;
  virtual void AddSelectedTrack(int index) = 0;

  // A new singing track (the default singer for an empty id, named "未命名", the next palette
  // colour) or audio track ("音频轨"), with its insertion at `index` added to `parent`.
  virtual std::shared_ptr<SingTrack> CreateNewSingTrack(bool rap, const QString& singer_id,
                                                        QUndoCommand* parent, int index) = 0;
  virtual std::shared_ptr<Track> CreateNewAudioTrack(QUndoCommand* parent, int index) = 0;
  // Turns every pattern item's preview into pattern commands under `parent` (with `label`
  // each change also sets its history text) and pushes it
  // when it has children, deleting it otherwise.
  virtual void CommitPatternPreviews(bool label, QUndoCommand* parent) = 0;

 signals:
  // The track's head refreshes.
  void SnTrackParamsUpdate(const std::shared_ptr<const Track>& track);
  // A head is added at, or removed from, the index.
  void AddSingerToList(int index, const std::shared_ptr<const Track>& track);
  void RemoveSingerToList(int index, const std::shared_ptr<const Track>& track);
  void SnChangeTrackSingerIndex(int from, int to);
  void SnSelectedTrackIndexChanged();
};

}  // namespace cantiva
