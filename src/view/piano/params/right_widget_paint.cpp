/*
 * Paints the parameter canvas from back to front. paintEvent draws the mid line, then either the
 * rap trend view or the warning lines, note lines and curves. A curve travels as a list of
 * heights, one per visible column, where index i stands for canvas column span.start_x + i, and
 * PaintColumns turns such a list into line segments. PaintCurves fills these lists in members that
 * are reused from one paint to the next, and it refreshes the fader range that the fader colouring
 * and handles then read, so its order of calls matters.
 */
#include <QImage>
#include <QPainter>
#include <QPolygonF>
#include <cmath>

#include "view/common/theme/params_theme.h"
#include "view/piano/params/curve_columns.h"
#include "view/piano/params/curve_values.h"
#include "view/piano/params/right_widget.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva {

namespace {

using namespace theme::params;

// QColor built from a QRgb is opaque whatever alpha the value carries, so the opacity, from 0 to
// 1, is set separately.
QColor WithAlphaF(QRgb rgb, double alpha) {
  QColor colour(rgb);
  colour.setAlphaF(static_cast<float>(alpha));
  return colour;
}

}  // namespace

// Without a pattern the canvas still shows its mid line and, outside rap editing, the warning
// lines.
void RightWidget::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  PaintMidLine(&painter);
  if (rap_edit_) {
    PaintRap(&painter);
    return;
  }
  PaintWarningLine(&painter);
  const auto pattern = ShownPattern();
  if (!pattern) return;
  // Stays on for all later layers; PaintNoteLines also copies the hint to the painter of its row.
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(Qt::white, 1));
  const Span span = VisibleSpan(*pattern);
  if (span.start_x >= span.end_x) return;
  PaintNoteLines(&painter, *pattern, span);
  PaintCurves(&painter, *pattern, span);
}

void RightWidget::PaintMidLine(QPainter* painter) {
  // edit_type_ keeps its last curve while the trend is edited, so volume hides the line only
  // outside rap editing.
  if (edit_type_ == CurveType::kVolume && !rap_edit_) return;
  // A height of 101 gives row 50, the exact middle; a height of 100 gives row 49, the upper of the
  // two middle rows.
  const int y = (height() - 1) / 2;
  painter->setPen(QPen(WithAlphaF(kMidLine, kMidLineOpacity), 1));
  painter->drawLine(0, y, width() - 1, y);
}

// Draws two dashed lines, equally far from the top and the bottom. The save and restore keep the
// dashes and the opacity from leaking into the layers painted next.
void RightWidget::PaintWarningLine(QPainter* painter) {
  painter->save();
  painter->setRenderHint(QPainter::Antialiasing);
  QPen pen{QColor(kLineColor), 1};
  pen.setDashPattern({kWarningDash, kWarningDash});
  painter->setPen(pen);
  painter->setOpacity(kWarningLineOpacity);
  painter->setBrush(Qt::NoBrush);
  const double h = height();
  painter->drawLine(QPointF(0, kWarningLineFraction * h),
                    QPointF(width(), kWarningLineFraction * h));
  painter->drawLine(QPointF(0, h - kWarningLineFraction * h),
                    QPointF(width(), h - kWarningLineFraction * h));
  painter->restore();
}

void RightWidget::PaintNoteLines(QPainter* painter, const SingPattern& pattern, const Span& span) {
  // Every note line runs the canvas's whole height, so the lines are painted into one row that
  // is then stretched over the height: drawn on the canvas, each tall translucent line goes to
  // the raster engine's threads, which for thousands of notes costs far more than the drawing.
  // Blending one colour again and again composes the same in the row as on the canvas.
  note_lines_.clear();
  for (const auto& note : pattern.notes()) {
    const int x = ColumnOfNoteTick(pattern, note->pos());
    // Running from -1 to 1 makes the line cross the single row completely, so antialiasing does
    // not fade it at its ends.
    if (x >= span.start_x && x <= span.end_x) note_lines_.append(QLine(x, -1, x, 1));
  }
  if (note_lines_.isEmpty()) return;
  const qreal ratio = devicePixelRatioF();
  // Columns run from 0 to width() inclusive, hence the extra one. Rounding up keeps the last
  // partial pixel: a width of 334 at ratio 1.5 gives 502.5, so 503 pixels.
  const QSize row_size(static_cast<int>(std::ceil((width() + 1) * ratio)), 1);
  if (note_line_row_.size() != row_size) {
    note_line_row_ = QImage(row_size, QImage::Format_ARGB32_Premultiplied);
  }
  note_line_row_.setDevicePixelRatio(ratio);
  // The row image is kept between paints while its size holds, so the lines of the previous paint
  // must be wiped first.
  note_line_row_.fill(Qt::transparent);
  {
    // The inner block ends this painter before the image is drawn onto the canvas.
    QPainter row(&note_line_row_);
    row.setRenderHints(painter->renderHints());
    const auto track = state_->track();
    row.setPen(QPen(QColor(track ? track->color() : QStringLiteral("#FFFFFF")), 1));
    row.setOpacity(kNoteLineOpacity);
    row.drawLines(note_lines_);
  }
  // The source rectangle is in pixels of the row and the target in canvas units, which is what
  // stretches one row over the full height.
  painter->drawImage(QRectF(0, 0, width() + 1, height()), note_line_row_,
                     QRectF(QPointF(0, 0), row_size));
}

// Samples the pattern once per visible column, then draws preview fill, reference line, edited
// curve and handles. The three column functions share smooth_scratch_, and ReferenceColumns is
// handed edit_columns_ before EditColumns works on it, so they run one after another in this
// order.
void RightWidget::PaintCurves(QPainter* painter, const SingPattern& pattern, const Span& span) {
  const float h = static_cast<float>(height());
  const int count = span.count();
  column_ticks_.resize(count);
  for (int i = 0; i < count; ++i) column_ticks_[i] = TickOfColumn(span.start_x + i);
  // The lists cover the whole canvas width, while column_ticks_ covers just the span.
  const qsizetype columns = width() + 1;
  preview_columns_.resize(columns);
  edit_columns_.resize(columns);
  reference_columns_.resize(columns);

  const auto service_of = [&](CurveType type) {
    // The inner lambda copies the type but refers to the pattern, so it may be used only during
    // this paint.
    return [this, &pattern, type](int tick) { return ServiceValue(pattern, type, tick); };
  };
  params::PreviewColumns(preview_columns_, column_ticks_, preview_type_, service_of(preview_type_),
                         pattern.GetCurve(preview_type_), h, smooth_scratch_);
  PaintPreviewFill(painter, span);

  params::ReferenceColumns(reference_columns_, edit_columns_, column_ticks_, edit_type_,
                           service_of(edit_type_), h, smooth_scratch_);
  painter->setPen(QPen(QColor(kReferenceLine), 1));
  PaintColumns(painter, reference_columns_, span, 0, width());

  params::EditColumns(edit_columns_, column_ticks_, edit_type_, pattern.GetCurve(edit_type_), h,
                      smooth_scratch_);
  // Must precede the fading test and the handles, which read the range and selection_present_.
  UpdateFaderRange(pattern);

  const bool fading = pressed_ && tool_ == kToolFader && fader_end_ > fader_start_;
  if (fading) {
    // Turns canvas columns into list indexes: with start_x 40, a note at column 100 gives 60. A
    // range that begins left of the span gives a negative index, say -20; the part before it is
    // then empty and the fader colour starts at 0.
    const int from = ColumnOfNoteTick(pattern, fader_start_) - span.start_x;
    const int to = ColumnOfNoteTick(pattern, FaderEnd(pattern)) - span.start_x;
    painter->setPen(QPen(QColor(kReferenceLine), 1));
    PaintColumns(painter, edit_columns_, span, 0, from);
    PaintColumns(painter, edit_columns_, span, std::max(to, 0), width());
    painter->setPen(QPen(QColor(kFaderLine), 1));
    PaintColumns(painter, edit_columns_, span, std::max(from, 0), to);
  } else {
    painter->setPen(QPen(QColor(kLineColor), 1));
    PaintColumns(painter, edit_columns_, span, 0, width());
  }
  if (tool_ == kToolFader) PaintFaderHandles(painter, pattern, span);
}

void RightWidget::PaintPreviewFill(QPainter* painter, const Span& span) {
  const int h = height();
  QImage fill(width() + 1, h, QImage::Format_ARGB32_Premultiplied);
  fill.fill(Qt::transparent);
  // The image format stores premultiplied colours, so white with alpha a becomes a in all four
  // channels.
  const QRgb shade = qPremultiply(qRgba(255, 255, 255, kPreviewFillAlpha));
  // Written straight into the pixels: QImage::setPixel checks and detaches at every pixel.
  uchar* const bits = fill.bits();
  const qsizetype stride = fill.bytesPerLine();
  for (int i = 0; i < span.count(); ++i) {
    const float y = preview_columns_.at(i);
    if (!params::HasValue(y)) continue;
    const int x = span.start_x + i;
    if (x < 0 || x >= fill.width()) continue;
    // Fills from the curve down to the bottom edge: y 12.7 on a height of 100 colours rows 12 to
    // 99. A height above the canvas starts at row 0.
    for (int row = std::max(0, static_cast<int>(y)); row < h; ++row) {
      reinterpret_cast<QRgb*>(bits + row * stride)[x] = shade;
    }
  }
  painter->drawImage(QPoint(0, 0), fill);
}

// Joins neighbouring columns with the pen the caller has set. Both from and to are list indexes,
// clamped here: 2 to 5 draws 2-3, 3-4 and 4-5, so adjoining ranges meet at a shared point without
// a gap.
void RightWidget::PaintColumns(QPainter* painter, const QList<float>& columns, const Span& span,
                               int from, int to) {
  const int last = std::min<int>(to, static_cast<int>(columns.size()) - 1);
  // One call for the whole curve: a call per column costs more than its line.
  column_lines_.clear();
  for (int j = std::max(0, from); j < last; ++j) {
    const float y0 = columns.at(j);
    const float y1 = columns.at(j + 1);
    // Written as a negated comparison so that NaN, like a negative height, breaks the line; y0 < 0
    // would let NaN through.
    if (!(y0 >= 0) || !(y1 >= 0)) continue;
    column_lines_.append(QLineF(span.start_x + j, y0, span.start_x + j + 1, y1));
  }
  painter->drawLines(column_lines_);
}

// A list of unchanged length keeps its values, so repainting the same selection does not zero
// them.
void RightWidget::ResetShadows(int length) {
  if (length != fader_shadows_.size()) fader_shadows_ = QList<float>(length, 0.0f);
}

// Spans the selected notes from the earliest start to the latest end. Notes at 480 lasting 240 and
// at 960 lasting 480 give 480 to 1440, with 961 shadows because both end ticks count. With nothing
// selected, start becomes 0 and end stays -1, so the former range is left untouched.
void RightWidget::UpdateFaderRange(const SingPattern& pattern) {
  int start = -1;
  int end = -1;
  for (const auto& note : pattern.notes()) {
    if (!note->is_selected()) continue;
    start = start < 0 ? note->pos() : std::min(start, note->pos());
    end = std::max(end, note->pos() + note->dur());
  }
  start = std::max(0, start);
  selection_present_ = start < end;
  if (!selection_present_) return;
  fader_start_ = start;
  fader_end_ = end;
  ResetShadows(end - start + 1);
}

void RightWidget::PaintFaderHandles(QPainter* painter, const SingPattern& pattern,
                                    const Span& span) {
  QList<int> columns;
  const auto add_handle = [&](const Note& note) {
    const int x = ColumnOfNoteTick(pattern, note.pos());
    if (x >= 0 && x <= width()) columns.append(x);
  };
  for (const auto& note : pattern.notes()) {
    if (note->is_selected()) add_handle(*note);
  }
  // With no selection, the note under the last pointer position gets the handle instead.
  if (!selection_present_) {
    if (const auto note = pattern.NoteAtTick(TickOfColumn(last_point_.x()))) add_handle(*note);
  }
  painter->save();
  painter->setPen(QPen(QColor(kLineColor), 1));
  painter->setBrush(pressed_ ? QColor(kLineColor) : QColor(kFaderHandleIdle));
  const int half = kFaderHandleSide / 2;
  for (const int x : columns) {
    const int i = x - span.start_x;
    // A handle needs a curve height to sit on, so columns outside the list or without a value get
    // none.
    if (i < 0 || i >= edit_columns_.size() || !params::HasValue(edit_columns_.at(i))) continue;
    const int y = static_cast<int>(edit_columns_.at(i));
    painter->drawEllipse(QRect(x - half, y - half, kFaderHandleSide, kFaderHandleSide));
  }
  painter->restore();
}

void RightWidget::PaintRap(QPainter* painter) {
  const auto pattern = ShownPattern();
  if (!pattern) return;
  painter->setRenderHint(QPainter::Antialiasing);
  const Span span = VisibleSpan(*pattern);
  if (span.start_x >= span.end_x) return;
  for (const auto& note : pattern->notes()) {
    const int x1 = ColumnOfNoteTick(*pattern, note->pos());
    const int x2 = ColumnOfNoteTick(*pattern, note->pos() + note->dur());
    // Notes that are only partly inside the span are not drawn.
    if (x1 >= span.start_x && x2 <= span.end_x) PaintRapNote(painter, *pattern, *note);
  }
  if (pressed_ && drag_note_ && tool_ != kToolErase) {
    const int x1 = ColumnOfNoteTick(*pattern, drag_note_->pos());
    const int x2 = ColumnOfNoteTick(*pattern, drag_note_->pos() + drag_note_->dur());
    const auto bounds = params::TrendBoundsOf(*pattern, *drag_note_);
    // Maps the upper bound to the top and the lower to the bottom, so the two must differ. With
    // bounds 50 and 70 and a height of 200, pitch 65 lands at 200 * (1 - 0.75) = 50.
    const auto y_of = [&](float v) {
      return height() * (1 - (v - bounds.lo) / (bounds.hi - bounds.lo));
    };
    painter->setPen(QColor(kRapDragText));
    // A pitch of zero or less has no label. The text is the distance from rap_pitch: 62.5 against
    // 60 reads 2.5.
    if (drag_note_->left_pitch() > 0) {
      painter->drawText(
          QPointF(x1 - kRapLeftTextOffset, y_of(drag_note_->left_pitch())),
          QString::number(drag_note_->left_pitch() - drag_note_->rap_pitch(), 'f', 1));
    }
    if (drag_note_->right_pitch() > 0) {
      painter->drawText(
          QPointF(x2 + kRapRightTextOffset, y_of(drag_note_->right_pitch())),
          QString::number(drag_note_->right_pitch() - drag_note_->rap_pitch(), 'f', 1));
    }
  }
  if (pressed_ && tool_ == kToolErase) {
    painter->save();
    painter->setOpacity(kRapSweepOpacity);
    painter->setPen(Qt::NoPen);
    painter->setBrush(Qt::white);
    // The stroke may run either way, so the smaller end is the left edge and the width is the
    // absolute difference.
    const int left = std::min(stroke_start_, stroke_end_);
    painter->drawRect(QRect(left, 0, std::abs(stroke_end_ - stroke_start_), height()));
    painter->restore();
  }
}

void RightWidget::PaintRapNote(QPainter* painter, const SingPattern& pattern, const Note& note) {
  const auto pair = params::ShownTrend(note);
  if (!pair) return;
  const auto bounds = params::TrendBoundsOf(pattern, note);
  const double h = height();
  const double y0 = h * (1 - (pair->first - bounds.lo) / (bounds.hi - bounds.lo));
  const double y1 = h * (1 - (pair->second - bounds.lo) / (bounds.hi - bounds.lo));
  // Skips the note when either end lies on or above the top edge, or is NaN.
  if (!(y0 > 0 && y1 > 0)) return;
  const double x1 = ColumnOfNoteTick(pattern, note.pos());
  const double x2 = ColumnOfNoteTick(pattern, note.pos() + note.dur());
  const double mid = h / 2;

  painter->save();
  painter->setPen(Qt::NoPen);
  painter->setBrush(Qt::white);
  painter->setOpacity(kRapAreaOpacity);
  // With both ends on one side of the middle the area is a single quadrilateral. Otherwise its
  // outline would cross itself, so it is split into two triangles.
  if ((y0 >= mid && y1 >= mid) || (y0 <= mid && y1 <= mid)) {
    painter->drawPolygon(QPolygonF({{x1, y0}, {x2, y1}, {x2, mid}, {x1, mid}}));
  } else {
    // Finds where the trend crosses the middle. For mid 100, y0 40, y1 120 and x from 100 to 180,
    // the share is 60 / 80 = 0.75 and cx is 160. Ends on opposite sides cannot be equal, so the
    // divisor is never zero.
    const double cx = x1 + (x2 - x1) * std::abs((y0 - mid) / (y1 - y0));
    painter->drawPolygon(QPolygonF({{x1, y0}, {cx, mid}, {x1, mid}}));
    painter->drawPolygon(QPolygonF({{x2, y1}, {cx, mid}, {x2, mid}}));
  }
  painter->setOpacity(1);
  // Both pitches must be set for the user colour; one alone still shows the service colour.
  const bool user = note.left_pitch() > 0 && note.right_pitch() > 0;
  const QColor colour(user ? kRapUserLine : kRapServiceLine);
  painter->setPen(QPen(colour, kRapLineWidth));
  painter->drawLine(QPointF(x1, y0), QPointF(x2, y1));
  painter->setBrush(colour);
  const double half = kRapDotSide / 2.0;
  // Both dots lie inwards from the note's ends, so those of adjoining notes sit side by side.
  painter->drawEllipse(QRectF(x1, y0 - half, kRapDotSide, kRapDotSide));
  painter->drawEllipse(QRectF(x2 - kRapDotSide, y1 - half, kRapDotSide, kRapDotSide));
  painter->restore();
}

}  // namespace cantiva
