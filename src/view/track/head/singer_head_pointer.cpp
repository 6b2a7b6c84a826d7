/*
 * Turns pointer input on a track head into selection changes, a reorder drag, a context menu and
 * hover highlights. A press settles the selection and may arm a drag by storing press_position_,
 * and a move past the platform's drag distance then starts it. A null press_position_ means no
 * drag is armed. The menu opens on the right button's release, after the press has already
 * adjusted the selection.
 */
#include <QApplication>
#include <QDrag>
#include <QEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QWidgetAction>
#include <cmath>

#include "models/work/user_work_center.h"
#include "view/common/menu/custom_color_action_widget.h"
#include "view/common/menu/cv_menu.h"
#include "view/edit/audio/audio_control.h"
#include "view/track/head/singer_head_bg.h"
#include "view/track/head/singer_head_item.h"
#include "view/track/head/track_head_seams.h"
#include "view/track/scene/track_state.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The drag image shows the head half transparent.
constexpr double kDragImageOpacity = 0.5;

QPoint Rounded(const QPointF& point) { return point.toPoint(); }

}  // namespace

void SingerHeadItem::mousePressEvent(QMouseEvent* event) {
  // Disarms first, so a press with another button or during playback cannot leave an earlier
  // position armed.
  press_position_ = QPointF();
  if (event->button() == Qt::LeftButton && !AudioControl::instance()->is_playing()) {
    press_position_ = event->position();
  }
  const int index = TrackIndex();
  event->accept();
  const bool left = event->button() == Qt::LeftButton;
  if (!left && event->button() != Qt::RightButton) return;
  const bool selected = state_->TrackIsSelected(index);
  // With Ctrl, the left button toggles the track, while the right button only adds it, so a track
  // stays selected when its menu opens.
  if (event->modifiers() & Qt::ControlModifier) {
    if (!selected) {
      state_->AddSelectedTrack(index);
    } else if (left) {
      state_->RemoveSelectedTrack(index);
    }
  } else if (left || !selected) {
    // A plain right press on an already selected track skips this branch and so keeps a multiple
    // selection intact.
    state_->ClearSelectedTrack();
    state_->AddSelectedTrack(index);
  }
  emit state_->SnSelectedTrackIndexChanged();
}

void SingerHeadItem::mouseMoveEvent(QMouseEvent* event) {
  if (press_position_.isNull()) return;
  const QPoint moved = Rounded(event->position()) - Rounded(press_position_);
  // The distance must exceed the threshold: with a threshold of 10, a move of 6 across and 4 down
  // does not start a drag, 6 and 5 does.
  if (moved.manhattanLength() <= QApplication::startDragDistance()) return;
  StartReorderDrag(event->position());
}

void SingerHeadItem::StartReorderDrag(const QPointF& position) {
  const qreal ratio = devicePixelRatioF();
  // The pixmap is sized in device pixels to stay sharp: at ratio 2, a 100 by 40 head gets 200 by
  // 80 pixels.
  QPixmap image(size() * ratio);
  image.setDevicePixelRatio(ratio);
  image.fill(Qt::transparent);
  {
    // The enclosing block ends the painter before the pixmap is handed to the drag.
    QPainter painter(&image);
    painter.setOpacity(kDragImageOpacity);
    painter.drawPixmap(0, 0, grab());
  }
  auto* mime = new QMimeData();
  mime->setData(QString::fromLatin1(kTrackIndexMime), QByteArray::number(TrackIndex()));
  auto* drag = new QDrag(this);
  drag->setPixmap(image);
  drag->setHotSpot(Rounded(position));
  drag->setMimeData(mime);
  // The drag ends here whatever the outcome; the next press arms again.
  press_position_ = QPointF();
  TrackHeadSeams::instance()->run_drag(drag);
  drag->deleteLater();
}

void SingerHeadItem::mouseReleaseEvent(QMouseEvent* event) {
  event->accept();
  if (event->button() == Qt::RightButton) ShowContextMenu();
}

void SingerHeadItem::ShowContextMenu() {
  auto* menu = new CvMenu(this, kMenuDefault);
  menu->setAttribute(Qt::WA_DeleteOnClose);
  auto* clipboard = CvClipBoard::instance();
  menu->addAction(QStringLiteral("剪切"), clipboard, &CvClipBoard::Cut);
  menu->addAction(QStringLiteral("复制"), clipboard, &CvClipBoard::Copy);
  QAction* paste = menu->addAction(QStringLiteral("粘贴"), clipboard, &CvClipBoard::Paste);
  paste->setEnabled(clipboard->clip_type() == CvClipBoard::kClipTracks);
  menu->addAction(QStringLiteral("克隆"), clipboard, &CvClipBoard::Clone);
  menu->addAction(QStringLiteral("删除"), clipboard, &CvClipBoard::Delete);
  menu->addSeparator();
  auto* colors = new CustomColorActionWidget(track_->color(), menu);
  auto* color_action = new QWidgetAction(menu);
  // The action takes ownership of the widget, and the menu owns the action, so closing the menu
  // frees them all.
  color_action->setDefaultWidget(colors);
  menu->addAction(color_action);
  connect(colors, &CustomColorActionWidget::changeColor, this, [this, menu](const QString& color) {
    ApplyPaletteColor(color);
    // A click inside an embedded widget does not close a menu by itself.
    menu->close();
  });
  connect(colors, &CustomColorActionWidget::clickMore, this, [this, menu] {
    RunMoreColors();
    menu->close();
  });
  // popup returns at once, so the menu must live on the heap and the handlers above run later.
  menu->popup(QCursor::pos());
}

void SingerHeadItem::enterEvent(QEnterEvent* event) {
  QWidget::enterEvent(event);
  form_.item_bg->set_hover(true);
  form_.item_head_->set_hover(true);
}

void SingerHeadItem::leaveEvent(QEvent* event) {
  QWidget::leaveEvent(event);
  form_.item_bg->set_hover(false);
  form_.item_head_->set_hover(false);
}

}  // namespace cantiva
