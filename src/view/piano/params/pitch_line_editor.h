#pragma once

#include <QObject>
#include <QRectF>

class QGraphicsSceneMouseEvent;
class QPainter;

namespace cantiva {

class PianoState;

// The pitch-line editor of the open pattern, a child of the piano scene: in pitch mode the
// scene hands it the presses, moves and releases inside the pattern, and it draws over the
// notes. The curve tools come with the pitch-line editing; until then it draws and edits
// nothing.
class PitchLineEditor : public QObject {
  Q_OBJECT

 public:
  PitchLineEditor(PianoState* state, QObject* parent);

  void MouseDown(QGraphicsSceneMouseEvent* event);
  void MouseMove(QGraphicsSceneMouseEvent* event);
  void MouseUp(QGraphicsSceneMouseEvent* event);
  void DrawPitch(QPainter* painter, const QRectF& exposed);

 private:
  PianoState* state_;
};

}  // namespace cantiva
