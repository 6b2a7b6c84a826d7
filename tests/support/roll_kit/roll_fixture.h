#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>

#include "models/telemetry/sensor_center.h"
#include "roll_song_test.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva::test {

// Counts the drawn notes instead of sending them.
class RecordingSensor : public SensorCenter {
 public:
  void SendDrawNote() override { ++draw_notes; }
  void SendChangeTool(const QString&, const QString&) override {}
  int draw_notes = 0;
};

// The piano roll on the roll's song (RollSongTest) with eighth-note cells, an empty pattern to
// open and a rap pattern of rap type 1: a page holding the controller and the view (viewport
// 1000 x 600), shown. The analytics centre is the test's own.
class RollTest : public RollSongTest {
 protected:
  static constexpr int kCell = 240;

  RollTest();
  ~RollTest() override;

  PianoScene* scene() const { return state_->scene(); }
  QWidget* viewport() const { return view_->viewport(); }
  // The viewport point over a song tick, in the middle of the pitch's row.
  QPoint ViewPoint(double tick, int pitch) const;
  void UseTool(MenuEditObj::Control_Type tool);
  void Open(const std::shared_ptr<SingTrack>& track, const std::shared_ptr<SingPattern>& pattern);
  // A new page with its own controller and view, shown; the fixture makes the first one.
  void MakeRoll();

  RecordingSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};

  std::unique_ptr<QWidget> page_;
  PianoState* state_;
  PianoWidget* view_;
};

}  // namespace cantiva::test
