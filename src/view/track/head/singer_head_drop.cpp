/*
 * Lets a singer dragged from the library replace the one on this track. Entering with singer data
 * accepts the drag and switches the avatar to its replace overlay; leaving or dropping switches it
 * back. A drop is checked against the kind of track before ReplaceSinger gathers singer, name and
 * colour changes into one undo step.
 */
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUndoCommand>

#include "view/common/toast/cv_toast.h"
#include "view/edit/session/song_session.h"
#include "view/singer/singer_drag_data.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/scene/track_state.h"
#include "view/undo/command/track_head_cmds.h"
#include "works/bean/ai_singer.h"
#include "works/bean/singer_center.h"
#include "works/bean/singer_metadata.h"

namespace cantiva {

namespace {

bool CarriesSinger(const QMimeData* mime) {
  return mime->hasFormat(QString::fromLatin1(kSingerMimeType));
}

}  // namespace

void SingerHeadItem::dragEnterEvent(QDragEnterEvent* event) {
  // Qt delivers no drop to a widget that has not accepted the drag, so other formats, such as the
  // reorder drag, end here. An audio track accepts singer data but shows no overlay, and dropEvent
  // then does nothing.
  if (!CarriesSinger(event->mimeData())) return;
  event->acceptProposedAction();
  if (sing_track()) SetHeadImgType(SingerHeadLabel::kSwitchSinger);
}

void SingerHeadItem::dragLeaveEvent(QDragLeaveEvent*) { SetHeadImgType(SingerHeadLabel::kAvatar); }

void SingerHeadItem::dropEvent(QDropEvent* event) {
  if (!CarriesSinger(event->mimeData()) || !sing_track()) return;
  const QString singer_id =
      QString::fromUtf8(event->mimeData()->data(QString::fromLatin1(kSingerMimeType)));
  // Qt sends no leave event after a drop, so the overlay has to be cleared here, ahead of the
  // returns below.
  SetHeadImgType(SingerHeadLabel::kAvatar);
  // Dropping the singer the track already has adds no undo step.
  if (singer_id == sing_track()->singer_id()) return;
  const auto singer = SingerCenter::instance()->GetSingerById(singer_id);
  if (!singer) return;
  // The singer must support what the track needs: singing on a melodic track, rap on a rap track.
  // A singer with both abilities passes both checks.
  if (!singer->isSing() && IsSingerTrack()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, QStringLiteral("该歌手暂不支持旋律演唱"));
    return;
  }
  if (!singer->isRap() && IsRapTrack()) {
    CvToast::instance()->showTips(ToastMsg::TOAST_NORMAL, QStringLiteral("该歌手暂不支持rap演唱"));
    return;
  }
  event->acceptProposedAction();
  ReplaceSinger(singer_id);
}

// Needs a singing track and an id that SingerCenter knows. Neither is checked here; dropEvent has
// done so before the call.
void SingerHeadItem::ReplaceSinger(const QString& singer_id) {
  const auto track = sing_track();
  auto* singers = SingerCenter::instance();
  const auto old_singer = singers->GetSingerById(track->singer_id());
  const auto new_singer = singers->GetSingerById(singer_id);
  QString name = track->name();
  // A track called "Mia 2" becomes "Leo 2" when Leo replaces Mia, while a name without the old
  // singer's name stays as it is. An empty search text must be kept out, because QString::replace
  // would then insert the new name throughout the string.
  if (old_singer && !old_singer->getName().isEmpty()) {
    name.replace(old_singer->getName(), new_singer->getName(), Qt::CaseSensitive);
  }

  auto* parent = new QUndoCommand(QStringLiteral("替换轨道歌手"));
  auto* singer_step = new TrackSingerCmd(track, parent);
  // The old values are read from the track while it is still unchanged, so they must be taken
  // before the push.
  singer_step->SetBefore(track->singer_id());
  singer_step->SetAfter(singer_id);
  auto* name_step = new TrackNameCmd(track, parent);
  name_step->SetBefore(track->name());
  name_step->SetAfter(name);
  // The new singer's track colour belongs to the same step, so undoing the drop restores it.
  const auto& metadata = new_singer->getMetadataPtr();
  if (metadata && !metadata->getTrackColor().isEmpty() &&
      metadata->getTrackColor() != track->color()) {
    auto* color_step = new TrackColorCmd(track, parent);
    color_step->SetBefore(track->color());
    color_step->SetAfter(metadata->getTrackColor());
  }
  SongSession::instance()->Push(parent);
  if (state_->scene()) state_->scene()->update();
}

}  // namespace cantiva
