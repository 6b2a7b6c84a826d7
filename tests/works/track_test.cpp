/*
 * Checks the defaults of tracks, how they take in, find, remove and copy patterns, and what they
 * write into a pattern on the way. Adding a pattern gives it the track's id and, on a singing
 * track, the singer, and marks it dirty. Tests of the dirty flag therefore clear it first. Lookup
 * goes by list index with an int, or by identity with an int64_t or a pattern_id.
 */
#include <gtest/gtest.h>

#include "log_capture.h"
#include "song_builder.h"

namespace cantiva {
namespace {

TEST(TrackTest, NewSingTrackHasItsDefaults) {
  SingTrack track;
  // The two type accessors must agree: 1 goes with kSing, and 0 with kAudio on an audio track.
  EXPECT_EQ(track.type(), 1);
  EXPECT_EQ(track.track_type(), TrackType::kSing);
  EXPECT_EQ(track.volume(), 0.7f);
  EXPECT_EQ(track.pan(), 0.0f);
  EXPECT_FALSE(track.reverb_is_open());
  EXPECT_EQ(track.reverb_type(), 0);
  EXPECT_EQ(track.reverb_db(), -18.0f);
  EXPECT_FALSE(track.is_rap_track());
  EXPECT_TRUE(track.name().isEmpty());
  EXPECT_TRUE(track.color().isEmpty());
  EXPECT_TRUE(track.singer_id().isEmpty());
  EXPECT_EQ(track.audio_track_id(), -1);
  EXPECT_TRUE(track.IsEmpty());
}

TEST(TrackTest, NewAudioTrackIsBlue) {
  AudioTrack track;
  EXPECT_EQ(track.type(), 0);
  EXPECT_EQ(track.track_type(), TrackType::kAudio);
  EXPECT_EQ(track.color(), QStringLiteral("#50B9FA"));
}

TEST(TrackTest, ColourComesFirstInTheSingTrackConstructor) {
  // Both arguments are strings, so swapping them still compiles. A lone argument, as in the tests
  // below, is the singer.
  SingTrack track("#112233", "singer");
  EXPECT_EQ(track.color(), QStringLiteral("#112233"));
  EXPECT_EQ(track.singer_id(), QStringLiteral("singer"));
}

TEST(TrackTest, AddingAPatternGivesItIdentitiesAndTheSinger) {
  SingTrack track(QString("S"));
  auto pattern = std::make_shared<SingPattern>(0, 100);
  pattern->set_dirty(false);
  track.AddPattern(pattern);
  EXPECT_EQ(pattern->singer_id(), QStringLiteral("S"));
  EXPECT_TRUE(pattern->dirty());
  EXPECT_EQ(pattern->pattern_id().pattern_ptr_id, pattern->id());
  EXPECT_EQ(pattern->pattern_id().track_id, track.track_id());
  EXPECT_EQ(track.GetPattern(pattern->pattern_id()), pattern);
  EXPECT_EQ(track.PatternIndex(pattern), 0);
  EXPECT_TRUE(track.ContainPattern(pattern));
}

TEST(TrackTest, AddingANullPatternIsLoggedAndIgnored) {
  SingTrack track;
  test::LogCapture log;
  track.AddPattern(nullptr);
  EXPECT_EQ(track.PatternCount(), 0);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "AddPattern pattern is nullptr"));
}

TEST(TrackTest, InsertPatternRefusesTheEnd) {
  SingTrack track("S");
  auto first = std::make_shared<SingPattern>(0, 100);
  auto second = std::make_shared<SingPattern>(100, 100);
  track.AddPattern(first);
  track.AddPattern(second);
  auto extra = std::make_shared<SingPattern>(200, 100);
  {
    test::LogCapture log;
    // With two patterns only indexes 0 and 1 are accepted; putting a pattern at the end takes
    // AddPattern.
    track.InsertPattern(2, extra);
    EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Index overflow"));
    EXPECT_EQ(track.PatternCount(), 2);
  }
  track.InsertPattern(1, extra);
  EXPECT_EQ(track.PatternIndex(extra), 1);
  EXPECT_EQ(track.GetPattern(2), second);
  EXPECT_EQ(extra->pattern_id().track_id, track.track_id());
  // Inserting does not hand over the singer.
  EXPECT_TRUE(extra->singer_id().isEmpty());
}

TEST(TrackTest, GetPatternByUnknownIdentityIsLogged) {
  SingTrack track;
  {
    test::LogCapture log;
    // The cast picks the identity overload; a plain 42 would be a list index. An empty list and an
    // unknown identity log different messages.
    EXPECT_EQ(track.GetPattern(int64_t{42}), nullptr);
    EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Pattern list is empty "));
  }
  track.AddPattern(std::make_shared<SingPattern>(0, 100));
  test::LogCapture log;
  EXPECT_EQ(track.GetPattern(int64_t{-42}), nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Cannot found pattern -42"));
}

TEST(TrackTest, ChangingTheSingerChangesEveryPattern) {
  SingTrack track("old");
  auto a = std::make_shared<SingPattern>(0, 100);
  auto b = std::make_shared<SingPattern>(100, 100);
  track.AddPattern(a);
  track.AddPattern(b);
  a->set_dirty(false);
  b->set_dirty(false);
  // Each pattern holds its own singer id, so the setter has to reach the patterns already in the
  // list. The flags were cleared above because AddPattern sets them.
  track.set_singer_id("new");
  EXPECT_EQ(a->singer_id(), QStringLiteral("new"));
  EXPECT_EQ(b->singer_id(), QStringLiteral("new"));
  EXPECT_TRUE(a->dirty());
  EXPECT_TRUE(b->dirty());
}

TEST(TrackTest, RemovingPatterns) {
  SingTrack track;
  auto kept = std::make_shared<SingPattern>(0, 100);
  track.AddPattern(kept);
  // Same position and length but another object: removal matches the pattern itself, not its
  // contents, and leaves the list alone.
  track.RemovePattern(std::make_shared<SingPattern>(0, 100));
  EXPECT_EQ(track.PatternCount(), 1);
  // An index past the end yields nullptr, while a valid one hands back the removed pattern.
  EXPECT_EQ(track.RemovePattern(3), nullptr);
  EXPECT_EQ(track.RemovePattern(0), kept);
  EXPECT_TRUE(track.IsEmpty());
}

TEST(TrackTest, MovingAPatternTakesTheNewTrackIdentity) {
  SingTrack from("a");
  SingTrack to("b");
  auto pattern = std::make_shared<SingPattern>(0, 100);
  from.AddPattern(pattern);
  // A pattern carries a single track_id, so it leaves the old track before the new one overwrites
  // that id.
  from.RemovePattern(pattern);
  to.AddPattern(pattern);
  EXPECT_EQ(pattern->pattern_id().track_id, to.track_id());
  EXPECT_NE(from.track_id(), to.track_id());
}

TEST(TrackTest, AudioTrackHoldsAudioPatterns) {
  AudioTrack track;
  const auto pattern = test::AddAudioPattern(track, 0, 960);
  EXPECT_EQ(track.GetPattern(pattern->pattern_id()), pattern);
  EXPECT_EQ(pattern->pattern_id().track_id, track.track_id());
}

TEST(TrackTest, CloneIsDeepAndKeepsIdentities) {
  SingTrack track("#123456", "S");
  track.set_reverb_db(-6.0f);
  track.set_rap_track(true);
  const auto pattern = test::AddSingPattern(track, 0, 480, {{0, 240}});
  const auto copy = std::static_pointer_cast<SingTrack>(track.Clone());
  EXPECT_EQ(copy->track_id(), track.track_id());
  EXPECT_EQ(copy->reverb_db(), -6.0f);
  EXPECT_TRUE(copy->is_rap_track());
  EXPECT_EQ(copy->color(), QStringLiteral("#123456"));
  ASSERT_EQ(copy->PatternCount(), 1);
  // The copied pattern is a new object that keeps its id, so an identity taken from the original
  // still finds the counterpart in the copy.
  EXPECT_NE(copy->GetPattern(0), pattern);
  EXPECT_EQ(copy->GetPattern(pattern->pattern_id())->id(), pattern->id());
}

}  // namespace
}  // namespace cantiva
