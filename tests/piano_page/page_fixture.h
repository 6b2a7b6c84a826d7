#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "manual_ui_clock.h"
#include "models/telemetry/sensor_center.h"
#include "undo_test.h"
#include "view/common/tool_strip/menu_edit_obj.h"
#include "view/piano/roll/edit_word_manager.h"
#include "view/piano/roll/piano_area.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"
#include "view/undo/clipboard/cv_clip_board.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// Notes the modes and tools the analytics would hear of instead of sending them.
class QuietSensor : public SensorCenter {
 public:
  void SendChangeParams(const QString& mode) override { modes.append(mode); }
  void SendChangeTool(const QString&, const QString&) override {}
  void SendDrawNote() override {}
  QStringList modes;
};

// The piano-roll page as the editor window builds it, on the undo history and the real
// transport, shown and active (its shortcuts live): 1200 x 700, the busy indicator on a manual
// clock. The song: snapping on at 1/16 without triplets; a singing track of singer "s1" (methods
// "m1" 流行 and "m2" 美声) with the open pattern at 1920 and a second one at 7680; a rap track
// whose pattern has rap type 3. The tool strip, the clipboard, the lyric editor and the analytics
// are the test's.
class PageTest : public UndoTest {
 protected:
  PageTest();
  ~PageTest() override;

  void Open(const std::shared_ptr<SingTrack>& track, const std::shared_ptr<SingPattern>& pattern);
  const PianoToolBarForm& form() const { return bar_->form(); }
  // Types |key| into the page's window.
  void Key(int key);
  bool unsaved() const { return session_.unsaved(); }

  ManualUiClock clock_;
  QuietSensor sensor_;
  ScopedInstanceOverride<SensorCenter> scoped_sensor_{&sensor_};
  MenuEditObj tools_;
  ScopedInstanceOverride<MenuEditObj> scoped_tools_{&tools_};
  CvClipBoard clipboard_;
  ScopedInstanceOverride<CvClipBoard> scoped_clipboard_{&clipboard_};
  EditWordManager editor_;
  ScopedInstanceOverride<EditWordManager> scoped_editor_{&editor_};
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};

  std::shared_ptr<SingTrack> track_;
  std::shared_ptr<SingPattern> pattern_;
  std::shared_ptr<SingPattern> second_;
  std::shared_ptr<SingTrack> rap_track_;
  std::shared_ptr<SingPattern> rap_pattern_;

  std::unique_ptr<PianoArea> page_;
  PianoState* state_ = nullptr;
  PianoToolBar* bar_ = nullptr;
};

}  // namespace cantiva::test
