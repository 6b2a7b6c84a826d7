/*
 * Replaces the track view's controller in undo tests. Scene calls go into separate lists for
 * tracks, patterns and geometry, so order is kept within a list but not between them. Track
 * creation and preview commits build commands under a parent supplied by the caller. Fake blocks
 * hold the previewed values while the pattern keeps its own until a command changes it.
 */
#include "recording_track_state.h"

#include "view/undo/command/pattern_cmds.h"
#include "view/undo/command/push_composite.h"
#include "view/undo/command/track_changed_cmd.h"
#include "works/bean/track/audio_track.h"

namespace cantiva::test {

// Takes the starting values once; a later call must not overwrite a duration the controller has
// already previewed.
void FakePatternItem::BeginPreview() {
  if (previewing_) return;
  previewing_ = true;
  real_pos_ = pattern_->real_pos();
  play_pos_ = pattern_->play_pos();
  play_dur_ = pattern_->play_dur();
}

// Reads the pattern, not the preview: real_pos 960, play_pos 240 and play_dur 480 give 1680 even
// while another duration is being previewed.
int FakePatternItem::view_end() const {
  return pattern_->real_pos() + pattern_->play_pos() + pattern_->play_dur();
}

void RecordingTrackState::SyncTrackToScene(const std::shared_ptr<const Track>& track,
                                           bool removed) {
  // Tracks share the record type of patterns, so the pattern stays null and select stays false.
  track_syncs.append({track, nullptr, removed, false});
}

void RecordingTrackState::SyncPatternToScene(const std::shared_ptr<const Track>& track,
                                             const std::shared_ptr<const Pattern>& pattern,
                                             bool remove, bool select) {
  pattern_syncs.append({track, pattern, remove, select});
}

void RecordingTrackState::SyncGeometryToPatternItem(const std::shared_ptr<const Pattern>& pattern) {
  geometry_syncs.append(pattern);
}

QList<PatternItemInterface*> RecordingTrackState::SelectedPatternItems() const {
  QList<PatternItemInterface*> items;
  for (const auto& item : selected_) items.append(item.get());
  return items;
}

std::shared_ptr<SingTrack> RecordingTrackState::CreateNewSingTrack(bool rap,
                                                                   const QString& singer_id,
                                                                   QUndoCommand* parent,
                                                                   int index) {
  auto track = std::make_shared<SingTrack>(singer_id);
  track->set_rap_track(rap);
  track->set_name(QStringLiteral("未命名"));
  // The result is ignored because it is typed as the base Track, while the caller needs the
  // SingTrack.
  Created(track, parent, index);
  return track;
}

std::shared_ptr<Track> RecordingTrackState::CreateNewAudioTrack(QUndoCommand* parent, int index) {
  auto track = std::make_shared<AudioTrack>();
  track->set_name(QStringLiteral("音频轨"));
  return Created(track, parent, index);
}

// Hands the insertion to the parent command and pushes nothing, leaving the caller to push the
// parent once it is complete.
std::shared_ptr<Track> RecordingTrackState::Created(std::shared_ptr<Track> track,
                                                    QUndoCommand* parent, int index) {
  auto* insertion = new TrackChangedCmd(track, parent);
  insertion->SetData(false, index);
  return track;
}

void RecordingTrackState::CommitPatternPreviews(bool /*label*/, QUndoCommand* parent) {
  for (const auto& item : selected_) {
    const Pattern& pattern = *item->pattern();
    // The duration is the one preview value with a setter, so it alone decides whether a block
    // changed. Blocks without a preview hold 0 and must be skipped first.
    if (!item->previewing() || item->preview_play_dur() == pattern.play_dur()) continue;
    auto* geometry = new PatternGeometryCmd(item->pattern(), parent);
    geometry->SetBefore(pattern.real_pos(), pattern.real_dur(), pattern.play_pos(),
                        pattern.play_dur());
    geometry->SetAfter(item->preview_real_pos(), pattern.real_dur(), item->preview_play_pos(),
                       item->preview_play_dur());
  }
  // Runs even if the loop added no command, and has no push flag to hold it back, unlike the piano
  // roll's commit.
  PushComposite(parent);
}

void RecordingTrackState::Select(
    const QList<std::pair<std::shared_ptr<Track>, std::shared_ptr<const Pattern>>>& blocks) {
  // Destroys the previous items, so pointers from an earlier SelectedPatternItems call must not be
  // used afterwards.
  selected_.clear();
  for (const auto& [track, pattern] : blocks) {
    selected_.append(std::make_shared<FakePatternItem>(track, pattern));
  }
}

}  // namespace cantiva::test
