#include "ai/engine/score_util.h"

#include <gtest/gtest.h>

#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {
namespace {

// One tempo of 120 BPM: 960 ticks per second.
constexpr int kTicksPerSecond = 960;

int Ticks(double seconds) { return static_cast<int>(seconds * kTicksPerSecond + 0.5); }

class ScoreUtilTest : public ::testing::Test {
 protected:
  void SetUp() override {
    work_->AddTempo(0, 120);
    work_->AddTone(0, "C大调");
    auto track = std::make_shared<SingTrack>();
    track->AddPattern(pattern_);
    work_->AddTrack(track);
    work_->set_duration(Ticks(60));
  }

  // A note from `start` lasting `seconds`, validated like the editor does.
  std::shared_ptr<Note> AddNote(double start, double seconds, const QString& lyric = "啦",
                                int pitch = 60) {
    auto note = std::make_shared<Note>(Ticks(start), Ticks(start + seconds) - Ticks(start), pitch);
    note->set_lyric(lyric);
    note->set_pronouncing(lyric == "-" ? "-" : "la");
    pattern_->AddNote(note);
    work_->MarkNotes(pattern_);
    return note;
  }

  std::shared_ptr<QuantifiedScore> Parse() { return ScoreUtil::ParseScore(work_, pattern_); }

  std::shared_ptr<Work> work_ = std::make_shared<Work>();
  std::shared_ptr<SingPattern> pattern_ = std::make_shared<SingPattern>(0, Ticks(40));
};

TEST_F(ScoreUtilTest, NoNoteInTheWindowGivesTheEmptyScore) {
  pattern_->set_play_pos(Ticks(20));
  pattern_->set_play_dur(Ticks(10));
  AddNote(1, 1);
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->syllables_.isEmpty());
  EXPECT_EQ(score->user_curves_, nullptr);
  EXPECT_EQ(score->pattern_real_dur_, Ticks(40));
}

TEST_F(ScoreUtilTest, SmallGapIsStretchedAndLargeGapBecomesSilence) {
  struct Case {
    double gap, start_distance;
    bool silence;
  };
  for (const Case& c : {Case{0.1, 0.5, false}, Case{0.15, 0.25, false}, Case{0.2, 0.5, true}}) {
    SCOPED_TRACE(testing::Message() << c.gap << " " << c.start_distance);
    pattern_ = std::make_shared<SingPattern>(0, Ticks(40));
    SetUp();
    AddNote(1.0, c.start_distance - c.gap);
    AddNote(1.0 + c.start_distance, 1.0);
    const auto score = Parse();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->syllables_.size(), c.silence ? 3 : 2);
    EXPECT_NEAR(score->syllables_[0]->Duration(),
                c.silence ? c.start_distance - c.gap : c.start_distance, 1e-3);
    if (c.silence) {
      EXPECT_TRUE(score->syllables_[1]->Empty());
      EXPECT_NEAR(score->syllables_[1]->Duration(), c.gap, 1e-3);
    }
    EXPECT_NEAR(score->start_time_, 1.0, 1e-3);
  }
}

TEST_F(ScoreUtilTest, SyllableLongerThanSixPointOneIsCut) {
  AddNote(1.0, 3.5);
  AddNote(4.5, 3.5, "-");
  AddNote(8.0, 1.0);
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  ASSERT_EQ(score->syllables_.size(), 3);
  EXPECT_NEAR(score->syllables_[0]->Duration(), 6.1, 1e-9);
  EXPECT_TRUE(score->syllables_[1]->Empty());
  EXPECT_NEAR(score->syllables_[1]->Duration(), 0.9, 1e-3);
  EXPECT_FALSE(score->syllables_[2]->Empty());
}

TEST_F(ScoreUtilTest, ConsonantIsLimitedByTheElementBefore) {
  AddNote(1.0, 0.3);
  auto second = AddNote(1.3, 1.0);
  second->set_user_consonant_len(Ticks(1.0));
  auto head = pattern_->GetNote(0);
  head->set_user_consonant_len(Ticks(1.0));
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  ASSERT_EQ(score->syllables_.size(), 2);
  EXPECT_NEAR(score->syllables_[0]->consonant_time(), 0.755, 1e-9);
  EXPECT_NEAR(score->syllables_[1]->consonant_time(), 0.255, 1e-3);
}

TEST_F(ScoreUtilTest, RapHeadNotesGetConsecutiveTimes) {
  pattern_->set_rap_type(3);
  AddNote(1.0, 0.5);
  AddNote(1.5, 0.5);
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->is_rap_);
  EXPECT_TRUE(score->is_using_note_pitch_);
  const auto& first = score->syllables_[0]->notes_.front();
  const auto& second = score->syllables_[1]->notes_.front();
  EXPECT_FLOAT_EQ(first->start_time_in_sec_, static_cast<float>(score->start_time_));
  EXPECT_FLOAT_EQ(first->end_time_in_sec_, second->start_time_in_sec_);
}

TEST_F(ScoreUtilTest, RapOnNoKeyUsesTheNotePitches) {
  work_->ModifyTone(0, "-");
  pattern_->set_rap_type(1);
  auto note = AddNote(1.0, 0.5, "啦", 64);
  note->set_rap_pitch(50);
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  EXPECT_FALSE(score->is_using_note_pitch_);
  EXPECT_EQ(score->syllables_[0]->notes_.front()->key_index(), 64);
}

TEST_F(ScoreUtilTest, CurvesCoverTheScoreWithLeadInAndTail) {
  AddNote(1.0, 1.0);
  pattern_->GetCurve(CurveType::kPitch)[Ticks(1.5)] = 57.5f;
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  ASSERT_NE(score->user_curves_, nullptr);
  // 0.2 s .. 2.3 s every 5 ms.
  EXPECT_NEAR(score->user_curves_->Size(), 421, 1);
  EXPECT_NEAR(score->user_curves_->Curve(0)[260], 220.0f, 0.01f);
}

TEST(ScoreUtil, PatternThatIsNotSingingGivesNothing) {
  EXPECT_EQ(ScoreUtil::ParseScore(std::make_shared<Work>(), nullptr), nullptr);
}

}  // namespace
}  // namespace cantiva
