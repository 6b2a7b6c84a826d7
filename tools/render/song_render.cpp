/*
 * Renders a song to a sound file, keeping the calling thread's event loop turning while other
 * threads work. RenderSong checks the output format, then runs Start, Synthesise and Export on one
 * SongRender and stops at the first non-empty text. Start settles the service address, the current
 * work, the engine and the provider thread, in that order. The later steps use what it stored, so
 * they need a Start that succeeded. Waiting goes through Serve, which polls a local flag that a
 * signal or engine handler sets.
 */
#include "song_render.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFileInfo>
#include <QThread>
#include <atomic>
#include <cstdio>
#include <memory>

#include "audio/context_bridge.h"
#include "audio/export_format.h"
#include "models/hub/model_provider.h"
#include "models/rendering/rendering_engine.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/telemetry/diagnosis_center.h"
#include "models/work/user_work_center.h"
#include "synth_server.h"
#include "util/pinyin/pinyin.h"
#include "view/edit/audio/song_engine_mirror.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/song_file_opener.h"

namespace cantiva::render {

namespace {

using Response = WorkRenderingResponseEvent;

constexpr int kChannels = 2;
constexpr int kWavBits = 16;
constexpr int kEncodedBitRate = 192000;
// Synthesis fills the first half of the bar, the export the second.
constexpr double kSynthesisShare = 0.5;
constexpr int kBarWidth = 40;

// Redraws the bar when its percentage changes. Any thread (the export reports from its own).
void ShowProgress(double fraction) {
  // Starting at -1 lets the first call draw even at 0 percent. The exchange reads and replaces the
  // value in one step, so two threads reporting the same percentage do not both draw it.
  static std::atomic<int> shown{-1};
  const int percent = static_cast<int>(fraction * 100);
  if (shown.exchange(percent) == percent) return;
  // A fraction of 0.5 gives 50 percent and 20 of the 40 cells. The fraction must stay within 0 and
  // 1, because both counts become string lengths.
  const int filled = static_cast<int>(fraction * kBarWidth);
  std::fprintf(stderr, "\r[%s%s] %3d%%", std::string(filled, '#').c_str(),
               std::string(kBarWidth - filled, '-').c_str(), percent);
  std::fflush(stderr);
}

// Waits on this thread's event loop until `done` holds.
void Serve(const std::function<bool()>& done) {
  while (!done()) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
}

// The reader's own code and text when the song file cannot be read, as the command-line tools
// print them; an empty text when it can.
QString CheckSongReadable(const QString& path) {
  // This read serves only to get the reader's code and text; the work it yields is dropped, and
  // OpenCurrentWork reads the song again through the work centre.
  WorksParseError error(WorksParseError::kNoError);
  if (OpenSongFile(path, &error)) return QString();
  return QStringLiteral("error %1: %2 (%3)").arg(error.code()).arg(error.errorString(), path);
}

// True when some pattern holds a note to sing or a clip to play.
bool HasSomethingToHear(const Work& work) {
  for (int index = 0; index < work.TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<const PatternTrack>(work.GetTrackByIndex(index));
    if (!track) continue;
    for (const auto& pattern : track->patterns()) {
      if (std::dynamic_pointer_cast<const AudioPattern>(pattern)) return true;
      const auto sung = std::dynamic_pointer_cast<const SingPattern>(pattern);
      // A singing pattern without notes does not count, while an audio pattern counts without a
      // look at its file.
      if (sung && !sung->notes().isEmpty()) return true;
    }
  }
  return false;
}

// The song as the current work; null with `error` set when it cannot be read.
std::shared_ptr<Work> OpenCurrentWork(const QString& path, QString& error) {
  UserWorkCenter* center = UserWorkCenter::instance();
  std::shared_ptr<Work> opened;
  bool answered = false;
  // Both connections hang on this local object, so they end when the function returns and the
  // handlers cannot touch its dead local variables. They are made before OpenWork is called, so an
  // answer given during that call is not missed.
  QObject context;
  QObject::connect(center, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, &context,
                   [&](int, const std::shared_ptr<Work>& work) {
                     opened = work;
                     answered = true;
                   });
  QObject::connect(center, &UserWorkCenter::SnOpenWorkFailByWorkCenter, &context,
                   [&](const QString&, const QString& tips) {
                     error = tips;
                     answered = true;
                   });
  // Opened as a template is: read whole, never written back.
  center->OpenWork(UserWorkCenter::Template, -1, path);
  Serve([&] { return answered; });
  return opened;
}

// The singers the song names join the catalogue (a headless render has no account to load
// it from), each with its id as its model id.
void CatalogueSongSingers(const Work& work) {
  SingerCenter* singers = SingerCenter::instance();
  for (const auto& track : work.GetAllSingTrack()) {
    const QString id = std::static_pointer_cast<const SingTrack>(track)->singer_id();
    // Tracks without a singer are passed over, and a singer already in the catalogue keeps its
    // entry.
    if (id.isEmpty() || singers->SingerIsExist(id)) continue;
    auto singer = std::make_shared<AISinger>();
    singer->setHashId(id);
    singer->setName(id);
    singer->setFont(id);
    singers->AddSinger(singer);
  }
}

}  // namespace

// Returns once ModelProvider has announced that the client is ready, so a caller can send requests
// at once. There is no time limit on that wait.
ProviderThread::ProviderThread(const std::string& endpoint) {
  RenderingProviderOptions options = DefaultRenderingProviderOptions();
  options.endpoint = endpoint;
  provider_ = new WorkRenderingProvider(options);
  // Moved before the thread starts, so that SlThreadInit, called by the started signal, runs on
  // the new thread. The provider has no parent, which moveToThread requires; it is freed through
  // deleteLater when the thread finishes.
  provider_->moveToThread(&thread_);
  QObject::connect(&thread_, &QThread::started, provider_, &WorkRenderingProvider::SlThreadInit);
  QObject::connect(provider_, &ModelProviderInterface::SnRelease, &thread_, &QThread::quit);
  QObject::connect(&thread_, &QThread::finished, provider_, &QObject::deleteLater);
  bool ready = false;
  QObject context;
  // Connected before the thread starts, or a quick start could announce itself unheard. The
  // context object lives on this thread, so the plain bool is written here and needs no lock.
  QObject::connect(ModelProvider::instance(), &ModelProvider::SnGrpcInitSuccess, &context,
                   [&ready] { ready = true; });
  thread_.start();
  Serve([&] { return ready; });
}

ProviderThread::~ProviderThread() {
  // SnRelease is what makes the thread's event loop quit; without it the wait below would not end.
  emit provider_->SnRelease();
  thread_.wait();
  // The provider's deferred deletion runs when its thread ends.
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

int ProviderThread::FragmentCount() {
  RenderingSharedState& state = provider_->shared_state();
  // The fragment lists are shared with the pipeline on its own thread, so they are counted under
  // its mutex.
  std::lock_guard lock(state.rendering_mutex);
  int count = 0;
  for (const FragmentList& fragments : state.pattern_fragment_lists) count += fragments.size();
  return count;
}

namespace {

// Sends the export's singing request and waits for all singing to be done; an empty text
// then, else the failure's.
QString SingForExport(ProviderThread& provider) {
  bool done = false;
  QString failure;
  int fragments_done = 0;
  QObject context;
  QObject::connect(
      ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, &context,
      [&](const WorkRenderingResponseEvent& event) {
        switch (event.getType()) {
          case Response::SingingFragmentDone:
            ++fragments_done;
            // The count is read anew at each event. With 3 of 12 fragments done the fraction is
            // 0.5 * 3 / 12 = 0.125, shown as 12 percent; the floor of 1 avoids dividing by zero
            // while no fragment is known.
            ShowProgress(kSynthesisShare * fragments_done / std::max(1, provider.FragmentCount()));
            break;
          case Response::AllSingingDone:
            done = true;
            break;
          case Response::FailMessage:
            failure = "导出失败：AI合成失败" +
                      (event.getFailMsg().isEmpty() ? QString() : "（" + event.getFailMsg() + "）");
            done = true;
            break;
          default:
            break;
        }
      });
  // Sent only after the handler is connected, so that no reply is lost. A failure ends the wait
  // just as completion does.
  WorkRenderingRequestEvent request(WorkRenderingRequestEvent::Singing);
  request.PutParameter(rendering_keys::kExportAudio, true);
  emit ModelProvider::instance()->SnReqRenderingByWorkRendering(request);
  Serve([&] { return done; });
  return failure;
}

// Exports the engine's mix of `range` (seconds) into `output`; an empty text on success.
QString ExportMix(const QString& output, std::pair<double, double> range) {
  // Atomic because the engine's handler may set it from another thread while Serve reads it here.
  std::atomic<bool> ended{false};
  ContextBridge::mExportProgressHandler = [](double fraction) {
    ShowProgress(kSynthesisShare + (1 - kSynthesisShare) * fraction);
  };
  ContextBridge::mExportEndHandler = [&ended] { ended = true; };
  const std::string path = output.toStdString();
  // The same argument means a bit rate, 192000, for formats that take one, and a sample width of
  // 16 bits for the others. CheckOutputFormat makes the same choice, so it tests what is used
  // here.
  const int bits = audio::exportTakesBitRate(path) ? kEncodedBitRate : kWavBits;
  // The engine takes a start and a length, not an end: a range of 2 to 10 seconds is passed as 2
  // and 8.
  const bool started = ContextBridge::ExportAudio({ContextBridge::getMasterTrackID()}, {path},
                                                  kChannels, ContextBridge::GetSampleRate(), bits,
                                                  range.first, range.second - range.first);
  if (started) Serve([&] { return ended.load(); });
  // The handlers outlive this call unless cleared, and the end handler refers to the local flag.
  ContextBridge::mExportProgressHandler = nullptr;
  ContextBridge::mExportEndHandler = nullptr;
  if (!started || !ContextBridge::ExportWritten() || !QFileInfo::exists(output)) {
    return "导出失败：无法写入 " + output;
  }
  ShowProgress(1.0);
  std::fputc('\n', stderr);
  return QString();
}

}  // namespace

// The engine is started only if it could be created; callers must check started before using it.
EngineRun::EngineRun() : started(ContextBridge::create() && ContextBridge::start()) {}

EngineRun::~EngineRun() { ContextBridge::destroy(); }

void PutSongIntoEngine(Work& work) {
  SongEngineMirror().MirrorWork(work);
  // Set after the mirroring, so that this length is the one that stands.
  ContextBridge::setProjectDuration(work.GetDefaultExportRange().second);
}

QString CheckOutputFormat(const QString& output) {
  const std::string path = output.toStdString();
  const int bits = audio::exportTakesBitRate(path) ? kEncodedBitRate : kWavBits;
  if (audio::exportSampleFormat(path, kChannels, bits) < 0) return "不支持的导出格式：" + output;
  return QString();
}

SongRender::SongRender() = default;

// The provider thread goes first, while the engine and the service it may be using still exist,
// and the service goes last. Resetting them here also keeps the work alive until the three are
// gone. Members that a failed Start left empty are skipped by reset.
SongRender::~SongRender() {
  provider_.reset();
  engine_.reset();
  local_service_.reset();
}

QString SongRender::Start(const RenderOptions& options) {
  Pinyin::StartLoading().waitForFinished();
  std::string endpoint;
  if (options.service) {
    endpoint = options.service->toStdString();
  } else {
    std::string error;
    // The server chooses its own port when given 0, so the endpoint is read back from it.
    local_service_ = synth::SynthServer::Start(0, &error);
    if (!local_service_) return "无法启动本地合成服务：" + QString::fromStdString(error);
    endpoint = local_service_->address();
  }
  DiagnosisCenter::instance()->set_default_endpoint(QString::fromStdString(endpoint));
  // Checked ahead of the real opening because this text carries the reader's error code.
  if (QString error = CheckSongReadable(options.project); !error.isEmpty()) return error;
  QString error;
  work_ = OpenCurrentWork(options.project, error);
  if (!work_) return error;
  if (!HasSomethingToHear(*work_))
    return "导出失败：歌曲中没有可演唱或播放的内容：" + options.project;
  CatalogueSongSingers(*work_);
  engine_ = std::make_unique<EngineRun>();
  if (!engine_->started) return QStringLiteral("AudioSDK加载失败！请检查是否接入音频输出设备");
  PutSongIntoEngine(*work_);
  // Created last, when the song, its singers and the engine tracks are in place.
  provider_ = std::make_unique<ProviderThread>(endpoint);
  return QString();
}

QString SongRender::Synthesise() {
  ShowProgress(0);
  const QString failure = SingForExport(*provider_);
  // The bar leaves the cursor on its own line; the newline keeps the failure text from being
  // printed over it.
  if (!failure.isEmpty()) std::fputc('\n', stderr);
  return failure;
}

QString SongRender::Export(const QString& output) {
  return ExportMix(output, work_->GetDefaultExportRange());
}

QString RenderSong(const RenderOptions& options) {
  // Tested before anything is started, so an unsupported suffix costs no synthesis.
  if (QString error = CheckOutputFormat(options.output); !error.isEmpty()) return error;
  SongRender render;
  if (QString error = render.Start(options); !error.isEmpty()) return error;
  if (QString error = render.Synthesise(); !error.isEmpty()) return error;
  return render.Export(options.output);
}

}  // namespace cantiva::render
