// The rendering pipeline against the local synthesis service on loopback (no scripted
// delay), with an engine stand-in that only counts fragments:
// - BM_RenderFragments: a singing request over 24 fragments against the same three calls per
//   fragment made straight through clients, as many at a time as the pipeline runs tasks, in
//   alternated rounds; the difference per fragment is the pipeline's overhead, and the last
//   line gives the direct calls' time over the pipeline's with its spread.
// - BM_PitchEditToEngine: from a pitch edit of one 4-second fragment to its new audio reaching
//   the engine.
#include <benchmark/benchmark.h>

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "ai/engine/score_util.h"
#include "ai/engine/split_util.h"
#include "ai/engine/synth_service_client.h"
#include "ai/engine/synth_util.h"
#include "alternating_rounds.h"
#include "fastspeech_singing_v3.pb.h"
#include "models/account/user_account.h"
#include "models/hub/model_provider.h"
#include "models/rendering/rendering_engine.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/rendering/work_rendering_scheduler.h"
#include "models/work/song_fixture_access.h"
#include "models/work/user_work_center.h"
#include "synth_server.h"
#include "util/pinyin/pinyin.h"
#include "util/scoped_instance_override.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {
namespace {

constexpr char kSinger[] = "bench-singer";

class CountingEngine : public RenderingEngine {
 public:
  int GetSampleRate() override { return 48000; }
  long AddAISingerFragment(int, long, const EngineFragmentAudio&) override { return ++added; }
  bool RemoveAISingerFragment(int, long, long) override { return true; }
  void RemoveAllFragments(int, long) override {}
  std::atomic<long> added{0};
};

// Serves events until `done` holds.
template <typename Done>
void Serve(Done done) {
  while (!done()) {
    QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QThread::usleep(100);
  }
}

// A hub, an open work with one singing track, the local service and a provider on its thread.
class Bench {
 public:
  Bench() : scoped_hub_(&hub_), scoped_engine_(&engine_), scoped_singers_(&singers_) {
    Pinyin::StartLoading().waitForFinished();
    for (const QString& id : {QString(kSinger), QString(UserWorkCenter::kDefaultSingerId)}) {
      auto singer = std::make_shared<AISinger>();
      singer->setHashId(id);
      singers_.AddSinger(singer);
    }
    scoped_account_ = std::make_unique<ScopedInstanceOverride<UserAccount>>(&account_);
    scoped_center_ = std::make_unique<ScopedInstanceOverride<UserWorkCenter>>(&center_);
    center_.set_backup_interval(std::chrono::hours(1));
    bool opened = false;
    QObject::connect(&center_, &UserWorkCenter::SnOpenWorkSuccessByWorkCenter, &receiver_,
                     [&opened] { opened = true; });
    center_.OpenWork(UserWorkCenter::New, -1, QString());
    Serve([&] { return opened; });
    work_ = SongFixtureAccess::CurrentWork(center_);
    track_ = std::make_shared<SingTrack>(QStringLiteral("#FF8800"), kSinger);
    work_->AddTrack(track_);
    std::string error;
    server_ = synth::SynthServer::Start(0, &error);
    QObject::connect(&hub_, &ModelProvider::SnRepRenderingByWorkRendering, &receiver_,
                     [this](const WorkRenderingResponseEvent& event) {
                       if (event.getType() == WorkRenderingResponseEvent::AllSingingDone) ++done_;
                     });
    thread_ = new QThread();
    provider_ = new WorkRenderingProvider(
        RenderingProviderOptions{server_->address(), SynthChannelSettings{}, kSynthCallDeadline});
    provider_->moveToThread(thread_);
    QObject::connect(thread_, &QThread::started, provider_, &WorkRenderingProvider::SlThreadInit);
    QObject::connect(provider_, &ModelProviderInterface::SnRelease, thread_, &QThread::quit);
    QObject::connect(thread_, &QThread::finished, provider_, &QObject::deleteLater);
    bool ready = false;
    QObject::connect(&hub_, &ModelProvider::SnGrpcInitSuccess, &receiver_,
                     [&ready] { ready = true; });
    thread_->start();
    Serve([&] { return ready; });
  }

  ~Bench() {
    emit provider_->SnRelease();
    thread_->wait();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    delete thread_;
  }

  // A pattern at `bar` holding `notes` quarter notes, with its engine ids.
  std::shared_ptr<SingPattern> AddPattern(int bar, int notes) {
    auto pattern = std::make_shared<SingPattern>(bar * 1920, 1920 * 4);
    for (int i = 0; i < notes; ++i) {
      auto note = std::make_shared<Note>(i * 480, 480, 60 + i % 7);
      note->set_lyric(QStringLiteral("啦"));
      pattern->AddNote(note);
    }
    track_->AddPattern(pattern);
    pattern->pattern_id().audio_track_id = 1;
    pattern->pattern_id().audio_pattern_id = bar + 1;
    work_->MarkAllNotes();
    return pattern;
  }

  // Sends a singing request and serves events until it is all done.
  void Sing() {
    const int before = done_;
    emit hub_.SnReqRenderingByWorkRendering(
        WorkRenderingRequestEvent(WorkRenderingRequestEvent::Singing));
    Serve([&] { return done_ > before; });
  }

  // Forgets every result, so the next request synthesises everything again.
  void Forget() {
    RenderingSharedState& state = provider_->shared_state();
    std::lock_guard lock(state.rendering_mutex);
    state.result_cache.Clear();
    state.pattern_fragment_lists.clear();
  }

  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_;
  CountingEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_;
  SingerCenter singers_;
  ScopedInstanceOverride<SingerCenter> scoped_singers_;
  UserAccount account_;
  std::unique_ptr<ScopedInstanceOverride<UserAccount>> scoped_account_;
  UserWorkCenter center_;
  std::unique_ptr<ScopedInstanceOverride<UserWorkCenter>> scoped_center_;
  std::shared_ptr<Work> work_;
  std::shared_ptr<SingTrack> track_;
  std::unique_ptr<synth::SynthServer> server_;
  QObject receiver_;
  int done_ = 0;
  QThread* thread_ = nullptr;
  WorkRenderingProvider* provider_ = nullptr;
};

constexpr int kPatterns = 24;

// The three calls of one fragment, straight through |client|.
void CallDirectly(SynthServiceClient& client, const FragmentFeature& prototype) {
  const SynthCallInfo info{"啦", "bench"};
  auto fragment = std::make_shared<FragmentFeature>(prototype);
  Nesko::Singing::SingingBaseMetadataRequest base;
  SynthUtil::CreateBaseMetadataRequest(base, fragment);
  fragment->base_reply_ = std::make_shared<Nesko::Singing::MetadataReply>();
  client.FetchBaseMetadataInput(info, base, fragment->base_reply_.get());
  Nesko::Singing::SingingAdditionMetadataRequest addition;
  SynthUtil::CreateAdditionMetadataRequest(addition, fragment);
  fragment->addition_reply_ = std::make_shared<Nesko::Singing::MetadataReply>();
  client.FetchAdditionMetadata(info, addition, fragment->addition_reply_.get());
  Nesko::Singing::SingingRequest wave;
  SynthUtil::CreateWaveRequest(wave, fragment, "WAV");
  Nesko::Singing::WaveReply reply;
  client.FetchWave(info, wave, &reply);
  benchmark::DoNotOptimize(reply);
}

// Seconds for the calls of |count| fragments made directly, as many at a time as the
// pipeline runs tasks, each runner with its own client made before the clock starts.
double DirectCallsAtOnce(Bench& bench, const FragmentFeature& prototype, int count) {
  std::vector<std::unique_ptr<SynthServiceClient>> clients;
  for (int i = 0; i < WorkRenderingScheduler::kMaxRunningTasks; ++i) {
    clients.push_back(
        std::make_unique<SynthServiceClient>(bench.server_->address(), SynthChannelSettings{}));
  }
  std::atomic<int> next{0};
  return WallSeconds([&] {
    std::vector<std::thread> runners;
    for (auto& client : clients) {
      runners.emplace_back([&next, &prototype, count, client = client.get()] {
        while (next.fetch_add(1) < count) CallDirectly(*client, prototype);
      });
    }
    for (std::thread& runner : runners) runner.join();
  });
}

std::vector<std::string>& LastLine() {
  static std::vector<std::string> texts;
  return texts;
}

void BM_RenderFragments(benchmark::State& state) {
  Bench bench;
  QList<std::shared_ptr<SingPattern>> patterns;
  for (int i = 0; i < kPatterns; ++i) patterns.append(bench.AddPattern(i * 4, 4));
  const auto score = ScoreUtil::ParseScore(bench.work_, patterns.front());
  const auto fragments = SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
  const FragmentFeature& prototype = *fragments.front();
  const TimedSide direct{"direct", [&] { return DirectCallsAtOnce(bench, prototype, kPatterns); }};
  const TimedSide pipeline{"pipeline", [&] {
                             bench.Forget();
                             for (const auto& pattern : patterns) pattern->set_dirty(true);
                             return WallSeconds([&] { bench.Sing(); });
                           }};
  for (auto _ : state) {
    const RoundSeconds seconds = RunInRounds(direct, pipeline);
    const RatioSpread ratio = SpreadOf(seconds.reference, seconds.ours);
    std::vector<double> overhead_ms;
    for (size_t round = 0; round < seconds.ours.size(); ++round) {
      overhead_ms.push_back((seconds.ours[round] - seconds.reference[round]) * 1e3 / kPatterns);
    }
    state.counters["overhead_ms_per_fragment"] = Median(overhead_ms);
    LastLine() = {FormatRatio("pipeline overhead ms per fragment", SpreadOfValues(overhead_ms)),
                  FormatRatio("pipeline/direct-six-at-a-time", ratio)};
  }
}
BENCHMARK(BM_RenderFragments)->Unit(benchmark::kSecond)->UseRealTime()->Iterations(1);

void BM_PitchEditToEngine(benchmark::State& state) {
  Bench bench;
  // Eight quarter notes at 120 BPM: one fragment of about four seconds.
  const auto pattern = bench.AddPattern(0, 8);
  bench.Sing();
  float hz = 300.0f;
  for (auto _ : state) {
    const long before = bench.engine_.added.load();
    hz += 1.0f;
    for (int tick = 600; tick < 900; ++tick) pattern->SetCurveValue(CurveType::kPitch, tick, hz);
    pattern->set_dirty(true);
    emit bench.hub_.SnReqRenderingByWorkRendering(
        WorkRenderingRequestEvent(WorkRenderingRequestEvent::Singing));
    Serve([&] { return bench.engine_.added.load() > before; });
  }
}
BENCHMARK(BM_PitchEditToEngine)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace
}  // namespace cantiva

int main(int argc, char** argv) {
  QCoreApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  benchmark::RunSpecifiedBenchmarks();
  cantiva::PrintRatioLine(cantiva::LastLine());
  benchmark::Shutdown();
  return 0;
}
