/*
 * Drives the pitch editor with synthetic scene mouse events and reads back what it wrote, painted
 * or requested. Points are built from song ticks and pitch values, then go through one sender to
 * the press, move and release handlers, so a stroke needs that order. Curve helpers use pattern
 * ticks instead, where -1 stands for an unset value.
 */
#include "pitch_fixture.h"

#include <QImage>
#include <QPainter>

#include "fastspeech_singing_v3.pb.h"
#include "scripted_fragment.h"
#include "view/canvas/scale_y_axes.h"
#include "view/canvas/scaled_x_axis.h"
#include "view/piano/roll/roll_units.h"
#include "works/bean/work.h"

namespace cantiva::test {

using namespace Nesko::Singing;

PitchTest::PitchTest() {
  Open(track_, pattern_);
  work().ResetParams();
  pattern_->set_size_changed(false);
  state_->set_draw_pitch(true);
  UsePitchTool(MenuEditObj::CONTROL_PEN);
}

void PitchTest::UsePitchTool(MenuEditObj::Control_Type tool) {
  tools_.SetControlType(MenuEditObj::TYPE_PITCH, tool);
}

double PitchTest::RowHeight() const { return roll::RowHeight(*state_->scale_y()); }

QPointF PitchTest::At(int song_tick, double value) const {
  // Scene y grows downward, so a higher pitch gives a smaller y: one key up is one row height
  // less. Half a tick is added to keep the point off the boundary between two ticks.
  return QPointF(state_->scale_x()->TickToSceneX(song_tick + 0.5),
                 (roll::kPitchCount - value) * RowHeight());
}

void PitchTest::Send(QEvent::Type type, const QPointF& point, Qt::MouseButton button) {
  QGraphicsSceneMouseEvent event(type);
  event.setScenePos(point);
  event.setButton(button);
  // Qt reports the buttons still held after the event, so a release carries none.
  event.setButtons(type == QEvent::GraphicsSceneMouseRelease ? Qt::NoButton : button);
  if (type == QEvent::GraphicsSceneMousePress) editor()->MouseDown(&event);
  if (type == QEvent::GraphicsSceneMouseMove) editor()->MouseMove(&event);
  if (type == QEvent::GraphicsSceneMouseRelease) editor()->MouseUp(&event);
}

void PitchTest::Press(const QPointF& point, Qt::MouseButton button) {
  Send(QEvent::GraphicsSceneMousePress, point, button);
}

void PitchTest::Move(const QPointF& point, Qt::MouseButton button) {
  Send(QEvent::GraphicsSceneMouseMove, point, button);
}

void PitchTest::Release(const QPointF& point, Qt::MouseButton button) {
  Send(QEvent::GraphicsSceneMouseRelease, point, button);
}

void PitchTest::Stroke(const QList<QPointF>& points) {
  // The list must not be empty. A single point gives a press and a release with no move between
  // them.
  Press(points.first());
  for (const QPointF& point : points.mid(1)) Move(point);
  Release(points.last());
}

bool PitchTest::PaintsAnything(const QRectF& rect) const {
  QImage image(rect.size().toSize(), QImage::Format_ARGB32_Premultiplied);
  image.fill(Qt::transparent);
  QPainter painter(&image);
  // Puts the rectangle's top left corner on pixel (0, 0), so scene coordinates can be used for
  // drawing.
  painter.translate(-rect.topLeft());
  editor()->DrawPitch(&painter, rect);
  painter.end();
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (qAlpha(image.pixel(x, y)) != 0) return true;
    }
  }
  return false;
}

void PitchTest::FillCurve(int from, int to, float value) {
  // Both ends are included, and the values go straight into the curve without a history entry.
  for (int i = from; i <= to; ++i) pattern_->GetCurve(CurveType::kPitch)[i] = value;
}

void PitchTest::ScriptPitch(float hz) {
  auto fragment = ScriptedFragment(*pattern_);
  fragment->base_reply_ = std::make_shared<MetadataReply>();
  for (const float start : {0.0f, 0.4f, 0.55f, 0.8f, 1.5f}) {
    auto* phone = fragment->base_reply_->add_predictedphones();
    phone->set_phonename("3");
    phone->set_starttimeinsec(start);
  }
  for (int i = 0; i < kScriptedFrameCount; ++i) fragment->base_reply_->add_f0s(hz);
  work().AddBaseParameter(fragment);
}

int PitchTest::RequestsOf(int type) const {
  int count = 0;
  for (const WorkRenderingRequestEvent& request : requests_) count += request.getType() == type;
  return count;
}

}  // namespace cantiva::test
