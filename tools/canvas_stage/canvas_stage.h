#pragma once

#include <memory>

#include "models/hub/model_provider.h"
#include "models/work/user_work_center.h"
#include "util/scoped_instance_override.h"
#include "view/canvas/cv_graphics_scene.h"
#include "view/canvas/cv_graphics_widget.h"
#include "view/edit/audio/audio_control.h"
#include "works/bean/work.h"

namespace cantiva::stage {

// A hub, a song centre with a blank song open and a transport, installed in place of the
// process-wide ones for as long as the stage lives. Build it before the views that read them.
class CanvasStage {
 public:
  CanvasStage();

  // The open song; null when it could not be opened.
  const std::shared_ptr<Work>& work() const { return work_; }
  AudioControl& control() { return control_; }

 private:
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  std::shared_ptr<Work> work_;
};

// A scene of a fixed height whose grid can be painted from outside.
class StageScene : public CvGraphicsScene {
 public:
  StageScene(ScaledXAxis* axis, double height) : CvGraphicsScene(axis, nullptr), height_(height) {}
  using CvGraphicsScene::drawBackground;

 protected:
  double SceneRectHeightProvider() const override { return height_; }

 private:
  double height_;
};

// A canvas view on the beat grid (with the track view's overview bar) or on the cell grid, on
// the dark ground of the editors, with no vertical zoom.
class StageView : public CvGraphicsWidget {
 public:
  StageView(bool beat_grid, double scene_height, QWidget* parent);
  ~StageView() override;

  bool UseBeatGrid() override { return beat_grid_; }
  bool ScaleYHandler(double, const QPointF&) override { return false; }
  StageScene& grid_scene() { return scene_; }

 private:
  bool beat_grid_;
  StageScene scene_;
};

}  // namespace cantiva::stage
