#pragma once

#include <QImage>
#include <QLine>
#include <QList>
#include <QPoint>
#include <QWidget>
#include <memory>

#include "view/piano/params/curve_strokes.h"
#include "view/piano/params/rap_trend.h"
#include "view/piano/params/toolbar/tool_type.h"
#include "works/bean/curve/curve_type.h"
#include "works/bean/note/note.h"
#include "works/bean/pattern/sing_pattern.h"

class QPainter;

namespace cantiva {

class PianoState;
class ScaledXAxis;

// The drawing area of one parameter panel: for the pattern open in the piano roll, one
// editable curve (power or volume), a second curve as a translucent backdrop, the service's
// values as a grey reference and a line at every note's start; in rap edit the per-note pitch
// trend instead. A canvas column is the roll viewport's x: every tick conversion goes through
// the roll's view and x axis, so the panel scrolls and zooms with the roll.
//
// Gestures change the pattern live and end, at the release, in one undo command; a gesture
// still in progress when the roll opens another pattern ends there, in the pattern it began on.
// Everything drawn is recomputed on each paint; the column lists are members only so that their
// storage is reused. User-interface thread only.
class RightWidget : public QWidget {
  Q_OBJECT

 public:
  RightWidget(QWidget* parent, PianoState* state, ScaledXAxis* axis);

  void set_edit_type(CurveType type);
  void set_preview_type(CurveType type);
  void set_rap_edit_type(bool on);
  void set_rap_preview_type(bool on);
  void set_tool_type(ToolType tool);
  CurveType edit_type() const { return edit_type_; }
  CurveType preview_type() const { return preview_type_; }
  bool rap_edit() const { return rap_edit_; }
  bool rap_preview() const { return rap_preview_; }
  ToolType tool_type() const { return tool_; }

  // The cursor of the parameter mode's current tool in the tool strip.
  void RefreshCursor();
  // The bound of a note's pitch trend (lower or upper).
  float ComputeCtrPoint(const Note& note, bool lower) const;

  // What the last paint computed, for the panel's tests: canvas y per column of the pattern's
  // visible span, NaN without a value; the fader range (pattern ticks).
  const QList<float>& preview_columns() const { return preview_columns_; }
  const QList<float>& edit_columns() const { return edit_columns_; }
  const QList<float>& reference_columns() const { return reference_columns_; }
  int fader_start() const { return fader_start_; }
  int fader_end() const { return fader_end_; }
  bool selection_present() const { return selection_present_; }

 signals:
  void ToolTypeChanged(ToolType tool);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void mouseMoveEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;

 private:
  struct Span {
    int start_x;
    int end_x;
    int count() const { return end_x - start_x; }
  };

  // The open pattern when it may be shown and edited (not while its size changed and editing
  // is not allowed).
  std::shared_ptr<const SingPattern> ShownPattern() const;
  // Pattern-relative tick of a column, and column of an absolute tick.
  int TickOfColumn(int x) const;
  int ColumnOfTick(int song_tick) const;
  int ColumnOfNoteTick(const SingPattern& pattern, int tick) const;
  // The pattern's audible columns clipped to the canvas; empty when nothing shows.
  Span VisibleSpan(const SingPattern& pattern) const;
  float ServiceValue(const SingPattern& pattern, CurveType type, int tick) const;

  // Painting.
  void PaintMidLine(QPainter* painter);
  void PaintWarningLine(QPainter* painter);
  void PaintCurves(QPainter* painter, const SingPattern& pattern, const Span& span);
  void PaintNoteLines(QPainter* painter, const SingPattern& pattern, const Span& span);
  void PaintPreviewFill(QPainter* painter, const Span& span);
  void PaintColumns(QPainter* painter, const QList<float>& columns, const Span& span, int from,
                    int to);
  void UpdateFaderRange(const SingPattern& pattern);
  void PaintFaderHandles(QPainter* painter, const SingPattern& pattern, const Span& span);
  void PaintRap(QPainter* painter);
  void PaintRapNote(QPainter* painter, const SingPattern& pattern, const Note& note);
  void ResetShadows(int length);

  // Gestures.
  // The open pattern while the roll's view is there to convert columns.
  std::shared_ptr<const SingPattern> OpenPattern() const;
  bool HandleToolStrip(QMouseEvent* event);
  bool RapMode() const;
  void PressCurve(QMouseEvent* event, const SingPattern& pattern);
  void MoveCurve(QMouseEvent* event, const SingPattern& pattern);
  void ReleaseCurve(const std::shared_ptr<const SingPattern>& pattern);
  void PressRap(QMouseEvent* event, const SingPattern& pattern);
  void MoveRap(QMouseEvent* event, const SingPattern& pattern);
  void ReleaseRap(const std::shared_ptr<const SingPattern>& pattern);
  // Ends the gesture in progress with its step, at the release or when the roll leaves the
  // pattern it began on; false without one.
  bool EndStroke();
  void MoveStroke(const QPoint& point, const SingPattern& pattern);
  void MoveFaderTo(const QPoint& point, const SingPattern& pattern);
  // Shows ticks first..last of the gesture's curve in the song, as a preview of the step the
  // release pushes.
  void PreviewCurve(int first, int last);
  // The fader range cut at the curve's last index.
  int FaderEnd(const SingPattern& pattern) const;
  void PushCurveEdit(const std::shared_ptr<const SingPattern>& pattern, int first, int count);

  PianoState* state_;
  ScaledXAxis* axis_;
  bool pressed_ = false;
  QPoint last_point_;
  QList<float> preview_columns_;
  QList<float> edit_columns_;
  QList<float> reference_columns_;
  QList<float> smooth_scratch_;
  QList<int> column_ticks_;
  // The segments of the last curve painted, kept so that a paint allocates nothing.
  QList<QLineF> column_lines_;
  // The note start lines of the last paint, kept so that a paint allocates nothing.
  QList<QLine> note_lines_;
  // The row the note lines are painted into before it is stretched over the canvas.
  QImage note_line_row_;
  CurveType edit_type_ = CurveType::kPower;
  CurveType preview_type_ = CurveType::kPower;
  bool rap_edit_ = false;
  bool rap_preview_ = false;
  ToolType tool_ = kToolPen;
  bool tool_strip_shown_ = false;
  int fader_start_ = 0;
  int fader_end_ = 0;
  bool selection_present_ = false;
  QList<float> fader_shadows_;
  QList<float> press_snapshot_;
  // The curve as the gesture has drawn it so far.
  QList<float> gesture_curve_;
  // The ticks of a pen or eraser stroke (start, end, and the smallest and largest written),
  // or in rap mode the columns of both ends of an eraser sweep.
  int stroke_start_ = 0;
  int stroke_end_ = 0;
  params::TickRun stroke_written_{0, 0};
  std::shared_ptr<const Note> drag_note_;
  params::TrendGrip drag_grip_ = params::TrendGrip::kWhole;
  float drag_left_before_ = -1;
  float drag_right_before_ = -1;
};

}  // namespace cantiva
