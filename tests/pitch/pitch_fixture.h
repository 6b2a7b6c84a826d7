#pragma once

#include <QGraphicsSceneMouseEvent>
#include <QList>
#include <QPointF>

#include "roll_fixture.h"
#include "view/piano/roll/pitch_line_editor.h"

namespace cantiva::test {

// The piano roll in pitch mode on the plain pattern at 1920 (3840 ticks long), editing
// allowed, the pattern's synthesized stores sized to it. Scene mouse events go straight into
// the pitch editor's three handlers, as the scene forwards them.
class PitchTest : public RollTest {
 protected:
  PitchTest();

  PitchLineEditor* editor() const { return scene()->pitch_editor(); }
  void UsePitchTool(MenuEditObj::Control_Type tool);
  // The scene point over a song tick (in the middle of its column) at a pitch value.
  QPointF At(int song_tick, double value) const;
  double RowHeight() const;

  void Press(const QPointF& point, Qt::MouseButton button = Qt::LeftButton);
  void Move(const QPointF& point, Qt::MouseButton button = Qt::LeftButton);
  void Release(const QPointF& point, Qt::MouseButton button = Qt::LeftButton);
  // Press at the first point, moves through the others, release at the last.
  void Stroke(const QList<QPointF>& points);

  // Paints the pitch lines and the tool's layer over `rect` into a transparent image;
  // whether any pixel shows.
  bool PaintsAnything(const QRectF& rect) const;

  float Curve(int index) const { return pattern_->GetCurve(CurveType::kPitch).at(index); }
  void FillCurve(int from, int to, float value);
  // The service's pitch for the open pattern, as the rendering pipeline stores it: `hz` over
  // the pattern ticks kScriptedFirst..kScriptedLast.
  void ScriptPitch(float hz);
  // Editing is unlocked again, as the pipeline's answer to a synthesis request leaves it.
  void AnswerRequests() { control_.set_can_operate(true); }
  // Rendering requests of one type since the fixture was made.
  int RequestsOf(int type) const;

  static constexpr int kScriptedFirst = 480;
  static constexpr int kScriptedLast = 1920;

 private:
  void Send(QEvent::Type type, const QPointF& point, Qt::MouseButton button);
};

}  // namespace cantiva::test
