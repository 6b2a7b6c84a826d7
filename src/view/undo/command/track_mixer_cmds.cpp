/*
 * Applies volume, pan, solo with mute, and reverb to one track through SongEdits. Each Apply
 * serves undo and redo alike, writing the song first and telling the views afterwards. None of
 * these commands asks its base to stop playback or synthesis.
 */
#include "view/undo/command/track_mixer_cmds.h"

#include "models/module/piano_module_service.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/undo/command/history_number.h"

namespace cantiva {

namespace {
SongEdits& Edits() { return SongSession::instance()->edits(); }
}  // namespace

TrackVolumeCommand::TrackVolumeCommand(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {}

// The history text is set here rather than in the constructor because it contains the new value.
// Without this call the entry has no text and redo applies 0.
void TrackVolumeCommand::SetAfter(float volume) {
  after_ = volume;
  setText(QStringLiteral("设置响度：") + HistoryNumber(volume));
}

void TrackVolumeCommand::Apply(const float& volume) {
  Edits().SetTrackVolume(track(), volume);
  RefreshHead();
}

TrackPanCmd::TrackPanCmd(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {}

void TrackPanCmd::SetAfter(float pan) {
  after_ = pan;
  setText(QStringLiteral("设置声相：") + HistoryNumber(pan));
}

void TrackPanCmd::Apply(const float& pan) {
  Edits().SetTrackPan(track(), pan);
  RefreshHead();
}

TrackSoloMuteCmd::TrackSoloMuteCmd(std::shared_ptr<const Track> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {}

void TrackSoloMuteCmd::SetAfter(bool solo, bool mute) {
  // Both flags travel as one value, so a change from mute alone to solo alone is undone in a
  // single step.
  after_ = {solo, mute};
  setText(QStringLiteral("设置独奏或静音"));
}

void TrackSoloMuteCmd::Apply(const SoloMute& flags) {
  Edits().SetTrackSolo(track(), flags.solo);
  Edits().SetTrackMute(track(), flags.mute);
  RefreshHead();
  RepaintScene();
  // Emitted on every run, even when only the mute flag differs or no track view is in use.
  emit PianoModuleService::instance()->TrackSoloChanged(track());
}

TrackReverbCmd::TrackReverbCmd(std::shared_ptr<const SingTrack> track, QUndoCommand* parent)
    : TrackValueCmd(std::move(track), parent, false, false) {
  setText(QStringLiteral("设置轨道混响"));
}

void TrackReverbCmd::Apply(const ReverbSettings& reverb) {
  // All three settings are written together, so before and after must each be complete even if
  // only one of them changes.
  Edits().SetTrackReverb(track(), reverb.on, reverb.type, reverb.db);
  RefreshHead();
}

}  // namespace cantiva
