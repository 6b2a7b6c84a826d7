#include "ai/engine/score_util.h"

#include <gtest/gtest.h>

#include "log_capture.h"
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

  // A note of `dur` ticks at `pos`, taken as valid whatever the editor's checks say, so the
  // score's own rules are seen alone.
  std::shared_ptr<Note> AddValidNote(int pos, int dur, const QString& lyric = "啦") {
    auto note = std::make_shared<Note>(pos, dur, 60);
    note->set_lyric(lyric);
    note->set_pronouncing(lyric.isEmpty() ? QString() : lyric == "-" ? "-" : "la");
    note->set_invalid_type(Note::kValid);
    pattern_->AddNote(note);
    return note;
  }

  std::shared_ptr<QuantifiedScore> Parse() { return ScoreUtil::ParseScore(work_, pattern_); }

  void Reset() {
    work_ = std::make_shared<Work>();
    pattern_ = std::make_shared<SingPattern>(0, Ticks(40));
    SetUp();
  }

  std::shared_ptr<Work> work_ = std::make_shared<Work>();
  std::shared_ptr<SingPattern> pattern_ = std::make_shared<SingPattern>(0, Ticks(40));
};

TEST_F(ScoreUtilTest, NoNoteInTheWindowGivesTheEmptyScore) {
  pattern_->set_play_pos(Ticks(20));
  pattern_->set_play_dur(Ticks(10));
  AddNote(1, 1);
  test::LogCapture log;
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  EXPECT_TRUE(score->syllables_.isEmpty());
  EXPECT_EQ(score->user_curves_, nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Quantified score is empty"));
  EXPECT_EQ(score->pattern_real_dur_, Ticks(40));
}

TEST_F(ScoreUtilTest, SmallGapIsStretchedAndLargeGapBecomesSilence) {
  struct Case {
    double gap, start_distance;
    bool silence;
  };
  for (const Case& c : {Case{0.1, 0.5, false}, Case{0.15, 0.25, false}, Case{0.2, 0.25, false},
                        Case{0.2, 0.5, true}}) {
    SCOPED_TRACE(testing::Message() << c.gap << " " << c.start_distance);
    Reset();
    // The first note may be shorter than the editor accepts; the score's own rule is tested.
    AddValidNote(Ticks(1.0), Ticks(c.start_distance - c.gap));
    AddValidNote(Ticks(1.0 + c.start_distance), Ticks(1.0), "星");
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
  struct Case {
    QList<int> bends;    // tick lengths of the bend notes after a head of 3.5 s
    int next_pos;        // start tick of the next sung note
    int cut_notes;       // notes left in the cut syllable
    QList<double> then;  // durations of the syllables after the cut one
  };
  const int head = Ticks(3.5);
  for (const Case& c : {
           // 7.0 s with a note beyond the cut: 0.9 s of silence before the next syllable.
           Case{{Ticks(3.0), Ticks(0.5)}, Ticks(8.0), 2, {0.9, 1.0}},
           // The next element is a silence of 0.5 s: it absorbs the 0.9 s.
           Case{{Ticks(3.5)}, Ticks(8.5), 2, {1.4, 1.0}},
           // A remainder of 30 ticks (under 0.045 s) goes to the next sung note.
           Case{{Ticks(2.6) + 30}, Ticks(1.0) + head + Ticks(2.6) + 30, 2, {1.0 + 30.0 / 960}},
       }) {
    SCOPED_TRACE(c.next_pos);
    Reset();
    int pos = Ticks(1.0);
    AddValidNote(pos, head);
    pos += head;
    for (int bend : c.bends) {
      AddValidNote(pos, bend, "-");
      pos += bend;
    }
    AddValidNote(c.next_pos, Ticks(1.0), "星");
    const auto score = Parse();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->syllables_.size(), 1 + c.then.size());
    EXPECT_EQ(score->syllables_[0]->notes_.size(), c.cut_notes);
    EXPECT_NEAR(score->syllables_[0]->Duration(), 6.1, 1e-9);
    for (int i = 0; i < c.then.size(); ++i) {
      EXPECT_NEAR(score->syllables_[i + 1]->Duration(), c.then[i], 1e-9) << i;
      EXPECT_EQ(score->syllables_[i + 1]->Empty(), i + 1 < c.then.size()) << i;
    }
  }
}

TEST_F(ScoreUtilTest, ConsonantIsLimitedByTheElementBefore) {
  struct Case {
    double before;  // length of the element before the second note
    double expected;
  };
  for (const Case& c : {Case{0.3, 0.255}, Case{2.0, 0.755}}) {
    SCOPED_TRACE(c.before);
    Reset();
    AddNote(1.0, c.before);
    auto second = AddNote(1.0 + c.before, 1.0);
    second->set_user_consonant_len(Ticks(1.0));
    pattern_->GetNote(0)->set_user_consonant_len(Ticks(1.0));
    const auto score = Parse();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->syllables_.size(), 2);
    // The head note is limited by 0.755 s only.
    EXPECT_NEAR(score->syllables_[0]->consonant_time(), 0.755, 1e-9);
    EXPECT_NEAR(score->syllables_[1]->consonant_time(), c.expected, 1e-9);
  }
}

TEST_F(ScoreUtilTest, ShortHeadWithAShortBendIsSkipped) {
  // 0.03 s and a bend note ending 0.04 s after its start: the next note opens the score.
  AddValidNote(Ticks(1.0), 29);
  AddValidNote(Ticks(1.0) + 29, 9, "-");
  AddValidNote(Ticks(1.5), Ticks(1.0), "星");
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  EXPECT_DOUBLE_EQ(score->start_time_, 1.5);
  ASSERT_EQ(score->syllables_.size(), 1);
  EXPECT_EQ(score->syllables_[0]->notes_.front()->lyric(), "星");
}

TEST_F(ScoreUtilTest, WindowEndIsPartOfThePass) {
  struct Case {
    int offset;  // ticks of the second note after the window end
    int syllables;
  };
  // A note starting at the window end is sung; one tick later it ends the pass, and the
  // silence before it is dropped with it.
  for (const Case& c : {Case{0, 3}, Case{1, 1}}) {
    SCOPED_TRACE(c.offset);
    Reset();
    pattern_->set_play_dur(Ticks(3.0));
    AddValidNote(Ticks(1.0), Ticks(1.0));
    AddValidNote(Ticks(3.0) + c.offset, Ticks(1.0), "星");
    const auto score = Parse();
    ASSERT_NE(score, nullptr);
    ASSERT_EQ(score->syllables_.size(), c.syllables);
    EXPECT_NEAR(score->syllables_[0]->Duration(), 1.0, 1e-9);
    EXPECT_FALSE(score->syllables_.back()->Empty());
  }
}

TEST_F(ScoreUtilTest, NoteFollowedOnlyByEmptyOrOverlappingNotesKeepsItsLength) {
  AddValidNote(Ticks(1.0), Ticks(1.0));
  AddValidNote(Ticks(1.5), Ticks(1.0), "星");
  AddValidNote(Ticks(3.0), Ticks(1.0), "");
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  ASSERT_EQ(score->syllables_.size(), 1);
  EXPECT_NEAR(score->syllables_[0]->Duration(), 1.0, 1e-9);
}

TEST_F(ScoreUtilTest, NotesPassedOverOnTheWayToThePartnerAreDropped) {
  AddValidNote(Ticks(1.0), Ticks(1.0));
  AddValidNote(Ticks(2.0), Ticks(1.0), "星");
  AddValidNote(Ticks(2.5), Ticks(1.0), "月");  // starts before 星 ends
  AddValidNote(Ticks(4.0), 40, "云");          // shorter than 0.045 s
  AddValidNote(Ticks(5.0), Ticks(1.0), "天");
  const auto score = Parse();
  ASSERT_NE(score, nullptr);
  QStringList lyrics;
  for (const auto& syllable : score->syllables_) lyrics << syllable->notes_.front()->lyric();
  EXPECT_EQ(lyrics, (QStringList{"啦", "星", "", "天"}));
  EXPECT_NEAR(score->syllables_[2]->Duration(), 2.0, 1e-9);
}

TEST_F(ScoreUtilTest, PassWithoutSyllableGivesNone) {
  AddValidNote(Ticks(1.0), 40);
  test::LogCapture log;
  EXPECT_EQ(Parse(), nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Quantified score is empty"));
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

TEST_F(ScoreUtilTest, RapTypeAndKeyChooseThePitchAndTheFlag) {
  struct Case {
    int rap_type;
    QString key;
    bool is_rap, using_note_pitch;
    int key_index;
  };
  for (const Case& c : {Case{1, "C大调", true, true, 50}, Case{1, "-", true, false, 64},
                        Case{3, "C大调", true, true, 64}, Case{-1, "C大调", false, false, 64}}) {
    SCOPED_TRACE(testing::Message() << c.rap_type << " " << c.key.toStdString());
    Reset();
    work_->ModifyTone(0, c.key);
    pattern_->set_rap_type(c.rap_type);
    auto note = AddNote(1.0, 0.5, "啦", 64);
    note->set_rap_pitch(50);
    const auto score = Parse();
    ASSERT_NE(score, nullptr);
    EXPECT_EQ(score->is_rap_, c.is_rap);
    EXPECT_EQ(score->is_using_note_pitch_, c.using_note_pitch);
    EXPECT_EQ(score->syllables_[0]->notes_.front()->key_index(), c.key_index);
  }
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
