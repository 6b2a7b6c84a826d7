/*
 * Edits a set of anchor points over the roll and turns the curve through them into pitch values. A
 * point holds a tick in x but a scene pixel in y, so x is scaled for drawing and hit tests while y
 * is used as it is. A press takes a snapshot of the points, a move drags the selected one, and the
 * release pushes the difference from the snapshot as one history entry. Applying pushes its own
 * combined entry instead and sets applied_, which keeps the release that follows from pushing a
 * second one.
 */
#include "view/piano/roll/anchor_layer.h"

#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QIcon>
#include <QPainter>
#include <QUndoCommand>
#include <algorithm>
#include <cmath>

#include "models/work/user_work_center.h"
#include "view/common/theme/pitch_line_theme.h"
#include "view/edit/session/song_session.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_geometry.h"
#include "view/undo/command/params/anchor_command.h"
#include "view/undo/command/params/curve_edit_command.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

namespace colours = theme::pitch_line;

constexpr int kIconSide = 24;
// The area reaches this far beyond the points; the buttons sit this far below its top.
constexpr int kAreaMargin = 30;
// Gives a single point, or points on one tick, a width to draw: 30 + 4 + 30 makes 64 px.
constexpr int kMinimumNodeSpread = 4;
constexpr int kButtonTop = 4;
constexpr double kNodeHitDistance = 5;
// The walk along the curve while applying it.
constexpr double kPathStep = 0.001;
// Only values strictly between these are written as pitch.
constexpr double kLowestPitch = 0;
constexpr double kHighestPitch = 127;

// The song's pattern with that id, or null when the song holds none.
std::shared_ptr<const SingPattern> SongPattern(const PatternID& id) {
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work || id.track_id.track_ptr_id == 0) return nullptr;
  return std::dynamic_pointer_cast<const SingPattern>(work->GetPattern(id));
}

QPixmap Icon(const char* name) {
  return QIcon(QStringLiteral(":/img/params/%1").arg(QLatin1String(name)))
      .pixmap(kIconSide, kIconSide);
}

}  // namespace

AnchorLayer::AnchorLayer(QObject* parent, PianoState* state, ScaledXAxis* scale_x,
                         PianoScaleYAxis* scale_y)
    : QObject(parent),
      state_(state),
      scale_x_(scale_x),
      scale_y_(scale_y),
      scene_(qobject_cast<QGraphicsScene*>(parent)),
      cancel_icon_(Icon("cancel_button")),
      apply_icon_(Icon("apply_button")) {
  // Both lists ask the axis for its scale through this callback instead of storing a number, so
  // they follow a zoom. The axis has to outlive them.
  const PointList::PixelsPerTick pixels_per_tick = [scale_x] { return scale_x->PixelsPerTick(); };
  nodes_ = PointList(pixels_per_tick);
  press_snapshot_ = PointList(pixels_per_tick);
  connect(state, &PianoState::SnClearState, this, &AnchorLayer::ResetState);
}

// The tick is cut to a whole number before scaling: 10.7 at 2 px per tick gives 20, not 21.4.
double AnchorLayer::PixelX(const QPointF& node) const {
  return std::trunc(node.x()) * scale_x_->PixelsPerTick();
}

void AnchorLayer::ResetState() {
  nodes_.RemoveAllPoints();
  UpdateScene();
}

void AnchorLayer::RestorePoints(const PatternID& pattern, const QList<QPointF>& points) {
  nodes_.ReplacePoints(points);
  // The roll's own pattern object is preferred when the ids match. ApplyEditedLine later compares
  // this pointer with the one the song holds, so an equal id alone is not enough there.
  pattern_ = state_->pattern() && state_->pattern()->pattern_id() == pattern ? state_->pattern()
                                                                             : SongPattern(pattern);
  UpdateScene();
}

QRect AnchorLayer::GetAllNodesAreaRectExpanded() const {
  if (nodes_.points().isEmpty()) return {};
  int min_x = std::numeric_limits<int>::max();
  int max_x = std::numeric_limits<int>::min();
  int min_y = min_x;
  int max_y = max_x;
  for (const std::shared_ptr<QPointF>& node : nodes_.points()) {
    const int px = static_cast<int>(PixelX(*node));
    const int py = static_cast<int>(node->y());
    min_x = std::min(min_x, px);
    max_x = std::max(max_x, px);
    min_y = std::min(min_y, py);
    max_y = std::max(max_y, py);
  }
  // QRect takes inclusive corners, hence the -1 on the right and bottom. One point at (100, 200)
  // gives x 70 to 133 and y 170 to 229, which is 64 x 60 px.
  const int spread = std::max(max_x - min_x, kMinimumNodeSpread);
  return QRect(QPoint(min_x - kAreaMargin, min_y - kAreaMargin),
               QPoint(min_x + spread + kAreaMargin - 1, max_y + kAreaMargin - 1));
}

// The two buttons meet at the x of the leftmost point. For an area starting at (70, 170), apply
// covers x 76 to 99 and cancel x 100 to 123, both from y 174.
QRect AnchorLayer::GetApplyButtonRect(const QRectF& area) {
  return QRect(static_cast<int>(area.left() + kAreaMargin) - kIconSide,
               static_cast<int>(area.top() + kButtonTop), kIconSide, kIconSide);
}

QRect AnchorLayer::GetCancelButtonRect(const QRectF& area) {
  return QRect(static_cast<int>(area.left() + kAreaMargin),
               static_cast<int>(area.top() + kButtonTop), kIconSide, kIconSide);
}

bool AnchorLayer::ApplyButtonHovered(const QPointF& point, const QRect& area) {
  return GetApplyButtonRect(area).contains(point.toPoint());
}

bool AnchorLayer::CancelButtonHovered(const QPointF& point, const QRect& area) {
  return GetCancelButtonRect(area).contains(point.toPoint());
}

bool AnchorLayer::DetectAnyButtonHovered(const QPointF& point, const QRect& area) {
  return ApplyButtonHovered(point, area) || CancelButtonHovered(point, area);
}

// Hands out the list's own pointer, not a copy, so that a drag or a right click can pass the same
// node back to RemovePoint. Where points overlap, the first in the list wins.
std::shared_ptr<QPointF> AnchorLayer::DetectAnySmoothNodeHovered(const QPointF& point) const {
  for (const std::shared_ptr<QPointF>& node : nodes_.points()) {
    if (std::abs(point.x() - PixelX(*node)) <= kNodeHitDistance &&
        std::abs(point.y() - node->y()) <= kNodeHitDistance) {
      return node;
    }
  }
  return nullptr;
}

void AnchorLayer::Paint(QPainter* painter, const QRectF&) {
  if (nodes_.points().isEmpty()) return;
  // Reset on each paint, since a zoom changes the pixels per tick while the points stay the same.
  nodes_.ResetPainterPath();
  painter->setRenderHint(QPainter::Antialiasing, true);
  const QRect area = GetAllNodesAreaRectExpanded();
  painter->setBrush(QColor::fromRgba(colours::kAnchorArea));
  painter->setPen(QPen(QBrush(Qt::white), 1, Qt::SolidLine, Qt::SquareCap, Qt::BevelJoin));
  painter->drawRoundedRect(QRectF(area.left(), area.top(), area.width(), area.height()),
                           colours::kAnchorAreaRadius, colours::kAnchorAreaRadius);
  painter->drawPixmap(GetCancelButtonRect(area).topLeft(), cancel_icon_);
  painter->drawPixmap(GetApplyButtonRect(area).topLeft(), apply_icon_);
  painter->setPen(Qt::NoPen);
  for (const std::shared_ptr<QPointF>& node : nodes_.points()) {
    const QPointF centre(PixelX(*node), node->y());
    painter->setBrush(Qt::white);
    painter->drawEllipse(centre, colours::kAnchorNodeDiameter / 2,
                         colours::kAnchorNodeDiameter / 2);
    painter->setBrush(QColor(colours::kAnchorNodeDot));
    painter->drawEllipse(centre, colours::kAnchorNodeDotDiameter / 2,
                         colours::kAnchorNodeDotDiameter / 2);
  }
  if (nodes_.points().size() < 2) return;
  QColor curve_colour(Qt::white);
  curve_colour.setAlphaF(colours::kAnchorCurveAlpha);
  painter->setBrush(Qt::NoBrush);
  painter->setPen(QPen(QBrush(curve_colour), colours::kAnchorCurveWidth, Qt::SolidLine,
                       Qt::SquareCap, Qt::BevelJoin));
  painter->drawPath(nodes_.path());
}

// The buttons are tested before the points, so a point lying under a button cannot be grabbed
// there.
void AnchorLayer::MousePressEvent(QGraphicsSceneMouseEvent* event) {
  applied_ = false;
  const QPointF point = event->scenePos();
  if (!nodes_.points().isEmpty()) {
    const QRect area = GetAllNodesAreaRectExpanded();
    if (ApplyButtonHovered(point, area)) {
      ApplyEditedLine();
      return;
    }
    if (CancelButtonHovered(point, area)) {
      // applied_ stays false here, so the release pushes the edit from this snapshot to the empty
      // list and a cancel can be undone.
      press_snapshot_ = nodes_.Clone();
      DropAllNodes();
      return;
    }
  }
  // Must be taken before a point is inserted below, or undo would bring back the new point as
  // well.
  press_snapshot_ = nodes_.Clone();
  selected_ = DetectAnySmoothNodeHovered(point);
  // The points belong to the pattern the first of them was placed on.
  if (nodes_.points().isEmpty()) pattern_ = state_->pattern();
  // The inserted point does not become selected_, so dragging on after placing it does not move
  // it; a second press on it does.
  if (selected_ == nullptr) {
    nodes_.InsertPointInOrder(
        std::make_shared<QPointF>(pitch_line::TickAtX(*scale_x_, point.x()), point.y()));
  }
  pressed_ = true;
  UpdateScene();
}

void AnchorLayer::MouseMoveEvent(QGraphicsSceneMouseEvent* event) {
  const QPointF point = event->scenePos();
  bool over_button = false;
  if (!nodes_.points().isEmpty()) {
    over_button = DetectAnyButtonHovered(point, GetAllNodesAreaRectExpanded());
    if (over_button) SetViewportCursor(Qt::PointingHandCursor);
  }
  if (!pressed_ && !over_button) {
    SetViewportCursor(DetectAnySmoothNodeHovered(point) ? Qt::PointingHandCursor : Qt::CrossCursor);
  }
  if (!pressed_ || selected_ == nullptr || pattern_ == nullptr) return;
  SetViewportCursor(Qt::PointingHandCursor);
  const SingPattern& pattern = *pattern_;
  const int tick = pitch_line::TickAtX(*scale_x_, point.x());
  // A dragged point stays strictly inside the pattern: with a start of 480 and a length of 960,
  // ticks 481 to 1439 are accepted. Other moves are ignored, and the point stays where it last
  // was.
  if (tick <= pattern.real_pos() || tick >= pattern.real_pos() + pattern.real_dur()) return;
  MoveNode(selected_, QPointF(tick, point.y()));
}

void AnchorLayer::MoveNode(const std::shared_ptr<QPointF>& node, const QPointF& position) {
  // The node leaves the list before its tick changes, because the list is kept in order. The same
  // object goes back in, so selected_ still points at it.
  nodes_.RemovePoint(node);
  *node = position;
  nodes_.InsertPointInOrder(node);
  UpdateScene();
}

void AnchorLayer::MouseReleaseEvent(QGraphicsSceneMouseEvent* event) {
  pressed_ = false;
  // A right click on a point removes it; the push below records that like any other point edit.
  if (selected_ != nullptr && event->button() == Qt::RightButton) {
    nodes_.RemovePoint(selected_);
    UpdateScene();
  }
  selected_ = nullptr;
  if (applied_) return;
  SongSession::instance()->Push(NewEdit(press_snapshot_));
}

void AnchorLayer::ApplyEditedLine() {
  applied_ = true;
  // The curve goes into the points' own pattern, whichever the roll shows now; points whose
  // pattern an undo took out of the song are dropped.
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const std::shared_ptr<const SingPattern> pattern = pattern_;
  // This compares objects, not ids: a pattern that was replaced under the same id also counts as
  // gone.
  if (!pattern || !work || work->GetPattern(pattern->pattern_id()) != pattern) {
    DropAllNodes();
    return;
  }
  const auto [first, last] = nodes_.PathRange();
  // Turns song ticks into indices of the pattern's curve. With a pattern at 480 that is 960 long,
  // points from 400 to 700 give start 0 and end 220; points from 200 to 300 give end -180, and
  // nothing is written.
  const int start = std::min(pattern->real_dur(), std::max(0, first - pattern->real_pos()));
  const int end = std::min(pattern->real_dur(), last - pattern->real_pos());
  if (end < start) {
    DropAllNodes();
    return;
  }
  // The pitch is written by the command as it is pushed, through the song's one write path.
  const QList<float>& curve = pattern->GetCurve(CurveType::kPitch);
  QList<float> before;
  QList<float> after;
  // Kept across the ticks: ticks and curve both run from left to right, so each tick resumes the
  // walk where the previous one stopped instead of starting again at 0.
  double g = 0;
  for (int i = start; i <= end; ++i) {
    before.append(curve[i]);
    // The old value stands when the walk has run out or the sample lies outside the pitch range,
    // so before and after keep equal length.
    float written = curve[i];
    for (; g <= 1; g += kPathStep) {
      const QPointF p = nodes_.PointAtPercent(g);
      // Skips samples left of the tick. The break leaves g unchanged, so a sample landing on tick
      // 5 while tick 3 is looked up also serves ticks 4 and 5.
      if (pitch_line::TickAtX(*scale_x_, p.x()) < pattern->real_pos() + i) continue;
      const auto value = static_cast<float>(pitch_line::ValueAtY(*scale_y_, p.y()));
      if (value > kLowestPitch && value < kHighestPitch) written = value;
      break;
    }
    after.append(written);
  }
  // The points are copied and then dropped before NewEdit runs, because NewEdit takes its "after"
  // state from nodes_, which must be empty by then.
  PointList nodes_before = nodes_.Clone();
  DropAllNodes();
  // Both edits become children of one command, so a single undo takes back the written pitch and
  // returns the points.
  auto* parent = new QUndoCommand(tr("提交锚点"));
  NewEdit(nodes_before, parent);
  new CurveEditCommand(pattern, start, CurveType::kPitch, std::move(before), std::move(after),
                       parent);
  SongSession::instance()->Push(parent);
}

void AnchorLayer::DropAllNodes() {
  nodes_.RemoveAllPoints();
  UpdateScene();
}

AnchorCommand* AnchorLayer::NewEdit(const PointList& before, QUndoCommand* parent) const {
  return new AnchorCommand(pattern_ ? pattern_->pattern_id() : PatternID(), before.Coordinates(),
                           nodes_.Coordinates(), parent);
}

void AnchorLayer::SetViewportCursor(Qt::CursorShape shape) const {
  if (state_->widget() != nullptr) state_->widget()->viewport()->setCursor(shape);
}

void AnchorLayer::UpdateScene() const {
  if (scene_ != nullptr) scene_->update();
}

}  // namespace cantiva
