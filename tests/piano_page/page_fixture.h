#pragma once

#include <QList>
#include <QString>
#include <memory>

#include "manual_ui_clock.h"
#include "models/telemetry/sensor_center.h"
#include "roll_song_test.h"
#include "view/piano/piano_area.h"
#include "view/piano/tool_bar/piano_tool_bar.h"
#include "view/piano/tool_bar/piano_tool_bar_form.h"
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

// The piano-roll page as the editor window builds it, shown and active (its shortcuts live):
// 1200 x 700, the busy indicator on a manual clock. The roll's song (RollSongTest) at 1/16, its
// singing track of singer "s1" (methods "m1" 流行 and "m2" 美声) with two notes in the pattern to
// open, its rap pattern of rap type 3. The singer catalogue and the analytics are the test's.
class PageTest : public RollSongTest {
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
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};

  std::unique_ptr<PianoArea> page_;
  PianoState* state_ = nullptr;
  PianoToolBar* bar_ = nullptr;
};

}  // namespace cantiva::test
