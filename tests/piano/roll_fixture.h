#pragma once

#include <QPoint>
#include <QWidget>
#include <memory>

#include "models/telemetry/sensor_center.h"
#include "undo_test.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/piano_state.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva::test {

// Counts the drawn notes instead of sending them.
class RecordingSensor : public SensorCenter {
 public:
  void SendDrawNote() override { ++draw_notes; }
  void SendChangeTool(const QString&, const QString&) override {}
  int draw_notes = 0;
};

// The piano roll on the undo history and the real transport: a page holding the controller
// and the view (viewport 1000 x 600), shown; editing allowed; snapping on with eighth-note
// cells at 120 BPM in 4/4. The song: a singing track with the open pattern at 1920 (two bars)
// and a second pattern at 7680 with one note, and a rap track with a pattern of rap type 1.
// The tool strip, the lyric editor, the analytics centre and the clipboard are the test's own.
class RollTest : public UndoTest {
 protected:
  static constexpr int kPatternPos = 1920;
  static constexpr int kPatternDur = 3840;
  static constexpr int kCell = 240;

  RollTest();
  ~RollTest() override;

  PianoScene* scene() const { return state_->scene(); }
  QWidget* viewport() const { return view_->viewport(); }
  // The viewport point over a song tick, in the middle of the pitch's row.
  QPoint ViewPoint(double tick, int pitch) const;
  void UseTool(MenuEditObj::Control_Type tool);
  void Open(const std::shared_ptr<SingTrack>& track, const std::shared_ptr<SingPattern>& pattern);

  RecordingSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  CvClipBoard clipboard_;
  ScopedInstanceOverride<CvClipBoard> scoped_clipboard_{&clipboard_};
  EditWordManager editor_;
  ScopedInstanceOverride<EditWordManager> scoped_editor_{&editor_};
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  std::shared_ptr<SingPattern> second_;
  std::shared_ptr<SingTrack> rap_track_;
  std::shared_ptr<SingPattern> rap_pattern_;

  std::unique_ptr<QWidget> page_;
  PianoState* state_;
  PianoWidget* view_;
};

}  // namespace cantiva::test
