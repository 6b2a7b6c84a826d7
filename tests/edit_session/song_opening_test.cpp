/*
 * Runs SongOpening::Open on the fixture's work and checks the state it leaves: tempo, time
 * signature, key and loop filled in, the last-play flag taken from the preferences, the undo
 * history emptied and a request sent to the engine. The tests put the work, the settings or the
 * undo stack into a known state, call Open and read the result back. Where the engine's answer
 * matters, a test gives it itself with Respond, so the states before and after it can be told
 * apart.
 */
#include "view/edit/session/song_opening.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "bridge_fixture.h"
#include "models/local/setting_keys.h"
#include "song_builder.h"

namespace cantiva::test {
namespace {

class SongOpeningTest : public BridgeTest {
 protected:
  SongOpeningTest() { bridge_.CreateAudioSdk(); }

  static void Open() { SongOpening::instance()->Open(); }
};

TEST_F(SongOpeningTest, FillsInWhatTheSongLacksAndKeepsWhatItHas) {
  // The first row's loop runs backwards, from 7680 to 0, and must come out as 0 to 7680. The last
  // row's loop has both ends at 960 and must stay as it is, so an empty loop does not count as a
  // lacking one.
  const struct {
    const char* name;
    bool lists;  // the song has a tempo (90 BPM), a 3/4 time signature and a key ("C大调")
    int loop_start, loop_end;
    float tempo;
    int beat_x, beat_y;
    const char* tone;
    int opened_loop_start, opened_loop_end;
  } cases[] = {
      {"lacking", false, 7680, 0, 120.0f, 4, 4, "-", 0, 7680},
      {"complete", true, 480, 1920, 90.0f, 3, 4, "C大调", 480, 1920},
      {"empty loop", true, 960, 960, 90.0f, 3, 4, "C大调", 960, 960},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // One work serves all the rows, so the lists are emptied first; otherwise entries from the row
    // before would hide what Open fills in.
    work().ClearTempo();
    work().ClearBeat();
    work().ClearTone();
    if (c.lists) {
      work().AddTempo(0, 90.0f);
      work().AddBeat(0, 3, 4);
      work().AddTone(0, QString::fromUtf8("C大调"));
    }
    work().set_loop_start(c.loop_start);
    work().set_loop_end(c.loop_end);

    Open();

    ASSERT_EQ(work().TempoSize(), 1);
    EXPECT_EQ(work().GetTempoByIndex(0)->pos(), 0);
    EXPECT_FLOAT_EQ(work().GetTempoByIndex(0)->tempo(), c.tempo);
    ASSERT_EQ(work().BeatSize(), 1);
    EXPECT_EQ(work().GetBeatByIndex(0)->x(), c.beat_x);
    EXPECT_EQ(work().GetBeatByIndex(0)->y(), c.beat_y);
    ASSERT_EQ(work().ToneSize(), 1);
    EXPECT_EQ(work().GetToneByIndex(0)->bar_index(), 0);
    EXPECT_EQ(work().GetToneByIndex(0)->tone(), QString::fromUtf8(c.tone));
    EXPECT_EQ(work().loop_start(), c.opened_loop_start);
    EXPECT_EQ(work().loop_end(), c.opened_loop_end);
  }
}

TEST_F(SongOpeningTest, TheSongTakesTheLastPlayPreference) {
  for (bool last_play : {true, false}) {
    SCOPED_TRACE(last_play);
    hub_.LocalReqPutData(settings::kGroupPreferences, settings::kPreferencesLastPlay, last_play);
    // Starting from the opposite value makes the check fail if Open leaves the flag alone.
    work().set_is_last_play(!last_play);
    Open();
    EXPECT_EQ(work().is_last_play(), last_play);
  }
}

// The history of the work left behind goes with the open; the engine's answer that completes
// the open leaves the new work's history alone.
TEST_F(SongOpeningTest, EmptiesTheUndoHistoryOnceAtTheOpen) {
  PushStep();
  PushStep();
  Open();
  EXPECT_EQ(session_.stack()->count(), 0);
  // This step stands for an edit made before the engine has answered. If the answer emptied the
  // history again, the count would be 0.
  PushStep();
  Respond(3);
  EXPECT_EQ(session_.stack()->count(), 1);
}

// Whoever follows the open finds the song ready: filled in, with an empty history.
TEST_F(SongOpeningTest, OpenedComesWithTheSongReady) {
  work().ClearTempo();
  PushStep();
  // No count can be -1, so the checks pass only if the handler has run by the time Open returns.
  int tempos = -1;
  int steps = -1;
  QObject::connect(SongOpening::instance(), &SongOpening::Opened, &hub_, [&] {
    tempos = work().TempoSize();
    steps = session_.stack()->count();
  });
  Open();
  EXPECT_EQ(tempos, 1);
  EXPECT_EQ(steps, 0);
}

TEST_F(SongOpeningTest, OpeningPutsTheSongIntoTheEngine) {
  const auto track = AddSingTrack(work());
  Open();
  ASSERT_EQ(requests_.size(), 1);
  EXPECT_EQ(requests_.at(0).getType(), WorkRenderingRequestEvent::Release);
  Respond(3);
  EXPECT_GE(track->audio_track_id(), 0);
}

TEST_F(SongOpeningTest, WithoutAWorkNothingHappens) {
  UserWorkCenter no_works;
  // Declared after no_works, so the override ends before the object it points to is destroyed.
  const ScopedInstanceOverride<UserWorkCenter> scoped_no_works(&no_works);
  PushStep();
  QSignalSpy opened(SongOpening::instance(), &SongOpening::Opened);
  Open();
  EXPECT_EQ(opened.count(), 0);
  EXPECT_EQ(session_.stack()->count(), 1);
  EXPECT_TRUE(requests_.isEmpty());
}

}  // namespace
}  // namespace cantiva::test
