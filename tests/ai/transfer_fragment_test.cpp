/*
 * Checks how a score is cut into fragments and how a fragment becomes syllable features with
 * phones, notes and frame numbers. The scores start at a known second and hold pairs of lyric and
 * length, so the expected times can be worked out by hand, at 200 frames per second. Most tests go
 * through one helper that sizes the score's curves, splits the score and transfers the result, in
 * that order. The pinyin data is loaded once, before the first test, and shared by the whole
 * suite.
 */
#include <gflags/gflags.h>
#include <gtest/gtest.h>

#include "ai/engine/split_util.h"
#include "log_capture.h"
#include "score_fixture.h"
#include "util/pinyin/pinyin.h"

DECLARE_double(min_insert_breath_in_sec);

namespace cantiva {
namespace {

using test::MakeScore;

class TransferFragment : public ::testing::Test {
 protected:
  // Loading runs in the background, and the wait keeps the first test from turning lyrics into
  // phones before the data is there.
  static void SetUpTestSuite() { Pinyin::StartLoading().waitForFinished(); }
};

QList<std::shared_ptr<FragmentFeature>> Transfer(const std::shared_ptr<QuantifiedScore>& score) {
  // One curve value per 1/200 s, plus one so that the end point has a value too: a span of 1 s
  // gets 201.
  score->user_curves_ = std::make_shared<CurveContainer>(
      static_cast<int>((score->CurveEndTime() - score->CurveStartTime()) * 200) + 1);
  return SplitUtil::TransferFragment(score, SplitUtil::SplitFragment(score));
}

QList<int> StartFrames(const FragmentFeature& feature) {
  QList<int> frames;
  // Takes the first note of a syllable, so a bend note behind it adds no entry. front() needs at
  // least one note in each syllable, silences included.
  for (const auto& syllable : feature.syllables_) {
    frames << syllable->notes_.front()->start_frame_index_;
  }
  return frames;
}

TEST_F(TransferFragment, FirstFragmentIsFramedBySilences) {
  const auto features = Transfer(MakeScore(1.0, {{"a", 0.5}, {"b", 0.5}}));
  ASSERT_EQ(features.size(), 1);
  const auto& feature = *features[0];
  // The opening silence reaches 0.8 s back from the first syllable at 1.0 s, to 0.2 s or frame 40.
  // The syllables at 1.0 s and 1.5 s give 200 and 300, and the closing silence begins at 2.0 s,
  // frame 400.
  EXPECT_EQ(StartFrames(feature), (QList<int>{40, 200, 300, 400}));
  EXPECT_TRUE(feature.syllables_.front()->Empty());
  EXPECT_TRUE(feature.syllables_.back()->Empty());
  EXPECT_EQ(feature.syllables_[1]->phone_ids_.size(), 3);
  EXPECT_FLOAT_EQ(feature.head_sil_len_in_sec_, 0.8f);
  EXPECT_EQ(feature.get_fragment_lyrics(), "ab");
  // The curve window runs from 0.2 s to 0.3 s after the last syllable's end.
  EXPECT_NEAR(feature.curves_->Size(), 421, 1);
}

TEST_F(TransferFragment, HeadPadFollowsTheGapToThePreviousFragment) {
  const auto score = MakeScore(0, {{"a", 1.0}, {"", 1.5}, {"b", 1.0}});
  score->user_curves_ = std::make_shared<CurveContainer>(2000);
  auto fragments = SplitUtil::SplitFragment(score);
  ASSERT_EQ(fragments.size(), 2);
  // As scored the gap is 1.5 s. Moving the start by hand makes it 0.5 s, less than the full pad of
  // 0.8 s, so the pad shrinks to the gap.
  fragments[1]->start_time_ = fragments[0]->end_time() + 0.5;
  SplitUtil::TransferFragment(score, fragments);
  EXPECT_DOUBLE_EQ(fragments[0]->head_pad_, 0.8);
  EXPECT_DOUBLE_EQ(fragments[1]->head_pad_, 0.5);
  // An overlap of 0.3 s leaves no gap to measure: the pad goes back to the full 0.8 s instead of
  // turning negative.
  fragments[1]->start_time_ = fragments[0]->end_time() - 0.3;
  SplitUtil::TransferFragment(score, fragments);
  EXPECT_DOUBLE_EQ(fragments[1]->head_pad_, 0.8);
}

TEST_F(TransferFragment, BreathBeforeTheFirstSyllable) {
  struct Case {
    double breath;
    QList<int> phones;  // first phone of each syllable feature
  };
  // The room before the syllable is 0.8 s. A breath of 0.5 s leaves 0.3 s for the silence in front
  // of it, one of 0.75 s leaves 0.05 s and the silence is dropped, and 0.25 s is too short to add
  // a breath.
  for (const Case& c : {Case{0.5, {3, 4, 73, 3}}, Case{0.75, {4, 73, 3}}, Case{0.25, {3, 73, 3}}}) {
    SCOPED_TRACE(c.breath);
    const auto score = MakeScore(1.0, {{"la", 1.0}});
    score->syllables_[0]->notes_[0]->set_breath_time(c.breath);
    const auto features = Transfer(score);
    QList<int> phones;
    for (const auto& syllable : features[0]->syllables_) phones << syllable->phone_ids_.front();
    EXPECT_EQ(phones, c.phones);
    if (c.breath == 0.5) {
      EXPECT_EQ(features[0]->syllables_[1]->notes_[0]->start_frame_index_, 100);
    }
  }
}

TEST_F(TransferFragment, BreathThresholdIsTheFlagCappedAtPointThree) {
  struct Case {
    double flag, breath;
    bool breath_added;
  };
  // The limit is the smaller of the flag and 0.3, and a breath must exceed it: with a flag of 0.5
  // the limit is 0.3, so 0.35 passes and exactly 0.3 does not.
  for (const Case& c : {Case{0.2, 0.25, true}, Case{0.5, 0.35, true}, Case{0.5, 0.3, false}}) {
    SCOPED_TRACE(testing::Message() << c.flag << " " << c.breath);
    // Puts the flag back at the end of each pass, so it has to be constructed before the
    // assignment.
    gflags::FlagSaver saver;
    FLAGS_min_insert_breath_in_sec = c.flag;
    const auto score = MakeScore(1.0, {{"la", 1.0}});
    score->syllables_[0]->notes_[0]->set_breath_time(c.breath);
    const auto features = Transfer(score);
    // Index 1 comes right after the opening silence: the breath if one was added, otherwise "la"
    // itself.
    EXPECT_EQ(features[0]->syllables_[1]->phone_ids_.front() == SyllableFeature::kBreathPhone,
              c.breath_added);
  }
}

TEST_F(TransferFragment, BreathAfterASilenceInsideTheFragment) {
  struct Case {
    double silence;
    int syllable_count;
    int breath_phone_index;
    float breath_start;
  };
  // After 0.35 s of silence the silence itself becomes the breath, all of it; after 0.9 s
  // a breath syllable of its own (0.4 s) follows the silence.
  for (const Case& c : {Case{0.35, 5, 2, 2.0f}, Case{0.9, 6, 3, 2.5f}}) {
    SCOPED_TRACE(c.silence);
    const auto score = MakeScore(1.0, {{"la", 1.0}, {"", c.silence}, {"la", 1.0}});
    // Index 2 is the second "la", because the silence between them counts as a syllable of the
    // score.
    score->syllables_[2]->notes_[0]->set_breath_time(0.4);
    const auto features = Transfer(score);
    ASSERT_EQ(features.size(), 1);
    const auto& syllables = features[0]->syllables_;
    ASSERT_EQ(syllables.size(), c.syllable_count);
    const auto& breath = *syllables[c.breath_phone_index];
    EXPECT_EQ(breath.phone_ids_, QList<int32_t>{SyllableFeature::kBreathPhone});
    EXPECT_FLOAT_EQ(breath.notes_[0]->start_time_in_sec_, c.breath_start);
    EXPECT_FLOAT_EQ(breath.notes_[0]->end_time_in_sec_, static_cast<float>(2.0 + c.silence));
  }
}

TEST_F(TransferFragment, BreathAtTheStartOfALaterFragment) {
  struct Case {
    double breath;
    QList<int> phones;  // first phone of each syllable feature of the second fragment
    float breath_start;
    bool logged;
  };
  // The second fragment starts 1.5 s after the first ends: the room for a breath is 0.8 s.
  for (const Case& c :
       {Case{0.4, {3, 4, 73, 3}, 3.1f, true}, Case{0.75, {4, 73, 3}, 2.7f, false}}) {
    // That room runs from 2.7 s to 3.5 s. A breath of 0.4 s starts at 3.1 s behind a silence; one
    // of 0.75 s would start at 2.75 s but is stretched over the small rest, to 2.7 s.
    SCOPED_TRACE(c.breath);
    const auto score = MakeScore(1.0, {{"la", 1.0}, {"", 1.5}, {"la", 1.0}});
    score->syllables_[2]->notes_[0]->set_breath_time(c.breath);
    test::LogCapture log;
    const auto features = Transfer(score);
    ASSERT_EQ(features.size(), 2);
    QList<int> phones;
    for (const auto& syllable : features[1]->syllables_) phones << syllable->phone_ids_.front();
    EXPECT_EQ(phones, c.phones);
    const auto& breath = *features[1]->syllables_[c.phones.front() == 4 ? 0 : 1];
    EXPECT_FLOAT_EQ(breath.notes_[0]->start_time_in_sec_, c.breath_start);
    EXPECT_FLOAT_EQ(breath.notes_[0]->end_time_in_sec_, 3.5f);
    EXPECT_EQ(log.Contains(google::GLOG_INFO, "Breath start time 2 3.1"), c.logged);
  }
}

TEST_F(TransferFragment, BendNoteAddsANoteButNoPhones) {
  auto score = MakeScore(1.0, {{"la", 1.0}});
  score->syllables_[0]->notes_.append(std::make_shared<QuantifiedNote>(62, 0.5, "-", "-"));
  const auto features = Transfer(score);
  const auto& sung = *features[0]->syllables_[1];
  EXPECT_EQ(sung.notes_.size(), 2);
  EXPECT_EQ(sung.phone_ids_.size(), 3);
  // The added note is placed where "la" ends, at 2.0 s, which is frame 400.
  EXPECT_EQ(sung.notes_[1]->start_frame_index_, 400);
  EXPECT_EQ(sung.notes_[1]->pitch_, 62);
}

TEST_F(TransferFragment, TextWithoutReadingIsSungAsLa) {
  auto score = MakeScore(1.0, {{"la", 1.0}});
  // U+E000 is a private use code point, so it has no pinyin reading; the pronouncing is cleared
  // too, so that it offers none either.
  score->syllables_[0]->notes_[0]->set_lyric(QString(QChar(0xE000)));
  score->syllables_[0]->notes_[0]->set_pronouncing(QString());
  const auto features = Transfer(score);
  const PhoneIds la = Pinyin::Pinyin2ID(QStringLiteral("la"));
  EXPECT_EQ(features[0]->syllables_[1]->phone_ids_, (QList<int32_t>{la[0], la[1], la[2]}));
  // Pins the number that the breath tests write out as the first phone of "la".
  EXPECT_EQ(la[0], 73);
}

TEST_F(TransferFragment, RapStartsNeverPrecedeThePreviousEnd) {
  auto score = MakeScore(1.0, {{"la", 0.5}, {"la", 0.5}});
  score->is_rap_ = true;
  // Stretches the first note 0.2 s past the start of the second, which must then be moved from 1.5
  // s to 1.7 s.
  score->syllables_[0]->notes_[0]->end_time_in_sec_ = 1.7f;
  score->syllables_[1]->notes_[0]->start_time_in_sec_ = 1.5f;
  test::LogCapture log;
  const auto features = Transfer(score);
  EXPECT_FLOAT_EQ(features[0]->syllables_[2]->notes_[0]->start_time_in_sec_, 1.7f);
  // One line for each pair whose first member is not a silence: (a, b) and (b, silence).
  int lines = 0;
  for (const auto& record : log.records()) {
    if (record.text.rfind("before end time ", 0) == 0) ++lines;
  }
  EXPECT_EQ(lines, 2);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "before end time 1.7, current_start_time 1.5"));
}

TEST_F(TransferFragment, SilenceSyllableHasTheSilencePhoneOnly) {
  const auto features = Transfer(MakeScore(1.0, {{"la", 1.0}, {"", 0.5}, {"la", 1.0}}));
  const auto& silence = *features[0]->syllables_[2];
  EXPECT_EQ(silence.phone_ids_, QList<int32_t>{SyllableFeature::kSilencePhone});
  EXPECT_EQ(silence.consonant_duration_, 0);
  EXPECT_EQ(silence.notes_[0]->start_frame_index_, 400);
}

TEST_F(TransferFragment, NoFragmentsGiveNoFeatures) {
  EXPECT_TRUE(SplitUtil::TransferFragment(MakeScore(0, {}), {}).isEmpty());
}

}  // namespace
}  // namespace cantiva
