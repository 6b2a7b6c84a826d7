/*
 * Draws one pattern's block on its track row and turns mouse gestures on it into staged edits.
 * Placement, size and edge tests go through the view values, which read the preview fields while a
 * preview runs and the model otherwise. A left press readies the selected blocks, passing the drag
 * distance picks trim or move, the gesture helpers fill the preview fields, and the release asks
 * the host to commit. CommitPreview then compares the staged values with the model and records the
 * differences as undo commands; the model is held const and is not written here.
 */
#include "view/track/item/base_pattern_item.h"

#include <QApplication>
#include <QFont>
#include <QGraphicsScene>
#include <QGraphicsSceneHoverEvent>
#include <QGraphicsSceneMouseEvent>
#include <QPainter>
#include <QPixmap>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>
#include <utility>

#include "view/canvas/canvas_snapping.h"
#include "view/canvas/current_work.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/common/theme/track_theme.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "view/track/item/pattern_block_host.h"
#include "view/undo/command/pattern_changed_cmd.h"
#include "view/undo/command/pattern_cmds.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace theme_track = theme::track;

namespace {

// Whatever is not kSing counts as audio, and the static casts to AudioPattern below rest on this
// test.
bool IsAudio(const Pattern& pattern) {
  return pattern.type() != static_cast<int>(PatternType::kSing);
}

// The audio clip's window in ticks, taken from its seconds.
struct ClipTicks {
  // Content start, visible start and visible end, all as absolute song ticks.
  int begin = 0;
  int pos = 0;
  int end = 0;
};

// Each boundary is converted from its absolute second, since tempo changes make the tick length of
// a duration depend on where it lies. At a steady 120 bpm and 480 ticks a quarter, a start of 1 s,
// a play offset of 0.5 s and 2 s played give 960, 1440 and 3360.
ClipTicks TicksOfClip(const Work& work, const AudioPattern& clip) {
  return ClipTicks{
      work.SecondsToTick(clip.start_time()),
      work.SecondsToTick(clip.start_time() + clip.play_time()),
      work.SecondsToTick(clip.start_time() + clip.play_time() + clip.play_dur_time()),
  };
}

}  // namespace

// The host is kept as a raw pointer here and handed to both gesture helpers, so it must outlive
// the block.
BasePatternItem::BasePatternItem(PatternBlockHost* host, std::shared_ptr<const PatternTrack> track,
                                 std::shared_ptr<const Pattern> pattern, QGraphicsItem* parent)
    : QGraphicsItem(parent),
      host_(host),
      track_(std::move(track)),
      pattern_(std::move(pattern)),
      move_op_(host),
      clip_op_(host) {
  // ItemIsMovable stays unset, so Qt's own mouse handling selects the block but does not drag it.
  setFlag(QGraphicsItem::ItemIsSelectable);
  setAcceptHoverEvents(true);
}

BasePatternItem::~BasePatternItem() = default;

std::shared_ptr<const Track> BasePatternItem::track() const {
  return std::dynamic_pointer_cast<const Track>(track_);
}

// A running preview wins over the model; without a current work an audio block falls back to the
// tick fields of its pattern.
int BasePatternItem::view_begin() const {
  if (preview_) return preview_real_pos_;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (IsAudio(*pattern_) && work) {
    return TicksOfClip(*work, static_cast<const AudioPattern&>(*pattern_)).begin;
  }
  return pattern_->real_pos();
}

int BasePatternItem::view_pos() const {
  if (preview_) return preview_real_pos_ + preview_play_pos_;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (IsAudio(*pattern_) && work) {
    return TicksOfClip(*work, static_cast<const AudioPattern&>(*pattern_)).pos;
  }
  return pattern_->real_pos() + pattern_->play_pos();
}

int BasePatternItem::view_play_pos() const {
  if (preview_) return preview_play_pos_;
  // Subtracting two converted positions keeps view_begin() + view_play_pos() exactly on
  // view_pos().
  if (IsAudio(*pattern_)) return view_pos() - view_begin();
  return pattern_->play_pos();
}

int BasePatternItem::view_dur() const {
  if (preview_) return preview_play_dur_;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (IsAudio(*pattern_) && work) {
    const ClipTicks ticks = TicksOfClip(*work, static_cast<const AudioPattern&>(*pattern_));
    return ticks.end - ticks.pos;
  }
  return pattern_->play_dur();
}

int BasePatternItem::view_track_index() const {
  return preview_ ? preview_track_index_ : actual_track_index();
}

// Gives -1 without a current work; CanCommitPreview refuses a staged index below zero.
int BasePatternItem::actual_track_index() const {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  return work ? work->TrackIndex(track()) : -1;
}

void BasePatternItem::set_preview_play_pos(int pos) { preview_play_pos_ = std::max(pos, 0); }

void BasePatternItem::BeginPreview() {
  // The gestures call this on each mouse move, so a second call must not overwrite what is already
  // staged.
  if (preview_) return;
  preview_ = true;
  preview_real_pos_ = pattern_->real_pos();
  preview_play_pos_ = std::max(pattern_->play_pos(), 0);
  preview_play_dur_ = pattern_->play_dur();
  preview_real_dur_ = pattern_->real_dur();
  preview_name_ = pattern_->name();
  preview_mute_ = pattern_->mute();
  preview_track_index_ = actual_track_index();
}

bool BasePatternItem::CanCommitPreview() const {
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  if (!work || preview_track_index_ < 0 || preview_track_index_ >= work->TrackSize()) {
    return false;
  }
  const std::shared_ptr<const Track> target = work->GetTrackByIndex(preview_track_index_);
  const std::shared_ptr<const Track> own = track();
  if (!target || !own || target->type() != own->type()) return false;
  const auto target_sing = std::dynamic_pointer_cast<const SingTrack>(target);
  const auto own_sing = std::dynamic_pointer_cast<const SingTrack>(own);
  // Tracks that are not sing tracks pass here, since their types already match; two sing tracks
  // must also agree on the rap flag.
  return !target_sing || !own_sing || target_sing->is_rap_track() == own_sing->is_rap_track();
}

// The commands become children of `parent`, which owns them, so it must not be null when something
// has changed. With `set_text` the last difference found names the parent: a block that changes
// both position and track carries the text of the track move.
void BasePatternItem::CommitPreview(bool set_text, QUndoCommand* parent) {
  if (preview_ && CanCommitPreview()) {
    // Content grows to cover a part played past its end, and does so before the comparison so that
    // the step records it: play position 240 and play length 1920 over 1920 ticks of content make
    // the content 2160 long.
    if (preview_play_dur_ > preview_real_dur_ - preview_play_pos_) {
      preview_real_dur_ = preview_play_pos_ + preview_play_dur_;
    }
    const Pattern& model = *pattern_;
    if (model.real_pos() != preview_real_pos_ || model.play_pos() != preview_play_pos_ ||
        model.play_dur() != preview_play_dur_ || model.real_dur() != preview_real_dur_) {
      if (set_text) parent->setText(QObject::tr("分片位置、长度改变"));
      auto* geometry = new PatternGeometryCmd(pattern_, parent);
      geometry->SetBefore(model.real_pos(), model.real_dur(), model.play_pos(), model.play_dur());
      geometry->SetAfter(preview_real_pos_, preview_real_dur_, preview_play_pos_,
                         preview_play_dur_);
    }
    if (actual_track_index() != preview_track_index_) {
      if (set_text) parent->setText(QObject::tr("移动分片到其他轨道"));
      new PatternMoveCmd(track(), canvas::CurrentWork()->GetTrackByIndex(preview_track_index_),
                         pattern_, parent);
    }
    if (preview_name_ != model.name()) {
      if (set_text) parent->setText(QObject::tr("分片名称修改"));
      auto* name = new PatternNameCmd(pattern_, parent);
      name->SetBefore(model.name());
      name->SetAfter(preview_name_);
    }
    if (preview_mute_ != model.mute()) {
      if (set_text) parent->setText(QObject::tr("分片静音操作"));
      auto* mute = new PatternMuteCmd(pattern_, parent);
      mute->SetBefore(model.mute());
      mute->SetAfter(preview_mute_);
    }
  }
  // The flag drops first so that SyncGeometry places the block from the model again. The check
  // still works afterwards because it reads the staged track index and not the flag.
  preview_ = false;
  if (!CanCommitPreview()) SyncGeometry();
}

double BasePatternItem::PixelsPerTick() const {
  return host_->scale_x() ? host_->scale_x()->PixelsPerTick() : 0;
}

int BasePatternItem::RowHeight() const {
  return host_->scale_y()
             ? static_cast<int>(host_->scale_y()->base() * host_->scale_y()->scale_factor())
             : 0;
}

void BasePatternItem::SyncGeometry() {
  prepareGeometryChange();
  UpdatePosition();
  update();
}

void BasePatternItem::UpdatePosition() {
  const double lanes = host_->scale_y() ? host_->scale_y()->control_area_height() : 0;
  // The x is the visible start, not the content start, and the rows begin below the control area:
  // with rows of 80 px and a control area of 30 px, row 2 lies at y = 190.
  setPos(view_pos() * PixelsPerTick(), RowHeight() * view_track_index() + lanes);
}

// Has to enclose everything paint() draws, and a selected block gets a margin for its outline.
// With an inset of 4 and a row of 80 px the fill spans y 4 to 76; the rectangle spans 0 to 76, or
// -1 to 77 when selected.
QRectF BasePatternItem::boundingRect() const {
  const double width = view_dur() * PixelsPerTick();
  if (isSelected()) {
    return QRectF(-1, -1, width + 2, RowHeight() - theme_track::kBlockInset / 2.0);
  }
  return QRectF(0, 0, width, RowHeight() - theme_track::kBlockInset);
}

QRectF BasePatternItem::NameRect() const {
  return QRectF(theme_track::kBlockNameLeft, theme_track::kBlockNameTop,
                view_dur() * PixelsPerTick() - theme_track::kBlockNameLeft,
                theme_track::kBlockNameHeight);
}

QRectF BasePatternItem::BlockRect() const {
  return QRectF(0, theme_track::kBlockInset, view_dur() * PixelsPerTick(),
                RowHeight() - 2 * theme_track::kBlockInset);
}

bool BasePatternItem::Muted() const {
  if (pattern_->mute()) return true;
  const std::shared_ptr<const Work> work = canvas::CurrentWork();
  return work && work->CheckTrackNeedMute(track());
}

void BasePatternItem::paint(QPainter* painter, const QStyleOptionGraphicsItem* option,
                            QWidget* widget) {
  painter->setRenderHint(QPainter::Antialiasing);
  painter->setPen(Qt::NoPen);
  painter->setOpacity(theme_track::kBlockOpacity);
  const bool muted = Muted();
  const std::shared_ptr<const Track> own = track();
  painter->setBrush(muted || !own ? QColor(theme_track::kBlockMuted) : QColor(own->color()));
  const QRectF block = BlockRect();
  painter->drawRoundedRect(block, theme_track::kBlockRadius, theme_track::kBlockRadius);

  painter->setPen(QPen(QColor(theme_track::kBlockOutline), theme_track::kBlockOutlineWidth));
  // Ends the translucency of the fill, so the outline and the contents start at full opacity.
  painter->setOpacity(1);
  if (isSelected()) {
    painter->setBrush(Qt::NoBrush);
    painter->drawRect(block);
  }
  // The contents go over the fill, the name over the contents and the overlay over all of them, so
  // this order decides what stays readable.
  PaintSelfPatternArea(block, painter, option, widget, muted);

  QFont font = painter->font();
  font.setPointSize(theme_track::kBlockNamePointSize);
  painter->setFont(font);
  painter->setPen(QColor(theme_track::kBlockName));
  painter->drawText(NameRect(), Qt::AlignLeft | Qt::AlignVCenter, pattern_->name());

  // Asked again on each paint, so the refusal shows and clears while the block is dragged across
  // tracks.
  const bool refused = preview_ && !CanCommitPreview();
  if (refused || muted) PaintOverlay(painter, block, refused);
}

void BasePatternItem::PaintOverlay(QPainter* painter, const QRectF& block, bool refused) const {
  painter->setOpacity(theme_track::kBlockOverlayOpacity);
  if (refused) {
    painter->setBrush(QColor(theme_track::kBlockRefused));
    painter->drawRoundedRect(block, theme_track::kBlockRadius, theme_track::kBlockRadius);
  }
  const int size = theme_track::kBlockMuteIconSize;
  const QPixmap icon = QPixmap(theme_track::kBlockMuteIcon).scaled(size, size);
  // Centres the icon, then rounds to whole pixels below: a centre of 50.5 and a size of 16 give
  // 42.5, drawn at 43.
  const QPointF corner = block.center() - QPointF(size / 2.0, size / 2.0);
  painter->drawPixmap(
      QPoint(static_cast<int>(std::lround(corner.x())), static_cast<int>(std::lround(corner.y()))),
      icon);
}

bool BasePatternItem::OnLeftEdge(double x) const {
  return std::abs(x) < pattern_drag::kEdgeGripPixels;
}

// The edge follows view_dur(), so during a preview it is the staged edge that counts.
bool BasePatternItem::OnRightEdge(double x) const {
  return std::abs(x - view_dur() * PixelsPerTick()) < pattern_drag::kEdgeGripPixels;
}

void BasePatternItem::hoverMoveEvent(QGraphicsSceneHoverEvent* event) {
  QGraphicsItem::hoverMoveEvent(event);
  const double x = event->pos().x();
  setCursor(OnLeftEdge(x) || OnRightEdge(x) ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void BasePatternItem::mousePressEvent(QGraphicsSceneMouseEvent* event) {
  if (!AudioControl::instance()->can_operate()) return;
  if (event->button() == Qt::RightButton) {
    if (!isSelected()) {
      scene()->clearSelection();
      setSelected(true);
    }
    return;
  }
  // Must run before the loop, because the base class updates the selection that SelectedBlocks
  // reads.
  QGraphicsItem::mousePressEvent(event);
  if (event->button() != Qt::LeftButton) return;
  for (BasePatternItem* block : pattern_drag::SelectedBlocks(*host_)) {
    block->drag_mode_ = PatternDragMode::kPressed;
    // Start position and press point are stored per block, so that a move can be measured from the
    // press instead of adding up small steps.
    block->drag_real_pos_ = block->pattern_->real_pos();
    block->drag_begin_pos_ = event->scenePos();
  }
}

// Uses the press point, not the pointer, which has already travelled the drag distance and may
// have left the edge. The left edge is tested first and wins on narrow blocks: at 6 px wide, x = 3
// is within 4 px of both.
void BasePatternItem::DecideDragMode() {
  const double x = mapFromScene(drag_begin_pos_).x();
  if (OnLeftEdge(x)) {
    drag_mode_ = PatternDragMode::kLeftClip;
  } else if (OnRightEdge(x)) {
    drag_mode_ = PatternDragMode::kRightClip;
  } else {
    drag_mode_ = PatternDragMode::kMove;
  }
}

void BasePatternItem::mouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  if (!AudioControl::instance()->can_operate()) return;
  QGraphicsItem::mouseMoveEvent(event);
  const QPointF moved = event->scenePos() - drag_begin_pos_;
  // The gesture is chosen once, on leaving kPressed; later moves keep it even if the pointer comes
  // back near its start.
  if (drag_mode_ == PatternDragMode::kPressed && !scene()->selectedItems().isEmpty() &&
      moved.manhattanLength() > QApplication::startDragDistance()) {
    DecideDragMode();
  }
  switch (drag_mode_) {
    case PatternDragMode::kLeftClip:
      clip_op_.DoLeftClip(event, this);
      break;
    case PatternDragMode::kRightClip:
      clip_op_.DoRightClip(event, this);
      break;
    case PatternDragMode::kMove:
      move_op_.DoMove(event, this);
      break;
    case PatternDragMode::kNone:
    case PatternDragMode::kPressed:
      break;
  }
  if (drag_mode_ != PatternDragMode::kNone) scene()->update();
}

void BasePatternItem::mouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  AudioControl* transport = AudioControl::instance();
  if (!transport->can_operate()) return;
  QGraphicsItem::mouseReleaseEvent(event);
  // A click seeks; a block moved or trimmed leaves the playhead where it was.
  const bool clicked =
      drag_mode_ == PatternDragMode::kPressed || drag_mode_ == PatternDragMode::kNone;
  if (event->button() == Qt::LeftButton && clicked && !transport->is_playing()) {
    // Turns the scene x into a tick, dropping the fraction, before AdsorbTick adjusts it.
    const int tick = static_cast<int>(std::trunc(event->scenePos().x() / PixelsPerTick()));
    transport->Seek(AdsorbTick(host_->scale_x(), tick, false));
  }
  // Has to be reset before the commit, after which this block may no longer exist.
  drag_mode_ = PatternDragMode::kNone;
  const bool menu = event->button() == Qt::RightButton;
  if (menu) event->accept();
  // A commit that moves this block to another track deletes it: only the copy of the
  // controller is used afterwards, and a right click stages nothing that could move it.
  PatternBlockHost* host = host_;
  host->CommitPatternPreviews(true, nullptr);
  if (menu) host->ShowPatternMenu(this);
}

}  // namespace cantiva
