/*
 * Checks how tracks claim and give back mixer connections and which ids the engine accepts. A new
 * track takes a pair of neighbouring connections, and the tests read the chosen numbers from the
 * log. Most tests leave the engine created but not started; the master id and the release of sung
 * audio need it running.
 */
#include <gtest/gtest.h>

#include <memory>

#include "audio/ai/fragment.h"
#include "engine_fixture.h"
#include "log_capture.h"
#include "wav_bytes.h"

namespace cantiva::test {
namespace {

class EngineTracksTest : public EngineTest {
 protected:
  // Not attached to the device: the graph renders nothing, so adding many tracks does not
  // rebuild a render order each time.
  EngineTracksTest() { EXPECT_TRUE(ContextBridge::create()); }
  static int addSinging() { return ContextBridge::addTrack(audio::kAISingerNodeType); }
};

// Pairs are counted from 0: the first track has 0 and 1, the tenth 18 and 19, so the eleventh gets
// 20 and 21. That is where the second mixer begins, and its two outputs reach master inputs 2 and
// 3.
TEST_F(EngineTracksTest, TheEleventhTrackOpensTheSecondTrackMixer) {
  for (int i = 0; i < 10; ++i) ASSERT_GE(addSinging(), 0);
  LogCapture log;
  const int eleventh = addSinging();
  ASSERT_GE(eleventh, 0);
  EXPECT_TRUE(log.Contains(
      google::GLOG_INFO, "AISingerTrack ID-" + std::to_string(eleventh) + ", Connection(20, 21)"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Master mixer connect 2"));
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Master mixer connect 3"));
}

TEST_F(EngineTracksTest, NinetyTracksFillTheMixersAndTheNextIsRefused) {
  for (int i = 0; i < 90; ++i) {
    // Alternating the kinds shows that both draw on one pool: 90 tracks use up 180 connections.
    ASSERT_GE(ContextBridge::addTrack(i % 2 ? audio::kRawAudioNodeType : audio::kAISingerNodeType),
              0);
  }
  LogCapture log;
  EXPECT_EQ(addSinging(), -1);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Can not get mixer channels, add track failed"));
}

TEST_F(EngineTracksTest, ARemovedTracksSlotsAreReusedButItsIdIsNot) {
  const int first = addSinging();
  const int second = addSinging();
  ASSERT_TRUE(ContextBridge::removeTrack(first));
  LogCapture log;
  // The freed pair goes to a track of the other kind, so connections are not tied to a kind.
  const int third = ContextBridge::addTrack(audio::kRawAudioNodeType);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO,
                           "RawAudioTrack ID-" + std::to_string(third) + ", Connection(0, 1)"));
  EXPECT_NE(third, first);
  EXPECT_NE(third, second);
  EXPECT_FALSE(ContextBridge::removeTrack(first));
  EXPECT_EQ(ContextBridge::addAISingerPattern(first, 0, 1, 0, 1), -1);
}

TEST_F(EngineTracksTest, RefusesUnknownKindsNegativeIdsAndTheMaster) {
  EXPECT_EQ(ContextBridge::addTrack(static_cast<audio::NodeType>(2)), -1);
  // The refused kind claimed no slots.
  LogCapture log;
  const int track = addSinging();
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Connection(0, 1)"));
  EXPECT_FALSE(ContextBridge::removeTrack(-1));
  // The master id is given out once the engine runs.
  EXPECT_EQ(ContextBridge::getMasterTrackID(), 0);
  ASSERT_TRUE(ContextBridge::start());
  const int master = ContextBridge::getMasterTrackID();
  EXPECT_NE(master, track);
  EXPECT_FALSE(ContextBridge::removeTrack(master));
  EXPECT_TRUE(
      log.Contains(google::GLOG_INFO, "Remove track " + std::to_string(master) + " failed"));
  // A negative id is answered with 0, unlike a removed track's id, which gives -1.
  EXPECT_EQ(ContextBridge::addAISingerPattern(-1, 0, 1, 0, 1), 0);
}

TEST_F(EngineTracksTest, ClearRemovesEveryTrack) {
  const int singing = addSinging();
  const int audioTrack = ContextBridge::addTrack(audio::kRawAudioNodeType);
  ContextBridge::Clear();
  EXPECT_FALSE(ContextBridge::removeTrack(singing));
  EXPECT_FALSE(ContextBridge::removeTrack(audioTrack));
  LogCapture log;
  addSinging();
  // Getting the first pair again shows that Clear gives back the connections, not just the ids.
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Connection(0, 1)"));
}

// The next song's track takes a closed song's place in the engine and is never edited again:
// the closed song's sung audio goes all the same once the device has played on.
TEST_F(EngineTest, AClearedSongsSungAudioGoesOnceTheDevicePlaysTheNextSong) {
  constexpr int kRate = 48000;
  // Four 512-frame blocks, so each render runs the device callback several times.
  constexpr int kBlocks = 4 * 512;
  startEngine();
  const int closed = ContextBridge::addTrack(audio::kAISingerNodeType);
  const long pattern = ContextBridge::addAISingerPattern(closed, 0, 1, 0, 1);
  const auto bytes = MakeWavBytes(Sine(440.0, kRate, kRate / 2), kRate);
  std::weak_ptr<audio::Fragment> sung;
  {
    // The scope ends the test's own reference; while it lived, the weak pointer could not expire.
    const auto fragment =
        std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), 0, 0.5, 0, 0, 0, 0, kRate);
    sung = fragment;
    ASSERT_GE(ContextBridge::AddAISingerFragment(closed, pattern, fragment), 0);
  }
  ASSERT_EQ(render(kBlocks), kBlocks);

  ContextBridge::Clear();
  ASSERT_GE(ContextBridge::addTrack(audio::kAISingerNodeType), 0);
  ASSERT_EQ(render(kBlocks), kBlocks);

  // The release need not be finished when render returns, so it is polled for.
  EXPECT_TRUE(WaitUntil([&] { return sung.expired(); }));
}

}  // namespace
}  // namespace cantiva::test
