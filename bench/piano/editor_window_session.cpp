/*
 * Brings up a working editor inside the benchmark's process and takes it down again. The stages of
 * Start() build on each other: the synthesis service supplies the endpoint address, the song is
 * written to a temporary file for the window to open, and the hub and the engine are up before the
 * window is created. A failing stage returns its text at once, and the destructor copes with a
 * session that got only part of the way.
 */
#include "editor_window_session.h"

#include <QDockWidget>
#include <QTest>

#include "models/hub/model_provider.h"
#include "models/hub/services_shut_down.h"
#include "models/local/setting_keys.h"
#include "models/module/create_module_service.h"
#include "models/telemetry/diagnosis_center.h"
#include "models/work/user_work_center.h"
#include "song_in_editor.h"
#include "view/create/create_main_window.h"
#include "view/create/open_editor_window.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/piano/roll/piano_state.h"
#include "view/piano/roll/piano_widget.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/work.h"
#include "works/project/project_file_manager.h"

namespace cantiva::bench {

namespace {

// Generous: the pipeline sings nothing before editing unlocks, but the engine and the hub
// start threads of their own.
constexpr int kReadyTimeoutMs = 60000;

// Guides a first start shows over the editor; the user of the benchmark has seen them.
const char* const kGuidesShown[] = {settings::kBeginnerGuideIsShow, settings::kMidiGuideIsShow,
                                    settings::kMaterialLibGuideIsShow, settings::kNewUiIsShow,
                                    settings::kMarkTrackIsShow};

}  // namespace

// The window goes first and the synthesis service last, after the engine and services that may
// still use it. Deleting a null window does nothing, and folder_, declared first, is removed after
// this body.
EditorWindowSession::~EditorWindowSession() {
  delete window_;
  AudioBridge::instance()->DestroyAudioSdk();
  ShutDownServices();
  if (service_) service_->Stop();
}

// Null before the window exists or while its dock holds no roll, so the polling in Start() can
// call it early.
PianoWidget* EditorWindowSession::roll() const {
  return window_ == nullptr ? nullptr : window_->piano_dock()->findChild<PianoWidget*>();
}

QString EditorWindowSession::Start(const std::shared_ptr<Work>& song) {
  std::string error;
  service_ = synth::SynthServer::Start(0, &error);
  if (!service_) return "the synthesis service did not start: " + QString::fromStdString(error);
  const QString path = folder_.filePath(QStringLiteral("notes.mela3"));
  if (!ProjectFileManager().WriteWorkFile(song, path)) return QStringLiteral("song not written");
  CatalogueSingers(*song);

  ModelProvider* hub = ModelProvider::instance();
  hub->InitLocalSave();
  for (const char* guide : kGuidesShown) {
    hub->LocalReqPutData(settings::kGroupAppSetting, guide, true);
  }
  bool connected = false;
  // Ends the connection when Start() returns, so a later signal cannot write to the local flag.
  // Connecting before InitGrpc() keeps an early signal from being missed.
  QObject context;
  QObject::connect(hub, &ModelProvider::SnGrpcInitSuccess, &context,
                   [&connected] { connected = true; });
  hub->InitGrpc();
  if (!QTest::qWaitFor([&] { return connected; }, kReadyTimeoutMs)) {
    return QStringLiteral("the hub did not connect");
  }
  DiagnosisCenter::instance()->set_default_endpoint(QString::fromStdString(service_->address()));
  DiagnosisCenter::instance()->RenderRestart(false);
  if (!AudioBridge::instance()->CreateAudioSdk()) return QStringLiteral("the engine did not start");

  window_ = static_cast<CreateMainWindow*>(OpenEditorWindow(UserWorkCenter::Template, -1, path));
  // Waiting this way keeps processing events, which lets the opening proceed. The null tests stand
  // before the uses they guard.
  const bool ready = QTest::qWaitFor(
      [this] {
        const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
        PianoWidget* piano = roll();
        return window_->isVisible() && work && InEngine(*work) && piano != nullptr &&
               piano->state()->HasPattern() && AudioControl::instance()->can_operate();
      },
      kReadyTimeoutMs);
  if (!ready) return QStringLiteral("the editor did not open the song");
  window_->activateWindow();
  if (!QTest::qWaitForWindowActive(window_)) return QStringLiteral("the editor is not active");
  return QString();
}

}  // namespace cantiva::bench
