#pragma once

#include <QList>
#include <QObject>
#include <QPointF>
#include <QRectF>

#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/roll/pitch_columns.h"

class QGraphicsScene;
class QGraphicsSceneMouseEvent;
class QPainter;

namespace cantiva {

class AnchorLayer;
class BrushLayer;
class PianoScaleYAxis;
class PianoState;
class ScaledXAxis;
class VibratoLayer;

// The pitch-line editor of the open pattern, a child of the piano scene: in pitch mode the
// scene hands it the presses, moves and releases inside the pattern, and it draws the
// synthesized pitch (grey) and the user's pitch curve (white) over the notes. Pen and eraser
// strokes are its own; the anchor, vibrato and fixed-brush tools are layers it drives. A stroke
// still in progress when the roll opens another pattern ends there, in the pattern it began on.
class PitchLineEditor : public QObject {
  Q_OBJECT

 public:
  PitchLineEditor(PianoState* state, QObject* parent);

  ScaledXAxis* scale_x() const { return scale_x_; }
  PianoScaleYAxis* scale_y() const { return scale_y_; }
  AnchorLayer* anchor_layer() const { return anchor_layer_; }
  VibratoLayer* vibrato_layer() const { return vibrato_layer_; }
  BrushLayer* brush_layer() const { return brush_layer_; }

  void MouseDown(QGraphicsSceneMouseEvent* event);
  void MouseMove(QGraphicsSceneMouseEvent* event);
  void MouseUp(QGraphicsSceneMouseEvent* event);
  void DrawPitch(QPainter* painter, const QRectF& exposed);

  // The column pass of a paint over `exposed`, into the reused buffers below; empty when
  // nothing is to be drawn there.
  pitch_line::ColumnSpan ComputeColumns(const QRectF& exposed);
  const QList<float>& synthesized_columns() const { return synthesized_columns_; }
  const QList<float>& edited_columns() const { return edited_columns_; }

 private:
  bool CanEdit() const;
  bool CanDraw() const;
  void StartStroke(const QPointF& point);
  void ContinueStroke(const QPointF& point);
  void EndStroke();
  void UpdateScene() const;

  PianoState* state_;
  ScaledXAxis* scale_x_;
  PianoScaleYAxis* scale_y_;
  QGraphicsScene* scene_;
  AnchorLayer* anchor_layer_;
  VibratoLayer* vibrato_layer_;
  BrushLayer* brush_layer_;

  MenuEditObj::Control_Type tool_ = MenuEditObj::CONTROL_PEN;
  bool stroke_active_ = false;
  QPointF last_point_;
  QList<float> press_snapshot_;
  int press_tick_ = 0;
  // The smallest and largest curve index the stroke wrote, so that undo restores all of them.
  int first_written_ = 0;
  int last_written_ = 0;

  QList<float> synthesized_columns_;
  QList<float> edited_columns_;
  QList<float> smoothing_scratch_;
};

}  // namespace cantiva
