/*
 * Draws the avatar of a track head or, during a drag, an overlay that tells what a drop will do.
 * SetTrack chooses the picture from the track, and the label loads it again when SingerHandle
 * reports that singer's avatar as ready. The setters only store state and ask for a repaint;
 * paintEvent then chooses between picture and overlay by the draw type.
 */
#include "view/track/head/singer_head_label.h"

#include <QPainter>

#include "models/singer/singer_handle.h"
#include "view/common/theme/track_head_theme.h"
#include "view/track/head/icon_pixmap.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

namespace th = theme::track_head;

namespace {

constexpr char kAudioHead[] = ":/img/track/audio_head";

QString OverlayText(SingerHeadLabel::DrawType type) {
  switch (type) {
    case SingerHeadLabel::kSwitchSinger:
      return QStringLiteral("替换\n歌手");
    case SingerHeadLabel::kInsertBelow:
      return QStringLiteral("下方\n插入");
    case SingerHeadLabel::kInsertAbove:
      return QStringLiteral("上方\n插入");
    case SingerHeadLabel::kAvatar:
      break;
  }
  return QString();
}

// Accepts null because the avatar signal is connected in the constructor and can arrive before
// SetTrack has been called.
std::shared_ptr<const SingTrack> AsSingTrack(const std::shared_ptr<const Track>& track) {
  if (!track || track->type() != static_cast<int>(TrackType::kSing)) return nullptr;
  return std::static_pointer_cast<const SingTrack>(track);
}

}  // namespace

SingerHeadLabel::SingerHeadLabel(QWidget* parent) : QLabel(parent) {
  // Stretches the picture to the label, whatever size it was loaded in.
  setScaledContents(true);
  connect(SingerHandle::instance(), &SingerHandle::SnPreparedSingerAvatarSuccess, this,
          &SingerHeadLabel::ReloadAvatarOf);
}

void SingerHeadLabel::SetTrack(const std::shared_ptr<const Track>& track) {
  track_ = track;
  LoadAvatar();
}

void SingerHeadLabel::LoadAvatar() {
  if (!track_) return;
  const auto sing_track = AsSingTrack(track_);
  const QString path = sing_track
                           ? SingerCenter::instance()->GetHeadImgBySingerId(sing_track->singer_id())
                           : QString::fromLatin1(kAudioHead);
  setPixmap(GetIconPixmap(path, -1, -1));
}

void SingerHeadLabel::ReloadAvatarOf(const QString& singer_id) {
  const auto sing_track = AsSingTrack(track_);
  // The signal reaches every label, so those showing another singer or an audio track skip the
  // reload.
  if (sing_track && sing_track->singer_id() == singer_id) LoadAvatar();
}

void SingerHeadLabel::setType(DrawType type) {
  type_ = type;
  update();
}

void SingerHeadLabel::set_selected(bool selected) {
  flags_.selected = selected;
  update();
}

void SingerHeadLabel::set_record_midi(bool record) {
  flags_.record = record;
  update();
}

void SingerHeadLabel::set_hover(bool hover) {
  flags_.hover = hover;
  update();
}

void SingerHeadLabel::set_track_color(const QString& color) {
  track_color_ = color;
  update();
}

void SingerHeadLabel::paintEvent(QPaintEvent* event) {
  {
    // The inner block ends this painter before QLabel::paintEvent opens its own, since a widget
    // can have only one active painter at a time. The picture is then drawn over the fill at full
    // opacity.
    QPainter painter(this);
    const HeadFill fill = HeadFillFor(flags_, track_color_);
    painter.setPen(Qt::NoPen);
    painter.setOpacity(fill.opacity);
    painter.fillRect(rect(), fill.color);
    // In overlay mode the picture is left out, so ring and text stand directly on the fill.
    if (type_ != kAvatar) {
      if (track_) DrawOverlay(painter);
      return;
    }
  }
  QLabel::paintEvent(event);
}

// Uses track_ unchecked; paintEvent calls it only when a track is set.
void SingerHeadLabel::DrawOverlay(QPainter& painter) const {
  // The fill may have left the painter partly transparent, which would fade the ring and the text.
  painter.setOpacity(1);
  painter.setRenderHints(QPainter::Antialiasing | QPainter::TextAntialiasing);
  painter.setPen(QPen(QColor(track_->color()), th::kOverlayRingWidth));
  painter.setBrush(Qt::NoBrush);
  // QRect includes both corner points. On a 32 × 32 label they are (1, 1) and (30, 30), which
  // leaves one pixel free on each side so that the ring's stroke is less likely to be cut off.
  painter.drawEllipse(QRect(QPoint(1, 1), QPoint(width() - 2, height() - 2)));
  painter.setPen(Qt::white);
  QFont font = painter.font();
  font.setPointSize(th::kOverlayTextPointSize);
  painter.setFont(font);
  painter.drawText(rect(), Qt::AlignCenter, OverlayText(type_));
}

}  // namespace cantiva
