/*
 * Draws the vibrato editor over the picked note and, in doing so, lays out its handles. Paint runs
 * four helpers in a fixed order: PaintBox works out box_rect_ from the note's vibrato, and the
 * handles and label are then placed relative to it. The handle rects stay in members, so their
 * geometry is that of the latest full paint. Painter state passes along too: the preview draws
 * with the pen left by the box, and the label's rounded corners rely on the antialiasing left by
 * the handles.
 */
#include <QFont>
#include <QFontMetricsF>
#include <QPainter>
#include <cfloat>

#include "models/work/user_work_center.h"
#include "view/common/theme/pitch_line_theme.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/pitch_geometry.h"
#include "view/piano/roll/vibrato_law.h"
#include "view/piano/roll/vibrato_layer.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

namespace colours = theme::pitch_line;

// The edge bars stand out this far above and below the box.
constexpr double kEdgeBarWidth = 2;
constexpr double kEdgeBarOverhang = 1.5;
// Half of this lies on either side of an edge, 1.5 against the 1 of the drawn bar, so the stored
// rect is a little wider than what is seen.
constexpr double kEdgeHitWidth = 3;

QRectF Square(const QPointF& centre, double side) {
  return QRectF(centre.x() - side / 2, centre.y() - side / 2, side, side);
}

}  // namespace

// NoteShown comes first because the helpers dereference both current_note_ and state_->pattern().
// A vibrato whose end is not beyond its start draws nothing, and either early return leaves the
// stored rects as they were.
void VibratoLayer::Paint(QPainter* painter, const QRectF&) {
  if (!NoteShown()) return;
  const Vibrato& v = *current_note_->vibrato();
  if (v.end_percent() < v.start_percent() + FLT_EPSILON) return;
  painter->save();
  PaintBox(*painter);
  PaintPreview(*painter);
  PaintHandles(*painter);
  PaintLabel(*painter);
  painter->restore();
}

void VibratoLayer::PaintBox(QPainter& painter) {
  const Vibrato& v = *current_note_->vibrato();
  const ScaledXAxis& axis = *state_->scale_x();
  const PianoScaleYAxis& y_axis = *state_->scale_y();
  const float origin = static_cast<float>(state_->pattern()->real_pos() + current_note_->pos());
  const auto dur = static_cast<float>(current_note_->dur());
  // The percents are fractions of the note's length, cut to whole ticks: 0.25 of a 480-tick note
  // lies 120 ticks after the note's start.
  const double left = axis.TickToSceneX(static_cast<int>(origin + v.start_percent() * dur));
  const double right = axis.TickToSceneX(static_cast<int>(origin + v.end_percent() * dur));
  // The centre line is half a step above the pitch number and amp is the box's full height: pitch
  // 60 with amp 2 spans 59.5 to 61.5.
  const double centre = current_note_->pitch() + 0.5;
  const double top = pitch_line::YOfValue(y_axis, centre + v.amp() / 2);
  const double bottom = pitch_line::YOfValue(y_axis, centre - v.amp() / 2);
  box_rect_ = QRectF(left, top, right - left, bottom - top);
  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor::fromRgba(colours::kVibratoOutline), 1));
  painter.drawRect(box_rect_);
}

void VibratoLayer::PaintPreview(QPainter& painter) const {
  const Vibrato& v = *current_note_->vibrato();
  const ScaledXAxis& axis = *state_->scale_x();
  const int origin = state_->pattern()->real_pos() + current_note_->pos();
  const int dur = current_note_->dur();
  const int c0 =
      static_cast<int>(axis.TickToSceneX(origin + static_cast<int>(v.start_percent() * dur)));
  const int c1 =
      static_cast<int>(axis.TickToSceneX(origin + static_cast<int>(v.end_percent() * dur)));
  if (c1 < c0) return;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  const VibratoSpan span{c0, c1, axis.TickToSceneX(dur)};
  QList<QPointF> points;
  points.reserve(c1 - c0 + 1);
  for (int c = c0; c <= c1; ++c) {
    const int tick = pitch_line::TickAtX(axis, c);
    const double tempo = work ? TempoAt(*work, tick) : 0;
    // BaseAt takes an index into the pattern, so the pattern's start is taken off the tick; the
    // clamp covers a column whose tick falls before that start.
    const double base = BaseAt(std::max(0, tick - state_->pattern()->real_pos()));
    const double value = VibratoLawValue(v, span, c - c0, tempo, base);
    points.append(QPointF(c, pitch_line::YOfValue(*state_->scale_y(), value)));
  }
  // drawLines joins points in pairs, not in a chain, which makes the preview a dashed line.
  // Columns 10 to 14 give five points; the fifth has no partner and is dropped, leaving dashes 10
  // to 11 and 12 to 13.
  if (points.size() % 2 != 0) points.removeLast();
  painter.drawLines(points);
}

void VibratoLayer::PaintHandles(QPainter& painter) {
  const Vibrato& v = *current_note_->vibrato();
  const QRectF& box = box_rect_;
  // Lengths count inward from each handle's own side and volumes up from the bottom. In a box 200
  // wide and 40 high, attack_len 0.2 and attack_vol 0.5 put the attack handle 40 from the left
  // edge and 20 up.
  const QPointF attack(box.left() + v.attack_len() * box.width(),
                       box.bottom() - v.attack_vol() * box.height());
  const QPointF release(box.right() - v.release_len() * box.width(),
                        box.bottom() - v.release_vol() * box.height());
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(colours::kVibratoEnvelope));
  painter.drawPolygon(QPolygonF({attack, release, box.bottomRight(), box.bottomLeft()}));

  painter.setRenderHint(QPainter::Antialiasing, false);
  painter.setBrush(QColor::fromRgba(colours::kVibratoOutline));
  const double bar_height = box.height() + 2 * kEdgeBarOverhang;
  for (const double x : {box.left(), box.right()}) {
    painter.drawRect(
        QRectF(x - kEdgeBarWidth / 2, box.top() - kEdgeBarOverhang, kEdgeBarWidth, bar_height));
  }
  start_rect_ = QRectF(box.left() - kEdgeHitWidth / 2, box.top(), kEdgeHitWidth, box.height());
  end_rect_ = QRectF(box.right() - kEdgeHitWidth / 2, box.top(), kEdgeHitWidth, box.height());
  painter.setRenderHint(QPainter::Antialiasing, true);

  const auto brush_of = [this](VibratoHandle handle, QRgb hot, QRgb normal) {
    return QColor::fromRgba(hovered_ == handle ? hot : normal);
  };
  painter.setPen(QPen(Qt::white, 1));
  const double small = colours::kVibratoEnvelopeHandleDiameter;
  attack_rect_ = Square(attack, small);
  release_rect_ = Square(release, small);
  painter.setBrush(brush_of(kVibratoAttack, colours::kVibratoHandleHot, colours::kVibratoHandle));
  painter.drawEllipse(attack_rect_);
  painter.setBrush(brush_of(kVibratoRelease, colours::kVibratoHandleHot, colours::kVibratoHandle));
  painter.drawEllipse(release_rect_);

  painter.setPen(Qt::NoPen);
  const double knob = colours::kVibratoKnobDiameter;
  amplitude_rect_ = Square(QPointF(box.center().x(), box.top()), knob);
  // The phase and frequency knobs are centred on the bottom corners, so they overlap the lower
  // ends of the edge rects.
  phase_rect_ = Square(box.bottomLeft(), knob);
  frequency_rect_ = Square(box.bottomRight(), knob);
  for (const auto& [handle, rect] :
       {std::pair{kVibratoAmplitude, amplitude_rect_}, std::pair{kVibratoPhase, phase_rect_},
        std::pair{kVibratoFrequency, frequency_rect_}}) {
    painter.setBrush(brush_of(handle, colours::kVibratoKnobHot, colours::kVibratoKnob));
    painter.drawEllipse(rect);
  }
}

void VibratoLayer::PaintLabel(QPainter& painter) const {
  const QString text = GetTypeString();
  if (text.isEmpty()) return;
  painter.setRenderHint(QPainter::TextAntialiasing, true);
  QFont font = painter.font();
  font.setPointSizeF(colours::kVibratoLabelPointSize);
  painter.setFont(font);
  const double width = QFontMetricsF(font).horizontalAdvance(text) + colours::kVibratoLabelPadding;
  // The gap runs from the box's top to the label's top, so it has to exceed the label's height for
  // the label to clear the box.
  const QRectF label(box_rect_.center().x() - width / 2,
                     box_rect_.top() - colours::kVibratoLabelGap, width,
                     colours::kVibratoLabelHeight);
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor::fromRgba(colours::kVibratoLabel));
  painter.drawRoundedRect(label, colours::kVibratoLabelRadius, colours::kVibratoLabelRadius);
  painter.setPen(Qt::white);
  painter.drawText(label, Qt::AlignCenter, text);
}

}  // namespace cantiva
