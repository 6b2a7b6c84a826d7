/*
 * Builds the bridge tests' surroundings: a virtual device, an initialised hub and an emptied work
 * with a known tempo and beat. The helpers then drive it by hand, alternating rendered blocks with
 * event processing so that both sides advance in step. Teardown lets pool work and queued events
 * finish before the bridge context and hub are released.
 */
#include "bridge_fixture.h"

#include <QCoreApplication>
#include <QTest>
#include <QThreadPool>
#include <QUndoCommand>
#include <fstream>
#include <regex>

#include "models/work/song_fixture_access.h"
#include "view/edit/session/transport_effect.h"
#include "wav_bytes.h"

namespace cantiva::test {

namespace {

// Neither pauses playback nor interrupts synthesis when the history passes it.
class InertStep : public QUndoCommand, public TransportEffect {
 public:
  InertStep()
      : QUndoCommand(QStringLiteral("step")),
        TransportEffect(/*need_shut_down_ai=*/false, /*need_shut_down_play=*/false) {}
};

}  // namespace

BridgeTest::BridgeTest() {
  useDevices({kRate});
  devices().setBlockSize(kBlock);
  hub_.InitLocalSave();
  QObject::connect(&hub_, &ModelProvider::SnReqRenderingByWorkRendering, &hub_,
                   [this](const WorkRenderingRequestEvent& event) { requests_.append(event); });
  works_.OpenWork(UserWorkCenter::New, 0, QString());
  // googletest's ASSERT macros cannot be used in a constructor, so a timeout is recorded here and
  // the null check below leaves early.
  EXPECT_TRUE(QTest::qWaitFor([&] { return works_.GetCurWork() != nullptr; }, 10000));
  work_ = SongFixtureAccess::CurrentWork(works_);
  if (!work_) return;
  while (work_->TrackSize() > 0) work_->RemoveTrack(0);
  work_->ClearTempo();
  work_->AddTempo(0, 120.0f);
  work_->ClearBeat();
  work_->AddBeat(0, 4, 4);
}

BridgeTest::~BridgeTest() {
  // Pool tasks may post events as they finish, so they are awaited before the queue is drained.
  QThreadPool::globalInstance()->waitForDone();
  ProcessEvents();
  ContextBridge::destroy();
  hub_.SlRelease();
}

void BridgeTest::ProcessEvents() {
  QCoreApplication::sendPostedEvents();
  QCoreApplication::processEvents();
}

void BridgeTest::Respond(int type) {
  emit hub_.SnRepRenderingByWorkRendering(WorkRenderingResponseEvent(
      static_cast<WorkRenderingResponseEvent::WorkRenderingResponseEventType>(type)));
}

// The condition is tested before each block, so one that already holds renders nothing. With full
// 512-frame blocks, a limit of 1000 can return 1024.
int BridgeTest::RenderUntil(const std::function<bool()>& condition, int limit_frames) {
  int frames = 0;
  while (!condition() && frames < limit_frames) {
    frames += render(kBlock);
    ProcessEvents();
  }
  return frames;
}

std::string BridgeTest::MakeToneWav(const std::string& name) {
  const auto bytes = MakeWavBytes(Sine(440.0, kRate, kRate, 0.5f, 2), kRate, 2);
  const std::filesystem::path path = folder_ / name;
  // The temporary stream closes at the end of this statement, so the file is written out before
  // its path is returned.
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

std::optional<bool> BridgeTest::LastMute(const LogCapture& log, int track_id) {
  // The comma after the ID keeps track 1 from matching a record for track 12.
  const std::regex pattern("setTrackMute, track ID " + std::to_string(track_id) + ", mute ([01])");
  std::optional<bool> mute;
  for (const auto& record : log.records()) {
    std::smatch match;
    // Later matches overwrite earlier ones, and with no match the result stays empty.
    if (std::regex_search(record.text, match, pattern)) mute = match[1] == "1";
  }
  return mute;
}

void BridgeTest::PushStep() { session_.stack()->push(new InertStep); }

}  // namespace cantiva::test
