// When the editor window starts its onboarding guides, what they point at, and the shown-once
// flags written as each guide starts (so a guide interrupted by quitting is not shown again).
// The overlays draw in the window's coordinates, so every target is handed over in them: the
// top bar gives its rectangles in its own, and it sits under the menu bar.
#include <QDockWidget>

#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "view/create/create_main_window.h"
#include "view/create/delayed_step.h"
#include "view/create/main_window_parts.h"
#include "view/create/top_bar/top_tool_bar.h"

namespace cantiva {

namespace {

// Milliseconds to wait before a step, which gives a dock that was just shown time to be laid out
// before its geometry is read. The material guide waits twice, 100 for its dock and then 150, so
// it starts after 250 at the earliest.
constexpr int kBeginnerGuideDelayMs = 250;
constexpr int kMarkTrackGuideDelayMs = 100;
constexpr int kMidiGuideDelayMs = 200;
constexpr int kMaterialDockDelayMs = 100;
constexpr int kMaterialGuideDelayMs = 150;
constexpr int kNewUiGuideDelayMs = 100;

bool GuideShown(const char* key) {
  return ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupAppSetting, key,
                                                        settings::kGuideIsShowDefault);
}

void MarkGuideShown(const char* key) {
  ModelProvider::instance()->LocalReqPutData(settings::kGroupAppSetting, key, true);
}

// |window| must be an ancestor of |from|, as mapTo() requires. Only the corner moves: with |from|
// at (0, 30) in the window, a 40 × 20 rectangle at (100, 5) becomes one of the same size at (100,
// 35).
QRect InWindow(const QWidget* window, const QWidget* from, const QRect& rect) {
  return QRect(from->mapTo(window, rect.topLeft()), rect.size());
}

}  // namespace

void CreateMainWindow::RevealSingerDock() {
  if (singer_dock_->isHidden()) singer_dock_->show();
}

// Starts at most one guide: once the beginner guide was shown, the mark-track guide gets its turn,
// and that one checks its own flag.
void CreateMainWindow::DecideFirstRunGuide() {
  if (GuideShown(settings::kBeginnerGuideIsShow)) {
    ShowMarkTrackGuide();
  } else {
    ShowBeginnerGuide();
  }
}

// Does not look at the shown flag, so a direct call plays the guide again.
void CreateMainWindow::ShowBeginnerGuide() {
  RevealSingerDock();
  RunAfter(this, kBeginnerGuideDelayMs, [this] { StartBeginnerGuide(); });
}

void CreateMainWindow::StartBeginnerGuide() {
  // The list holds bare rectangles, so their order is all that tells them apart. They are taken
  // here, after the delay, when the singer dock has its place.
  const QList<QRect> targets = {InWindow(this, top_tool_bar_, top_tool_bar_->GetToolCenterRect()),
                                InWindow(this, top_tool_bar_, top_tool_bar_->GetSongInfoRect()),
                                singer_dock_->geometry(),
                                centralWidget()->geometry(),
                                piano_dock_->geometry(),
                                InWindow(this, top_tool_bar_, top_tool_bar_->GetPlayBtnRect())};
  MainWindowParts::instance()->guides.beginner(this, targets);
  MarkGuideShown(settings::kBeginnerGuideIsShow);
}

void CreateMainWindow::ShowMarkTrackGuide() {
  if (GuideShown(settings::kMarkTrackIsShow)) return;
  RunAfter(this, kMarkTrackGuideDelayMs, [this] { StartMarkTrackGuide(); });
}

void CreateMainWindow::StartMarkTrackGuide() {
  MainWindowParts* parts = MainWindowParts::instance();
  parts->guides.mark_track(this, parts->guide_targets.control_button(track_area_));
  MarkGuideShown(settings::kMarkTrackIsShow);
}

void CreateMainWindow::ShowMidiInputGuide() {
  RunAfter(this, kMidiGuideDelayMs, [this] { StartMidiInputGuide(); });
}

void CreateMainWindow::StartMidiInputGuide() {
  // Checked after the delay, unlike in the mark-track guide, so a request still waiting is dropped
  // if the flag has been written meanwhile.
  if (GuideShown(settings::kMidiGuideIsShow)) return;
  MainWindowParts* parts = MainWindowParts::instance();
  // The record button is given as a point, not a rectangle, hence mapTo() directly instead of
  // InWindow().
  parts->guides.midi_record(this, parts->guide_targets.quantize_button(piano_dock_->widget()),
                            top_tool_bar_->mapTo(this, top_tool_bar_->GetRecordBtnPos()));
  MarkGuideShown(settings::kMidiGuideIsShow);
}

void CreateMainWindow::ShowMaterialGuide() {
  // Without a material dock the guide is skipped but not marked as shown, so it can still run in a
  // later session that has the dock.
  if (material_dock_ == nullptr || GuideShown(settings::kMaterialLibGuideIsShow)) return;
  RevealSingerDock();
  RunAfter(this, kMaterialDockDelayMs, [this] {
    if (material_dock_->isHidden()) material_dock_->show();
    RunAfter(this, kMaterialGuideDelayMs, [this] { StartMaterialGuide(); });
  });
}

void CreateMainWindow::StartMaterialGuide() {
  MainWindowParts* parts = MainWindowParts::instance();
  // The piano dock is listed twice on purpose of position: dropping one entry would shift the
  // material button and dock that follow.
  const QList<QRect> targets = {parts->guide_targets.rap_singer(singer_dock_->widget()),
                                parts->guide_targets.add_track(track_area_),
                                piano_dock_->geometry(),
                                piano_dock_->geometry(),
                                InWindow(this, top_tool_bar_, top_tool_bar_->GetMaterialBtnRect()),
                                material_dock_->geometry()};
  parts->guides.material(this, targets);
  MarkGuideShown(settings::kMaterialLibGuideIsShow);
}

void CreateMainWindow::ShowNewUiGuide() {
  if (GuideShown(settings::kNewUiIsShow)) return;
  RunAfter(this, kNewUiGuideDelayMs, [this] {
    MainWindowParts::instance()->guides.new_ui(this);
    MarkGuideShown(settings::kNewUiIsShow);
  });
}

}  // namespace cantiva
