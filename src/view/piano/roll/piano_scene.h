#pragma once

#include <QPointF>
#include <memory>

#include "view/canvas/cv_graphics_scene.h"

class QGraphicsSceneMouseEvent;

namespace cantiva {

class Note;
class PianoScaleYAxis;
class PianoState;
class PitchLineEditor;
class SingNoteItem;

// The piano roll's scene: all 128 pitch rows, the notes of the other patterns faintly behind,
// the shading outside the open pattern, and what a press means: a note drawn with the pen, a
// press on the note items, lyric editing or pitch-line editing.
class PianoScene : public CvGraphicsScene {
  Q_OBJECT

 public:
  PianoScene(PianoState* state, QObject* parent);

  PianoState* state() const { return state_; }
  PitchLineEditor* pitch_editor() const { return pitch_editor_; }
  double SceneRectHeightProvider() const override;

  // Whether the tick under the scene point lies in the open pattern (both ends included).
  bool CanDrawInnerPattern(const QPointF& scene_point) const;
  // Phone display is on and the pointer is within reach of the consonant start of the note
  // on top.
  bool CanSetPhone(QGraphicsSceneMouseEvent* event) const;
  // The grid step at a song tick.
  int CellTicksAt(int tick) const;

  // Drops the note being drawn with the pen, uncommitted.
  void CancelDrawing();
  // Deletes every item and forgets the note being drawn.
  void ClearItems();

 protected:
  void mousePressEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseMoveEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseReleaseEvent(QGraphicsSceneMouseEvent* event) override;
  void mouseDoubleClickEvent(QGraphicsSceneMouseEvent* event) override;
  void drawBackground(QPainter* painter, const QRectF& exposed) override;
  void drawForeground(QPainter* painter, const QRectF& exposed) override;

 private:
  double RowHeight() const;
  int SnappedTickAt(double scene_x) const;
  bool HandleLyricEditPress(QGraphicsSceneMouseEvent* event);
  void ScrollRapPitchIntoView();
  void StartDrawing(const QPointF& scene_point);
  void FinishDrawing();
  void DrawOtherPatternNotes(QPainter& painter, const QRectF& exposed) const;
  void ShadeOutsidePattern(QPainter& painter, const QRectF& exposed) const;

  PianoState* state_;
  PianoScaleYAxis* scale_y_;
  PitchLineEditor* pitch_editor_;
  bool drawing_ = false;
  SingNoteItem* drawn_item_ = nullptr;
  // The new note drawn_item_ shows, lengthened while the pen drags, until its step adds it.
  std::shared_ptr<Note> drawn_note_;
  bool consonant_drag_ = false;
};

}  // namespace cantiva
