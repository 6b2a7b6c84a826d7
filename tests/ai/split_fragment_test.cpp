/*
 * Checks how SplitUtil divides a score into fragments. Long silences first part it into
 * sub-scores, and a sub-score that runs past a deadline 6.2 s after its start is then cut again.
 * That cut goes to a silence where one is near; otherwise the two fragments overlap and
 * cross-fade. Syllables are numbered or lettered, so a list of lyrics shows exactly where each cut
 * fell.
 */
#include <gtest/gtest.h>

#include "ai/engine/split_util.h"
#include "score_fixture.h"

namespace cantiva {
namespace {

using test::MakeScore;
using test::SungSyllables;

// Takes the first note of each syllable, so each syllable needs at least one note. A silence would
// show up as an empty string.
QStringList LyricsOf(const QuantifiedFragment& fragment) {
  QStringList lyrics;
  for (const auto& syllable : fragment.syllables_) {
    lyrics << syllable->notes_.front()->lyric();
  }
  return lyrics;
}

TEST(SplitFragment, NullOrEmptyScoreGivesNoFragments) {
  EXPECT_TRUE(SplitUtil::SplitFragment(nullptr).isEmpty());
  EXPECT_TRUE(SplitUtil::SplitFragment(std::make_shared<QuantifiedScore>()).isEmpty());
}

TEST(SplitFragment, LongSilenceSeparatesSubScores) {
  // "a" fills 10 to 12 and the silence 12 to 13.5, so "b" starts at 13.5. The silence itself
  // belongs to neither fragment.
  const auto fragments = SplitUtil::SplitFragment(MakeScore(10, {{"a", 2}, {"", 1.5}, {"b", 1}}));
  ASSERT_EQ(fragments.size(), 2);
  EXPECT_EQ(LyricsOf(*fragments[0]), QStringList{"a"});
  EXPECT_DOUBLE_EQ(fragments[0]->start_time_, 10);
  EXPECT_EQ(LyricsOf(*fragments[1]), QStringList{"b"});
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 13.5);
}

TEST(SplitFragment, SilenceBoundariesOfSubScores) {
  QList<std::shared_ptr<QuantifiedScore>> subs;
  // A long silence at the end is dropped and opens no further sub-score. Below, 0.99 s is too
  // short to cut at and stays inside as a syllable of its own.
  SplitUtil::CutScoreByNotesPad(subs, MakeScore(0, {{"a", 1}, {"b", 1}, {"", 1.2}}));
  ASSERT_EQ(subs.size(), 1);
  EXPECT_EQ(subs[0]->syllables_.size(), 2);
  subs.clear();
  SplitUtil::CutScoreByNotesPad(subs, MakeScore(0, {{"a", 1}, {"", 0.99}, {"b", 1}}));
  ASSERT_EQ(subs.size(), 1);
  EXPECT_EQ(subs[0]->syllables_.size(), 3);
}

TEST(SplitFragment, LongSilencesInARowLeaveAnEmptySubScore) {
  QList<std::shared_ptr<QuantifiedScore>> subs;
  SplitUtil::CutScoreByNotesPad(
      subs, MakeScore(0.5, {{"a", 1}, {"", 1.5}, {"", 1.5}, {"b", 1}, {"", 2}}));
  ASSERT_EQ(subs.size(), 3);
  const double starts[] = {0.5, 3, 4.5};
  const int sizes[] = {1, 0, 1};
  for (int i = 0; i < 3; ++i) {
    EXPECT_DOUBLE_EQ(subs[i]->start_time_, starts[i]) << i;
    EXPECT_EQ(subs[i]->syllables_.size(), sizes[i]) << i;
  }
  EXPECT_EQ(subs[2]->syllables_.front()->notes_.front()->lyric(), "b");
  // Every sub-score gives a fragment, the empty one an empty fragment.
  const auto fragments =
      SplitUtil::SplitFragment(MakeScore(0.5, {{"a", 1}, {"", 1.5}, {"", 1.5}, {"b", 1}, {"", 2}}));
  ASSERT_EQ(fragments.size(), 3);
  EXPECT_TRUE(fragments[1]->syllables_.isEmpty());
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 3);
  EXPECT_EQ(LyricsOf(*fragments[2]), QStringList{"b"});
}

TEST(SplitFragment, ShortSubScoreTakesAtMost99SyllablesWithoutEdgeSilences) {
  // All 122 syllables together last 5 s, so the deadline plays no part and the limit on the count
  // is what cuts.
  auto syllables = SungSyllables(120, 5.0 / 122);
  syllables.prepend({"", 5.0 / 122});
  syllables.append({"", 5.0 / 122});
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, syllables));
  ASSERT_EQ(fragments.size(), 1);
  const auto lyrics = LyricsOf(*fragments[0]);
  ASSERT_EQ(lyrics.size(), SplitUtil::kFragmentMaxNoteCount);
  EXPECT_EQ(lyrics.front(), "1");
  EXPECT_EQ(lyrics.back(), "99");
  // The start stays that of the sub-score, although the silence in front of "1" was left out.
  EXPECT_DOUBLE_EQ(fragments[0]->start_time_, 0);
}

TEST(SplitFragment, DeadlineInsideSungSyllableCrossFades) {
  // The deadline 6.2 lies in syllable 7, which lasts from 6 to 7. Both fragments sing it while one
  // fades out and the other in. The first fragment also keeps syllable 8 beyond the fade, so the
  // overlap is two syllables, the same two that Lyrics(true) leaves out.
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, SungSyllables(10, 1.0)));
  ASSERT_EQ(fragments.size(), 2);
  EXPECT_EQ(LyricsOf(*fragments[0]), (QStringList{"1", "2", "3", "4", "5", "6", "7", "8"}));
  EXPECT_DOUBLE_EQ(fragments[0]->start_time_, 0);
  EXPECT_DOUBLE_EQ(fragments[0]->fade_start2_, 6);
  EXPECT_DOUBLE_EQ(fragments[0]->fade_end2_, 7);
  EXPECT_EQ(LyricsOf(*fragments[1]), (QStringList{"7", "8", "9", "10"}));
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 6);
  EXPECT_DOUBLE_EQ(fragments[1]->fade_start1_, 6);
  EXPECT_DOUBLE_EQ(fragments[1]->fade_end1_, 7);
}

TEST(SplitFragment, CutFallsBackToAnEarlierSilence) {
  // 1 2 3 4 | silence 4.0-4.5 | 5 ... sung; the deadline 6.2 lies inside a sung syllable.
  QList<test::SyllableFields> syllables = SungSyllables(4, 1.0);
  syllables.append({"", 0.5});
  for (int i = 5; i <= 14; ++i) syllables.append({QString::number(i), 1.0});
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, syllables));
  ASSERT_GE(fragments.size(), 2);
  // Syllable 6 (5.5 to 6.5) holds the deadline, but the cut moves back to the silence, so no sung
  // syllable is shared between the fragments.
  EXPECT_EQ(LyricsOf(*fragments[0]), (QStringList{"1", "2", "3", "4"}));
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 4.5);
  EXPECT_EQ(LyricsOf(*fragments[1]).front(), "5");
  // The next deadline is 10.7: it falls inside syllable 11 (10.5 .. 11.5).
  EXPECT_DOUBLE_EQ(fragments[1]->fade_start2_, 10.5);
}

TEST(SplitFragment, DeadlineInsideSilenceCutsThere) {
  QList<test::SyllableFields> syllables = SungSyllables(6, 1.0);
  syllables.append({"", 0.5});  // 6.0 .. 6.5 holds the deadline 6.2
  syllables.append(SungSyllables(10, 1.0));
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, syllables));
  // The parts start at 0, 6.5 and 12.5. Deadlines count from the start of the current fragment:
  // 6.5 + 6.2 = 12.7.
  ASSERT_EQ(fragments.size(), 3);
  EXPECT_EQ(LyricsOf(*fragments[0]).size(), 6);
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 6.5);
  EXPECT_FALSE(fragments[1]->syllables_.front()->Empty());
  // The next deadline, 12.7, falls inside the syllable of 12.5 .. 13.5.
  EXPECT_DOUBLE_EQ(fragments[1]->fade_start2_, 12.5);
  EXPECT_DOUBLE_EQ(fragments[1]->fade_end2_, 13.5);
}

TEST(SplitFragment, CutBeforeASilenceSkipsTheSilence) {
  // The deadline 6.2 falls inside the seventh syllable, which a silence of 0.5 s follows.
  QList<test::SyllableFields> syllables = SungSyllables(7, 1.0);
  syllables.append({"", 0.5});
  syllables.append(SungSyllables(3, 1.0));
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, syllables));
  ASSERT_EQ(fragments.size(), 2);
  EXPECT_EQ(LyricsOf(*fragments[0]).size(), 7);
  EXPECT_DOUBLE_EQ(fragments[0]->start_time_, 0);
  // The cut falls at 7.0, where the silence begins, and the next fragment starts behind it at 7.5.
  // With nothing sung twice there is no cross-fade, and the fade times stay 0.
  EXPECT_DOUBLE_EQ(fragments[0]->fade_start2_, 0);
  EXPECT_EQ(LyricsOf(*fragments[1]), (QStringList{"1", "2", "3"}));
  EXPECT_DOUBLE_EQ(fragments[1]->start_time_, 7.5);
  EXPECT_DOUBLE_EQ(fragments[1]->fade_start1_, 0);
}

TEST(SplitFragment, DeadlineInSecondToLastSyllableKeepsTheLastOne) {
  // The deadline is in syllable 7 of 8. A cross-fade would keep 7 and 8 in the first fragment
  // anyway, leaving nothing new for a second one.
  const auto fragments = SplitUtil::SplitFragment(MakeScore(0, SungSyllables(8, 1.0)));
  ASSERT_EQ(fragments.size(), 1);
  EXPECT_EQ(LyricsOf(*fragments[0]).size(), 8);
  EXPECT_DOUBLE_EQ(fragments[0]->fade_start2_, 0);
}

}  // namespace
}  // namespace cantiva
