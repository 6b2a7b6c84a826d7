/*
 * Checks the score data types on their own: notes and syllables, the end times, lyrics and curve
 * window of a fragment, and the log line of a score. Most scores come from MakeScore, whose
 * syllables are placed straight into a fragment, so each expected time or text follows from the
 * listed lengths and lyrics.
 */
#include <gtest/gtest.h>

#include "ai/data/quantified_fragment.h"
#include "log_capture.h"
#include "score_fixture.h"

namespace cantiva {
namespace {

using test::MakeScore;

// The constructor lowers 120 to 95 but lets -3 through, so there is an upper limit and no lower
// one. The setter stores 120 as given.
TEST(QuantifiedNote, KeyIsClampedOnlyByTheConstructor) {
  EXPECT_EQ(QuantifiedNote(120, 1, "a", "a").key_index(), 95);
  EXPECT_EQ(QuantifiedNote(95, 1, "a", "a").key_index(), 95);
  EXPECT_EQ(QuantifiedNote(-3, 1, "a", "a").key_index(), -3);
  QuantifiedNote note(60, 1, "a", "a");
  note.set_key_index(120);
  EXPECT_EQ(note.key_index(), 120);
}

TEST(QuantifiedSyllable, BendNotesContinueTheSyllable) {
  QuantifiedSyllable syllable;
  // The length is the sum over all notes: 0.5 + 0.25 + 0.25 = 1.0. A lyric of "-" or one starting
  // with it, such as "-a", marks a bend note.
  syllable.notes_ = {std::make_shared<QuantifiedNote>(60, 0.5, "啊", "a"),
                     std::make_shared<QuantifiedNote>(62, 0.25, "-", ""),
                     std::make_shared<QuantifiedNote>(64, 0.25, "-a", "")};
  EXPECT_DOUBLE_EQ(syllable.Duration(), 1.0);
  EXPECT_FALSE(syllable.Empty());
  EXPECT_TRUE(syllable.notes_[1]->IsBendNote());
  EXPECT_TRUE(syllable.notes_[2]->IsBendNote());
  QuantifiedNote silence(0, 1, "", "");
  EXPECT_TRUE(silence.Empty());
  EXPECT_FALSE(silence.IsBendNote());
}

TEST(QuantifiedFragment, TrailingSilenceDoesNotCountToTheEnd) {
  QuantifiedFragment fragment;
  fragment.start_time_ = 1.0;
  fragment.syllables_ = MakeScore(0, {{"a", 1.0}, {"", 0.4}})->syllables_;
  // The sung second runs from 1.0 to 2.0 and the 0.4 s of silence after it is not counted. The
  // curve goes 0.3 s past that end, to 2.3, not past the end of the silence at 2.4.
  EXPECT_DOUBLE_EQ(fragment.end_time(), 2.0);
  EXPECT_DOUBLE_EQ(fragment.CurveEndTime(), 2.3);
  EXPECT_DOUBLE_EQ(QuantifiedFragment().end_time(), 0.0);
}

TEST(QuantifiedFragment, LyricsLeaveOutTheCrossFadeTail) {
  QuantifiedFragment fragment;
  fragment.syllables_ =
      MakeScore(0, {{"a", 1}, {"b", 1}, {"c", 1}, {"d", 1}, {"e", 1}})->syllables_;
  // With true the last two of five syllables are dropped; a fragment of just two keeps both.
  EXPECT_EQ(fragment.Lyrics(true), "abc");
  EXPECT_EQ(fragment.Lyrics(false), "abcde");
  fragment.syllables_ = MakeScore(0, {{"a", 1}, {"b", 1}})->syllables_;
  EXPECT_EQ(fragment.Lyrics(true), "ab");
  fragment.syllables_.front()->notes_.front()->set_lyric("");
  // The first note still has the pinyin "la" from MakeScore, which stands in for its cleared
  // lyric.
  EXPECT_EQ(fragment.Lyrics(false), "lab");
}

TEST(QuantifiedFragment, CopyFillsTheWindowAndLeavesTheRestUnset) {
  QuantifiedScore score;
  score.user_curves_ = std::make_shared<CurveContainer>(40);
  for (int i = 0; i < 40; ++i) score.user_curves_->Curve(0)[i] = static_cast<float>(i);
  QuantifiedFragment fragment;
  // The window starts at source frame 10, so 40 - 10 = 30 values are copied: index 29 holds 39,
  // and indexes 30 to 49 stay at -1, the mark for unset.
  fragment.Copy(score, 10, 50);
  ASSERT_EQ(fragment.curves_->Size(), 50);
  EXPECT_FLOAT_EQ(fragment.curves_->Curve(0)[0], 10);
  EXPECT_FLOAT_EQ(fragment.curves_->Curve(0)[29], 39);
  EXPECT_FLOAT_EQ(fragment.curves_->Curve(0)[30], -1);
  EXPECT_FLOAT_EQ(fragment.curves_->Curve(2)[49], -1);
  // Ownership passes to the caller, so the fragment has no curves afterwards.
  EXPECT_EQ(fragment.MoveCurves()->Size(), 50);
  EXPECT_EQ(fragment.curves_, nullptr);
}

TEST(QuantifiedScore, DumpListsTheSyllablesOnOneLine) {
  test::LogCapture log;
  MakeScore(1.0, {{"a", 0.5}, {"", 0.25}})->Dump();
  MakeScore(1.0, {})->Dump();
  const auto records = log.records();
  // The empty score logs nothing, hence one record for two dumps. Each entry is start, end and
  // lyric, with the silence shown by an empty lyric.
  ASSERT_EQ(records.size(), 1);
  EXPECT_EQ(records[0].text,
            "Dump, Quantified score [1.000000, 1.500000, a], [1.500000, 1.750000, ]");
}

}  // namespace
}  // namespace cantiva
