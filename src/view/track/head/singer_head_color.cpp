/*
 * Recolours the selected tracks, either directly as one undo step or after a live preview from a
 * colour dialog. Both ways start from a snapshot of tracks paired with their colours. The preview
 * writes the real tracks, so the snapshot has to be put back before the undo step is built from
 * them.
 */
#include <QUndoCommand>

#include "models/work/user_work_center.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/head/track_head_seams.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/track_head_cmds.h"
#include "works/bean/work.h"

namespace cantiva {

// Each pair holds its own copy of the colour, so it still gives the old one after a preview has
// overwritten the track. With no current work the list is empty.
SingerHeadItem::TrackColors SingerHeadItem::SelectedTrackColors() const {
  TrackColors selected;
  const auto work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return selected;
  for (int index = work->TrackSize() - 1; index >= 0; --index) {
    if (!state_->TrackIsSelected(index)) continue;
    const auto track = work->GetTrackByIndex(index);
    selected.append(std::make_pair(track, track->color()));
  }
  return selected;
}

void SingerHeadItem::ApplyPaletteColor(const QString& color) {
  auto* parent = new QUndoCommand(QStringLiteral("设置轨道颜色"));
  for (const auto& [track, before] : SelectedTrackColors()) {
    // Colours are compared as text. With tracks at #ff0000 and #00ff00 and #ff0000 chosen, only
    // the second gets a child command.
    if (before == color) continue;
    auto* child = new TrackColorCmd(track, parent);
    child->SetBefore(before);
    child->SetAfter(color);
  }
  // With nothing selected or nothing changed, pushing would leave an undo step that does nothing.
  // The command was never handed over, so it is deleted here.
  if (parent->childCount() == 0) {
    delete parent;
    return;
  }
  SongSession::instance()->Push(parent);
}

void SingerHeadItem::RunMoreColors() {
  // Every selected track's own colour from before the dialog: the preview writes the tracks,
  // and both the step of OK and Cancel go back to these.
  const TrackColors before = SelectedTrackColors();
  // The callback borrows `before` by reference, so it must not be called after this function has
  // returned.
  const auto chosen = TrackHeadSeams::instance()->run_color_dialog(
      QColor(track_->color()),
      [this, &before](const QColor& color) { PreviewColors(before, color.name()); });
  // Must come before ApplyPaletteColor, which reads the tracks again for its old colours. If a
  // track went from #111111 to a previewed #222222 and that was confirmed, it would otherwise
  // count as unchanged and get no undo step.
  RestoreColors(before);
  if (chosen) ApplyPaletteColor(chosen->name());
}

// Both the preview and its undoing are previews: only the step of OK marks the work.
void SingerHeadItem::PreviewColors(const TrackColors& tracks, const QString& color) {
  SongEdits& edits = SongSession::instance()->edits();
  const SongEdits::Preview preview(edits);
  for (const auto& entry : tracks) {
    edits.SetTrackColor(entry.first, color);
    emit state_->SnTrackParamsUpdate(entry.first);
  }
  if (state_->scene()) state_->scene()->update();
}

void SingerHeadItem::RestoreColors(const TrackColors& tracks) {
  SongEdits& edits = SongSession::instance()->edits();
  const SongEdits::Preview preview(edits);
  for (const auto& [track, color] : tracks) {
    // Tracks that no preview has touched are left alone, so cancelling at once writes nothing.
    if (track->color() == color) continue;
    edits.SetTrackColor(track, color);
    emit state_->SnTrackParamsUpdate(track);
  }
  if (state_->scene()) state_->scene()->update();
}

}  // namespace cantiva
