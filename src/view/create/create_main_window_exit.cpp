// How the program ends once the editor window exists: a close request offers to save, then the
// analytics are flushed, the window's geometry stored, the history emptied and playback paused;
// the rendering service is asked to release its state, and only once it has (or the wait is
// over) are the services released, the engine destroyed and the program ended through the shell's
// exit sequence.
#include <QCloseEvent>
#include <QDebug>

#include "models/hub/model_provider.h"
#include "models/module/undo_module_service.h"
#include "models/rendering/work_rendering_event.h"
#include "models/telemetry/sensor_center.h"
#include "models/util/model_log.h"
#include "view/common/log/shell_log.h"
#include "view/common/toast/cv_toast.h"
#include "view/create/create_main_presenter.h"
#include "view/create/create_main_window.h"
#include "view/create/delayed_step.h"
#include "view/create/editing_period.h"
#include "view/create/main_window_parts.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"

namespace cantiva {

void CreateMainWindow::closeEvent(QCloseEvent* event) {
  event->ignore();
  if (exiting_) return;
  pending_action_ = kPendingExit;
  if (presenter_->need_save_works()) {
    ShowSaveDialog();
  } else {
    ExitCantiva();
  }
}

void CreateMainWindow::ExitCantiva() {
  if (exiting_) return;
  exiting_ = true;
  ShowLoading();
  SensorCenter* sensor = SensorCenter::instance();
  // Connected first: with analytics off the signal comes back inside the call.
  connect(sensor, &SensorCenter::ExitSensorSuccess, this, &CreateMainWindow::ReleaseForExit,
          Qt::SingleShotConnection);
  if (!period_->minimised()) sensor->SendExitCreate(period_->ElapsedSeconds(), false);
  sensor->SendExitAppEvent();
}

void CreateMainWindow::ReleaseForExit() {
  SaveLayout();
  emit UndoModuleService::instance()->ClearUndoStack();
  emit AudioControl::instance()->ForcePause();
  ModelProvider* hub = ModelProvider::instance();
  connect(hub, &ModelProvider::SnRepRenderingByWorkRendering, this,
          [this](const WorkRenderingResponseEvent& answer) {
            if (answer.getType() == WorkRenderingResponseEvent::Released) FinishExit();
          });
  RunAfter(this, kReleasedAnswerWaitMs, [this] {
    if (exit_finished_) return;
    qWarning().noquote().nospace() << CV_LOG_PREFIX(LOG_CAT_CREATE)
                                   << "rendering service did not report released, exit anyway";
    FinishExit();
  });
  emit hub->SnReqRenderingByWorkRendering(
      WorkRenderingRequestEvent(WorkRenderingRequestEvent::Release));
}

void CreateMainWindow::FinishExit() {
  if (exit_finished_) return;
  exit_finished_ = true;
  HideLoading();
  CvToast::instance()->release();
  AudioControl::instance()->Release();
  AudioBridge::instance()->Release();
  MainWindowParts::instance()->release_lyric_editor();
  emit ModelProvider::instance()->SnRelease();
  AudioBridge::instance()->DestroyAudioSdk();
  deleteLater();
  MainWindowParts::instance()->end_program();
}

}  // namespace cantiva
