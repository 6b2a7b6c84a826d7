/*
 * Puts a pattern's geometry, name, pitch or mute value into the song and then refreshes the track
 * view. Each Apply receives the value to write and does not know whether it serves an undo or a
 * redo. The pattern is held const, so the writes go through the session's SongEdits.
 */
#include "view/undo/command/pattern_cmds.h"

#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"

namespace cantiva {

namespace {
SongEdits& Edits() { return SongSession::instance()->edits(); }
}  // namespace

PatternGeometryCmd::PatternGeometryCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent)
    : PatternValueCmd(std::move(pattern), parent) {}

void PatternGeometryCmd::Apply(const PatternGeometry& geometry) {
  Edits().SetPatternGeometry(pattern(), geometry.real_pos, geometry.real_dur, geometry.play_pos,
                             geometry.play_dur);
  // The view gets only the pattern, not the geometry, so the song must already hold the new values
  // here. Without a track view the song alone changes.
  if (TrackStateInterface* view = state()) view->SyncGeometryToPatternItem(pattern());
}

PatternNameCmd::PatternNameCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent)
    : PatternValueCmd(std::move(pattern), parent) {}

void PatternNameCmd::Apply(const QString& name) {
  Edits().SetPatternName(pattern(), name);
  RepaintScene();
}

PatternToneCmd::PatternToneCmd(std::shared_ptr<const AudioPattern> pattern, QUndoCommand* parent)
    : PatternValueCmd(std::move(pattern), parent) {}

void PatternToneCmd::Apply(const float& pitch) {
  // pattern() yields an AudioPattern here, from the base's second template argument.
  Edits().SetClipPitch(pattern(), pitch);
  RepaintScene();
}

PatternMuteCmd::PatternMuteCmd(std::shared_ptr<const Pattern> pattern, QUndoCommand* parent)
    : PatternValueCmd(std::move(pattern), parent) {}

void PatternMuteCmd::Apply(const bool& mute) {
  Edits().SetPatternMute(pattern(), mute);
  RepaintScene();
}

}  // namespace cantiva
