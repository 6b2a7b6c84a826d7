#pragma once

#include <QList>
#include <QPoint>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "models/telemetry/sensor_center.h"
#include "roll_song_test.h"
#include "view/piano/roll/piano_state.h"

namespace cantiva::test {

// The two ways the roll opens the second pattern while a stroke is in progress on another: an
// undo of a note edit made there, and a click on its block in the track view.
enum class PatternSwitch { kUndoInSecond, kBlockClick };

// Every number a stroke can change in a pattern: the three curves, then each note's rap
// control pair and vibrato.
QList<float> StrokeValues(const SingPattern& pattern);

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

  // A stroke on the open pattern during which the roll opens the second pattern. Before the
  // press: sets the way up (for an undo, a tone change of the second pattern's note becomes
  // the last step, the open pattern shown again) and records the patterns and the history.
  void BeginSwitchedStroke(PatternSwitch way);
  // Between two moves of the stroke.
  void SwitchMidStroke();
  // After the release: the open pattern kept what the stroke had done up to the switch, as one
  // step named `step` (the undone tone change gone), the second pattern is untouched, and an
  // undo restores the first exactly.
  void ExpectStrokeKeptInItsPattern(const QString& step);

  RecordingSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};

  std::unique_ptr<QWidget> page_;
  struct SwitchedStroke {
    PatternSwitch way;
    std::shared_ptr<const SingPattern> pattern;
    QList<float> before;
    QList<float> at_switch;
    QList<float> second_before;
    QStringList history;
  } switched_;
  PianoState* state_;
  PianoWidget* view_;
};

}  // namespace cantiva::test
