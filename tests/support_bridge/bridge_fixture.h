#pragma once

#include <QList>
#include <QTemporaryDir>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>

#include "audio_fixtures.h"
#include "engine_fixture.h"
#include "log_capture.h"
#include "manual_ui_clock.h"
#include "models/hub/model_provider.h"
#include "models/rendering/work_rendering_event.h"
#include "models/work/user_work_center.h"
#include "util/path_root_override.h"
#include "util/scoped_instance_override.h"
#include "view/edit/audio/audio_bridge.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/session/song_session.h"
#include "works/bean/work.h"

namespace cantiva::test {

// The engine on the virtual output device (manual pacing), a hub with its settings store in a
// private folder whose rendering requests are recorded, an open work with no tracks at
// 120 BPM in 4/4, the user-interface timers on a manual clock, and an edit session, a
// transport and a song mirror of the test's own in place of the process-wide ones.
class BridgeTest : public EngineTest {
 protected:
  static constexpr int kRate = 48000;
  static constexpr int kBlock = 512;

  BridgeTest();
  ~BridgeTest() override;

  Work& work() { return *work_; }
  // Lets queued signals and hand-overs run.
  static void ProcessEvents();
  // Answers the hub's rendering requests as the pipeline would.
  void Respond(int type);
  // Renders one block at a time, letting the user-interface thread run after each, until
  // `condition` holds or `limit_frames` have been rendered; returns the frames rendered.
  int RenderUntil(const std::function<bool()>& condition, int limit_frames);
  // A one-second stereo WAV tone in the fixture folder.
  std::string MakeToneWav(const std::string& name);
  // The mute flag the engine last received for a track, read from its log.
  static std::optional<bool> LastMute(const LogCapture& log, int track_id);
  // Puts a step that changes nothing and asks nothing of the transport on the song's undo
  // history.
  void PushStep();

  QTemporaryDir dir_;
  ScopedPathRootOverride roots_{PathRoots{dir_.path() + "/data", QString()}};
  ModelProvider hub_;
  ScopedInstanceOverride<ModelProvider> scoped_hub_{&hub_};
  UserWorkCenter works_;
  ScopedInstanceOverride<UserWorkCenter> scoped_works_{&works_};
  ManualUiClock clock_;
  SongSession session_;
  ScopedInstanceOverride<SongSession> scoped_session_{&session_};
  AudioControl control_;
  ScopedInstanceOverride<AudioControl> scoped_control_{&control_};
  AudioBridge bridge_;
  ScopedInstanceOverride<AudioBridge> scoped_bridge_{&bridge_};
  FixtureFolder folder_;
  QList<WorkRenderingRequestEvent> requests_;
  std::shared_ptr<Work> work_;
};

}  // namespace cantiva::test
