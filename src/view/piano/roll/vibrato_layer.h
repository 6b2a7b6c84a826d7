#pragma once

#include <QObject>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <memory>

#include "view/piano/roll/vibrato_commits.h"
#include "works/bean/note/vibrato.h"

class QGraphicsSceneMouseEvent;
class QPainter;

namespace cantiva {

class Note;
class PianoState;
class SingPattern;

// Handles of the vibrato box, in hover priority order apart from the first two.
enum VibratoHandle : int {
  kVibratoAttack = 0,
  kVibratoRelease = 1,
  kVibratoStartEdge = 2,
  kVibratoEndEdge = 3,
  kVibratoMove = 4,
  kVibratoAmplitude = 5,
  kVibratoFrequency = 6,
  kVibratoPhase = 7,
  kVibratoNone = 8,
};

// The vibrato tool of the pitch mode: picks a note (giving it a default vibrato when it has
// none), shapes the vibrato with the handles of a box over the note and previews the pitch it
// makes. Each handle drag is one vibrato edit; a drag still held when the roll opens another
// pattern ends there as that edit. The pitch curve is written when the user leaves the note
// (another note, empty space, or the roll clearing its edit state). The curve written is that
// of the note's own pattern: when the roll has meanwhile switched to another pattern, the next
// press there leaves the note and commits its vibrato where it belongs.
class VibratoLayer : public QObject {
  Q_OBJECT

 public:
  VibratoLayer(QObject* parent, PianoState* state);

  const std::shared_ptr<const Note>& current_note() const { return current_note_; }
  VibratoHandle hovered_handle() const { return hovered_; }
  const QRectF& box_rect() const { return box_rect_; }
  QRectF HandleRect(VibratoHandle handle) const;

  // Commits the current note's vibrato and leaves the note.
  void ResetState();
  void Paint(QPainter* painter, const QRectF& exposed);
  void MousePressEvent(QGraphicsSceneMouseEvent* event);
  void MouseMoveEvent(QGraphicsSceneMouseEvent* event);
  void MouseReleaseEvent(QGraphicsSceneMouseEvent* event);
  // Writes the current vibrato into its pattern's pitch curve unless that curve holds it
  // already: the same vibrato is never added twice, and one that an undo took out of the curve
  // is written again.
  void ApplyVibrato();
  QString GetTypeString() const;

 private:
  // A current note whose pattern is the one the roll shows.
  bool NoteShown() const;
  // Whether the pattern's pitch curve holds `v`, whose commit would write `values` from index
  // `first`.
  bool CurveHolds(const Vibrato& v, int first, const QList<float>& values) const;
  void Drag(const QPointF& point);
  // Ends a handle drag with its vibrato edit.
  void EndDrag();
  void ChangeAttack(const QPointF& point, Vibrato& v);
  void ChangeRelease(const QPointF& point, Vibrato& v);
  void ChangeStartOrEnd(const QPointF& point, bool start, Vibrato& v);
  void ChangeMove(const QPointF& point, Vibrato& v);
  void ChangeAmp(const QPointF& point, Vibrato& v);
  void ChangeFreq(const QPointF& point, Vibrato& v);
  void ChangePhase(const QPointF& point, Vibrato& v);
  void SetCursor() const;
  void UpdateScene() const;
  // Box width and height in scene pixels for the current values.
  double BoxWidth() const;
  double BoxHeight() const;
  double RowHeight() const;
  int NoteTickAt(double scene_x) const;
  // The law's base at a pattern index: the curve (or the service's pitch) with the overlay
  // preference, the note's centre line without.
  double BaseAt(int index) const;

  void PaintBox(QPainter& painter);
  void PaintPreview(QPainter& painter) const;
  void PaintHandles(QPainter& painter);
  void PaintLabel(QPainter& painter) const;

  PianoState* state_;
  std::shared_ptr<const Note> current_note_;
  // The pattern the current note was picked in.
  std::shared_ptr<const SingPattern> pattern_;
  QRectF attack_rect_;
  QRectF release_rect_;
  QRectF amplitude_rect_;
  QRectF frequency_rect_;
  QRectF phase_rect_;
  QRectF start_rect_;
  QRectF end_rect_;
  QRectF box_rect_;
  bool pressed_ = false;
  QPointF press_point_;
  Vibrato press_snapshot_;
  VibratoHandle hovered_ = kVibratoNone;
  // The current note's vibrato when it was picked.
  Vibrato picked_;
  VibratoCommits commits_;
};

}  // namespace cantiva
