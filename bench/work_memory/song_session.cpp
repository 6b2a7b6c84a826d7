#include "song_session.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QThread>
#include <QThreadPool>
#include <functional>
#include <memory>
#include <mutex>

#include "audio/context_bridge.h"
#include "audio/processing_graph.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/telemetry/diagnosis_center.h"
#include "models/work/user_work_center.h"
#include "process_memory.h"
#include "song_in_editor.h"
#include "view/create/editor_resources.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_opening.h"
#include "view/undo/undo_presenter.h"
#include "virtual_audio/virtual_audio_system.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"

namespace cantiva::bench {

namespace {

using Response = WorkRenderingResponseEvent;

constexpr int kBlockFrames = 512;
// Rounds of the engine's release timer waited for after the close.
constexpr int kReleaseRounds = 5;

void Serve(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// Renders `frames` of the running device a block at a time, letting this thread's events run.
void RenderFrames(long frames) {
  for (long done = 0; done < frames; done += kBlockFrames) {
    virtual_audio::VirtualAudioSystem::instance().render(kBlockFrames);
    QCoreApplication::processEvents();
  }
}

// Counts the pipeline's answers of each type.
class Answers {
 public:
  Answers() {
    QObject::connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering,
                     &context_, [this](const Response& event) {
                       ++counts_[event.getType()];
                       if (event.getType() == Response::FailMessage) failure_ = event.getFailMsg();
                     });
  }
  int count(Response::WorkRenderingResponseEventType type) const { return counts_.value(type); }
  const QString& failure() const { return failure_; }

 private:
  QObject context_;
  QMap<int, int> counts_;
  QString failure_;
};

// Opens a work through the works service and takes it into the editor, as the editor window
// does once the open succeeds; the work left behind is closed on the way.
void OpenInEditor(Answers& answers, UserWorkCenter::WorkOpenType type, const QString& path) {
  UserWorkCenter* works = UserWorkCenter::instance();
  const int before = works->GetFrontWorkId();
  works->OpenWork(type, -1, path);
  Serve([&] { return works->GetFrontWorkId() != before && works->GetCurWork(); });
  CatalogueSingers(*works->GetCurWork());
  const int released = answers.count(Response::Released);
  SongOpening::instance()->Open();
  Serve([&] {
    return answers.count(Response::Released) > released && InEngine(*works->GetCurWork());
  });
  QCoreApplication::processEvents();
}

// Seconds of sung audio the pipeline holds for the work, fragment by fragment.
double SungSeconds() {
  auto* provider = static_cast<WorkRenderingProvider*>(
      ModelProvider::instance()->provider(ModelProvider::WORK_RENDERING));
  RenderingSharedState& state = provider->shared_state();
  std::lock_guard lock(state.rendering_mutex);
  double seconds = 0.0;
  for (const auto& fragments : state.pattern_fragment_lists) {
    for (const auto& fragment : fragments) {
      seconds +=
          fragment->GetEndInSec() - FragmentFeature::kTailSeconds - fragment->GetStartInSec();
    }
  }
  return seconds;
}

}  // namespace

QString RunSongSession(const QString& song, const QString& endpoint, double play_seconds,
                       SessionMemory* memory) {
  virtual_audio::VirtualAudioSystem::instance().setPacing(virtual_audio::Pacing::kManual);
  ModelProvider* hub = ModelProvider::instance();
  hub->InitLocalSave();
  bool ready = false;
  QObject context;
  QObject::connect(hub, &ModelProvider::SnGrpcInitSuccess, &context, [&ready] { ready = true; });
  hub->InitGrpc();
  Serve([&] { return ready; });
  DiagnosisCenter::instance()->set_default_endpoint(endpoint);
  DiagnosisCenter::instance()->RenderRestart(false);
  if (!AudioBridge::instance()->CreateAudioSdk()) return QStringLiteral("the engine did not start");
  // What the editor window loads when it first opens (the lyric dictionary, the piano's key
  // samples at the engine's rate) belongs to the program's start-up, as it does for a user.
  StartLoadingEditorResources();
  QThreadPool::globalInstance()->waitForDone();
  UndoPresenter undo(nullptr, nullptr);
  undo.InitSn();
  Answers answers;

  OpenInEditor(answers, UserWorkCenter::New, QString());
  memory->started_mib = ResidentMiB("VmRSS");

  OpenInEditor(answers, UserWorkCenter::Template, song);
  WorkRenderingRequestEvent sing(WorkRenderingRequestEvent::Singing);
  sing.PutParameter(rendering_keys::kExportAudio, true);
  const int failures = answers.count(Response::FailMessage);
  emit hub->SnReqRenderingByWorkRendering(sing);
  Serve([&] {
    return answers.count(Response::AllSingingDone) > 0 ||
           answers.count(Response::FailMessage) > failures;
  });
  if (answers.count(Response::FailMessage) > failures) {
    return "singing failed: " + answers.failure();
  }
  const int rate = ContextBridge::GetSampleRate();
  memory->sung_pcm16_mib = SungSeconds() * rate * sizeof(std::int16_t) / (1024.0 * 1024.0);
  AudioControl::instance()->Seek(0.0, true);
  AudioControl::instance()->Play();
  RenderFrames(static_cast<long>(play_seconds * rate));
  AudioControl::instance()->Pause();

  const int returned = AudioBridge::instance()->freed_memory().returned();
  OpenInEditor(answers, UserWorkCenter::New, QString());
  // The processing thread takes the emptied lists over, as a running device does, the engine's
  // message thread lets go of what it gave up, and the editor's own hand-back of the closed
  // work's memory has run.
  RenderFrames(4 * kBlockFrames);
  QThread::msleep(kReleaseRounds * audio::ProcessingGraph::kRetiredReleaseIntervalMs);
  Serve([returned] { return AudioBridge::instance()->freed_memory().returned() > returned; });
  memory->closed_mib = ResidentMiB("VmRSS");
  memory->peak_mib = ResidentMiB("VmHWM");
  return QString();
}

}  // namespace cantiva::bench
