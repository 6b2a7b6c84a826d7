/*
 * Sings a small work in the editor, opens another work over it, and checks that nothing of the
 * first one stays in memory. The test watches the old work, its pattern, the fragment features and
 * the engine's audio fragments through weak pointers, which do not keep them alive. The order
 * matters: the weak pointers are taken while the old work is still open, then the test drops its
 * own strong references, and then the new work is opened. An undo command that holds the pattern
 * is pushed first, so the history has to be emptied as well for the pattern to go.
 */
#include <gtest/gtest.h>

#include <QUndoCommand>
#include <memory>
#include <mutex>
#include <vector>

#include "audio/ai/fragment.h"
#include "audio/context_bridge.h"
#include "event_wait.h"
#include "models/rendering/engine_fragment_factory.h"
#include "models/rendering/rendering_engine.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/work_rendering_provider.h"
#include "models/work/song_fixture_access.h"
#include "song_builder.h"
#include "sung_bridge_fixture.h"
#include "util/scoped_instance_override.h"
#include "view/edit/session/song_opening.h"
#include "view/edit/session/song_session.h"
#include "view/undo/undo_presenter.h"

namespace cantiva::test {
namespace {

using Response = WorkRenderingResponseEvent;

// With 480 ticks to a quarter note this is a 4/4 bar, so the three notes below fill ticks 0 to
// 1440 of it without gaps.
constexpr int kTicksPerBar = 1920;
constexpr int kNoteTicks = 480;
const QList<NoteFields> kNotes = {{0, kNoteTicks, 60, "我"},
                                  {kNoteTicks, kNoteTicks, 64, "爱"},
                                  {2 * kNoteTicks, kNoteTicks, 67, "你"}};
// Blocks rendered after the close, so that the processing thread has taken every edit over.
constexpr int kBlocksAfterClose = 4;

// The application's engine facade, remembering every sung fragment it hands the engine.
class WatchedEngine : public RenderingEngine {
 public:
  long AddAISingerFragment(int audio_track_id, long audio_pattern_id,
                           const EngineFragmentAudio& audio) override {
    // The fragment is built here rather than in the base class, so that the very object handed to
    // the engine can be watched.
    const std::shared_ptr<audio::Fragment> fragment = MakeEngineFragment(audio);
    {
      // The lock covers just the list and is released before the call into the engine below.
      std::lock_guard lock(mutex_);
      fragments_.push_back(fragment);
    }
    return ContextBridge::AddAISingerFragment(audio_track_id, audio_pattern_id, fragment);
  }

  // Returns a copy made under the lock, so the caller can walk it while further fragments are
  // added.
  std::vector<std::weak_ptr<audio::Fragment>> fragments() const {
    std::lock_guard lock(mutex_);
    return fragments_;
  }

 private:
  mutable std::mutex mutex_;
  std::vector<std::weak_ptr<audio::Fragment>> fragments_;
};

// An edit of the old work in its history, holding its pattern as the editors' commands do.
class HoldingCommand : public QUndoCommand {
 public:
  // Takes a share in the pattern. As long as the command stays in the undo stack, the pattern
  // cannot be freed.
  explicit HoldingCommand(std::shared_ptr<SingPattern> pattern) : pattern_(std::move(pattern)) {}
  // QUndoStack calls redo() when a command is pushed, so the empty bodies let the command enter
  // the history without changing the work.
  void redo() override {}
  void undo() override {}

 private:
  std::shared_ptr<SingPattern> pattern_;
};

// True for an empty list as well, which is why the test first asserts that its lists hold
// something.
template <typename T>
bool AllExpired(const std::vector<std::weak_ptr<T>>& pointers) {
  for (const auto& pointer : pointers) {
    if (!pointer.expired()) return false;
  }
  return true;
}

// A sung work open in the editor, with an edit in its history; then another work opens as the
// editor window opens one.
class WorkCloseTest : public SungBridgeTest {
 protected:
  WorkCloseTest() {
    undo_.InitSn();
    work().set_duration(8 * kTicksPerBar);
    const auto track = AddSingTrack(work(), kTestSingerId);
    pattern_ = AddSingPattern(*track, kTicksPerBar, 2 * kTicksPerBar, kNotes);
  }

  // Gives direct access to the rendering state kept by the provider. Its fields are read with
  // rendering_mutex held.
  RenderingSharedState& rendering() {
    return static_cast<WorkRenderingProvider*>(hub_.provider(ModelProvider::WORK_RENDERING))
        ->shared_state();
  }

  // Brings the first work to the state under test: opened, known to the engine, fully sung and
  // with one edit in the history. Each wait serves events until its condition holds or kWaitMs
  // runs out.
  void OpenAndSing() {
    ASSERT_TRUE(bridge_.CreateAudioSdk());
    SongOpening::instance()->Open();
    // The id stays -1 until the engine has given the pattern one, so singing is not requested
    // before that.
    ASSERT_TRUE(
        ServeEventsUntil([&] { return pattern_->pattern_id().audio_pattern_id != -1; }, kWaitMs));
    WorkRenderingRequestEvent request(WorkRenderingRequestEvent::Singing);
    request.PutParameter(rendering_keys::kExportAudio, true);
    emit hub_.SnReqRenderingByWorkRendering(request);
    ASSERT_TRUE(ServeEventsUntil([&] { return Count(Response::AllSingingDone) > 0; }, kWaitMs));
    SongSession::instance()->Push(new HoldingCommand(pattern_));
  }

  // Opens a new work through the works service and hands it to the bridge, as the editor
  // window does when the open succeeds.
  void OpenAnotherWork() {
    // The new work arrives through events. A changed front work id shows that the works service
    // has switched over.
    const int old_id = works_.GetFrontWorkId();
    works_.OpenWork(UserWorkCenter::New, 0, QString());
    ASSERT_TRUE(ServeEventsUntil([&] { return works_.GetFrontWorkId() != old_id; }, kWaitMs));
    work_ = SongFixtureAccess::CurrentWork(works_);
    // Counted before the open, so that a Released response from earlier cannot end the wait below.
    const int released = Count(Response::Released);
    SongOpening::instance()->Open();
    ASSERT_TRUE(ServeEventsUntil([&] { return Count(Response::Released) > released; }, kWaitMs));
    for (int block = 0; block < kBlocksAfterClose; ++block) {
      render(kBlock);
      ProcessEvents();
    }
  }

  // Members are destroyed in reverse order, so the override is taken back before the engine it
  // points to goes away.
  WatchedEngine engine_;
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
  UndoPresenter undo_{nullptr, nullptr};
  std::shared_ptr<SingPattern> pattern_;
};

TEST_F(WorkCloseTest, NothingOfTheOldWorkOutlivesTheOpeningOfAnother) {
  OpenAndSing();
  std::vector<std::weak_ptr<FragmentFeature>> features;
  {
    // The features are copied into weak pointers under the lock. The inner scope ends it before
    // the test goes on to open the next work, which needs the same state.
    std::lock_guard lock(rendering().rendering_mutex);
    for (const auto& list : rendering().pattern_fragment_lists) {
      for (const auto& feature : list) features.push_back(feature);
    }
    EXPECT_GT(rendering().result_cache.size(), 0);
  }
  const auto clips = engine_.fragments();
  // Proves that the song really was rendered. With empty lists the expiry checks at the end would
  // pass without showing anything.
  ASSERT_FALSE(features.empty());
  ASSERT_FALSE(clips.empty());
  ASSERT_EQ(session_.stack()->count(), 1);
  const std::weak_ptr<Work> old_work = work_;
  const std::weak_ptr<SingPattern> old_pattern = pattern_;
  // The fixture's own strong references would otherwise keep the work and the pattern alive and
  // make the checks below fail.
  work_.reset();
  pattern_.reset();

  OpenAnotherWork();

  EXPECT_EQ(session_.stack()->count(), 0);
  EXPECT_TRUE(old_pattern.expired());
  EXPECT_TRUE(old_work.expired());
  EXPECT_TRUE(AllExpired(features));
  EXPECT_TRUE(AllExpired(clips));
  std::lock_guard lock(rendering().rendering_mutex);
  EXPECT_EQ(rendering().result_cache.size(), 0);
  EXPECT_TRUE(rendering().pattern_fragment_lists.isEmpty());
}

}  // namespace
}  // namespace cantiva::test
