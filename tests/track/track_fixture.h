#pragma once

#include <QList>
#include <QPoint>
#include <QSignalSpy>
#include <functional>
#include <memory>

#include "models/module/piano_module_service.h"
#include "undo_test.h"
#include "util/scoped_instance_override.h"
#include "view/common/toast/cv_toast.h"
#include "view/track/scene/track_clipboard.h"
#include "view/track/scene/track_scene.h"
#include "view/track/scene/track_state.h"
#include "view/track/scene/track_widget.h"
#include "works/bean/singer_center.h"

namespace cantiva::test {

// The clipboard as the track view sees it, recording what it is handed and answering paste
// and split with a preset result.
class RecordingClipboard : public TrackClipboard {
 public:
  void SetTrack(const QList<std::shared_ptr<const Track>>& copied) override { tracks = copied; }
  void SetPattern(const QList<std::shared_ptr<const Pattern>>& copied) override {
    patterns = copied;
  }
  bool PasteTrack(TrackStateInterface*) override { return paste_result; }
  bool PastePattern(TrackStateInterface*, bool) override { return paste_result; }
  bool SplitPattern(TrackStateInterface*) override { return split_result; }
  void SaveState() override { saved.append({tracks, patterns}); }
  void RestoreState() override;
  void SetFocus(Focus new_focus) override { focus = new_focus; }
  void RegisterTrackFunc(const std::function<bool()>& func) override { track_func = func; }
  void RegisterPatternFunc(const std::function<bool()>& func) override { pattern_func = func; }
  void RefreshOperateCanUse() override { ++refreshes; }

  QList<std::shared_ptr<const Track>> tracks;
  QList<std::shared_ptr<const Pattern>> patterns;
  QList<std::pair<QList<std::shared_ptr<const Track>>, QList<std::shared_ptr<const Pattern>>>>
      saved;
  bool paste_result = true;
  bool split_result = true;
  int focus = -1;
  int refreshes = 0;
  std::function<bool()> track_func;
  std::function<bool()> pattern_func;
};

// The real track view (controller, view, scene) over the open song of UndoTest, shown offscreen
// with a 1000 x 400 viewport; a singer catalogue of the two default singers, a sing-only, a
// rap-only and a dual singer; toasts on a toast of the test's own.
class TrackViewTest : public UndoTest {
 protected:
  static constexpr char kSingOnly[] = "sing-only";
  static constexpr char kRapOnly[] = "rap-only";
  static constexpr char kDual[] = "dual";
  static constexpr char kDualColor[] = "#123456";

  TrackViewTest();
  ~TrackViewTest() override;

  // Opens the song as it stands and builds the view over it.
  void OpenView();
  TrackScene& scene() const { return *widget_->track_scene(); }
  // The viewport point showing a scene point.
  QPoint ViewPoint(const QPointF& scene_point) const;
  // The centre of a track row at a tick.
  QPointF RowPoint(int row, int tick) const;

  QString ToastText() const { return ShownText(toast_); }
  int ToastLevel() const { return ShownLevel(toast_); }
  static QString ShownText(const CvToast& toast);
  // The level whose icon the toast shows, -1 for none.
  static int ShownLevel(const CvToast& toast);

  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_{&singers_};
  CvToast toast_;
  ScopedInstanceOverride<CvToast> scoped_toast_{&toast_};
  RecordingClipboard clipboard_;
  // What OpenView hands the controller; null gives it the editor's shared clipboard.
  TrackClipboard* view_clipboard_ = &clipboard_;
  std::unique_ptr<TrackState> state_;
  std::unique_ptr<TrackWidget> widget_;
  QSignalSpy switches_{PianoModuleService::instance(), &PianoModuleService::SwitchPattern};
};

}  // namespace cantiva::test
