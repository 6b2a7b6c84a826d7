#pragma once

#include <QGraphicsScene>
#include <QList>
#include <QSet>
#include <memory>
#include <utility>

#include "view/undo/command/track_state_interface.h"

namespace cantiva::test {

// A pattern block whose preview the test reads and the controller commits.
class FakePatternItem : public PatternItemInterface {
 public:
  FakePatternItem(std::shared_ptr<const Track> track, std::shared_ptr<const Pattern> pattern)
      : track_(std::move(track)), pattern_(std::move(pattern)) {}

  std::shared_ptr<const Pattern> pattern() const override { return pattern_; }
  std::shared_ptr<const Track> track() const override { return track_; }
  void BeginPreview() override;
  int preview_real_pos() const override { return real_pos_; }
  int preview_play_pos() const override { return play_pos_; }
  void set_preview_play_dur(int dur) override { play_dur_ = dur; }
  int view_end() const override;
  bool previewing() const { return previewing_; }
  int preview_play_dur() const { return play_dur_; }

 private:
  std::shared_ptr<const Track> track_;
  std::shared_ptr<const Pattern> pattern_;
  bool previewing_ = false;
  int real_pos_ = 0;
  int play_pos_ = 0;
  int play_dur_ = 0;
};

// The track view's controller as the track and pattern commands and the clipboard see it,
// recording every scene call. New tracks are made as the real controller makes them (an
// insertion under the given parent); CommitPatternPreviews turns a changed preview into a
// pattern geometry command and pushes the parent.
class RecordingTrackState : public TrackStateInterface {
 public:
  struct SceneCall {
    std::shared_ptr<const Track> track;
    std::shared_ptr<const Pattern> pattern;
    bool remove = false;
    bool select = false;
  };

  void SyncTrackToScene(const std::shared_ptr<const Track>& track, bool removed) override;
  void SyncPatternToScene(const std::shared_ptr<const Track>& track,
                          const std::shared_ptr<const Pattern>& pattern, bool remove,
                          bool select) override;
  void SyncGeometryToPatternItem(const std::shared_ptr<const Pattern>& pattern) override;
  QGraphicsScene* scene() const override { return &scene_; }
  void ExpandWorksDurationWhenNeed(int tick) override { expanded_to.append(tick); }
  QList<PatternItemInterface*> SelectedPatternItems() const override;
  bool TrackIsSelected(int index) const override { return selected_tracks.contains(index); }
  void ClearSelectedTrack() override { selected_tracks.clear(); }
  void AddSelectedTrack(int index) override { selected_tracks.insert(index); }
  std::shared_ptr<SingTrack> CreateNewSingTrack(bool rap, const QString& singer_id,
                                                QUndoCommand* parent, int index) override;
  std::shared_ptr<Track> CreateNewAudioTrack(QUndoCommand* parent, int index) override;
  void CommitPatternPreviews(bool label, QUndoCommand* parent) override;

  // Blocks for these patterns become the selection.
  void Select(
      const QList<std::pair<std::shared_ptr<Track>, std::shared_ptr<const Pattern>>>& blocks);

  QList<SceneCall> track_syncs;
  QList<SceneCall> pattern_syncs;
  QList<std::shared_ptr<const Pattern>> geometry_syncs;
  QList<int> expanded_to;
  QSet<int> selected_tracks;

 private:
  std::shared_ptr<Track> Created(std::shared_ptr<Track> track, QUndoCommand* parent, int index);

  QList<std::shared_ptr<FakePatternItem>> selected_;
  mutable QGraphicsScene scene_;
};

}  // namespace cantiva::test
