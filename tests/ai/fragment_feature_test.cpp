/*
 * Checks how a singing fragment counts frames, limits its fades, joins its text and survives being
 * written as a cache record and read back. Syllable builds the small inputs. The two round-trip
 * tests, binary and JSON, share CachedFragment as their sample and ExpectSameContent as their
 * comparison, so a change to the sample must be matched in the helper. Other tests cover
 * unreadable records and the repairs made while a record is read.
 */
#include "ai/data/fragment_feature.h"

#include <gtest/gtest.h>

#include <QRegularExpression>

#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "fragment_feature_v3.pb.h"
#include "log_capture.h"

namespace cantiva {
namespace {

// The phone count decides the note: three phones give pitch 60, any other count gives pitch 0. A
// lone phone 3 thus stands for a silent syllable in these tests.
std::shared_ptr<SyllableFeature> Syllable(int frame, QList<int32_t> phones, QByteArray lyric = {}) {
  auto syllable = std::make_shared<SyllableFeature>();
  auto note = std::make_shared<NoteFeature>(frame, phones.size() == 3 ? 60 : 0);
  note->lyric_ = lyric;
  syllable->notes_.append(note);
  syllable->phone_ids_ = phones;
  return syllable;
}

TEST(SynthUtilFrames, ConversionsRoundAsTheClockDoes) {
  // A frame lasts 0.005 s, so 0.0025 s is half a frame. Halves round away from zero on both sides,
  // to 1 and to -1.
  EXPECT_EQ(SynthUtil::GetRoundFrameIndexFromSec(0.0025), 1);
  EXPECT_EQ(SynthUtil::GetRoundFrameIndexFromSec(-0.0025), -1);
  // -0.001 s is -0.2 of a frame: floor gives -1, where plain truncation would give 0.
  EXPECT_EQ(SynthUtil::GetFloorFrameIndexFromSec(-0.001), -1);
  EXPECT_EQ(SynthUtil::GetCeilFrameIndexFromSec(0.001), 1);
  EXPECT_DOUBLE_EQ(SynthUtil::GetSecFromFrameIndex(1), 0.005);
}

TEST(FragmentFeature, FrameCountOfOneSyllableAtFrameZero) {
  FragmentFeature fragment;
  fragment.syllables_ = {Syllable(0, {3})};
  // The end at 0.3 s is frame 60 at 0.005 s a frame, and counting frames 0 to 60 inclusive gives
  // 61.
  EXPECT_EQ(fragment.GetFrameCount(), 61);
  EXPECT_DOUBLE_EQ(fragment.GetEndInSec(), 0.3);
}

TEST(FragmentFeature, FadeWindowsAreCappedAndNeverInverted) {
  struct Case {
    double start, end, expected_start, expected_end;
  };
  // An equal or reversed pair collapses to 0 and 0. A window of 0.02 s is kept, while one of 1 s
  // is cut to 0.05 s after its start. The tail in 1.050000000745058 comes from 0.05 held as a
  // float and added in double precision.
  for (const Case& c : {Case{1.0, 1.0, 0, 0}, Case{2.0, 1.0, 0, 0}, Case{1.0, 1.02, 1.0, 1.02},
                        Case{1.0, 2.0, 1.0, 1.050000000745058}}) {
    FragmentFeature fragment;
    fragment.set_fade1(c.start, c.end);
    EXPECT_DOUBLE_EQ(fragment.fade_start1_, c.expected_start) << c.start << " " << c.end;
    EXPECT_DOUBLE_EQ(fragment.fade_end1_, c.expected_end) << c.start << " " << c.end;
  }
}

TEST(FragmentFeature, SilenceAndBreathSyllables) {
  EXPECT_TRUE(Syllable(0, {3})->Empty());
  EXPECT_TRUE(Syllable(0, {3})->EmptyOrSp());
  // Phone 4 is what tells the two predicates apart: it is not empty, yet it still counts as
  // EmptyOrSp.
  EXPECT_FALSE(Syllable(0, {4})->Empty());
  EXPECT_TRUE(Syllable(0, {4})->EmptyOrSp());
}

TEST(FragmentFeature, TextJoinsTheSungLyrics) {
  FragmentFeature fragment;
  // The silent syllables and the empty lyric add nothing to the text, not even a separator.
  fragment.syllables_ = {Syllable(0, {3}), Syllable(10, {1, 2, 3}, "A"),
                         Syllable(20, {1, 2, 3}, ""), Syllable(30, {1, 2, 3}, "B"),
                         Syllable(40, {3})};
  EXPECT_EQ(fragment.Text(), "AB");
}

TEST(FragmentFeature, OffsetNeedsTwoPhones) {
  FragmentFeature fragment;
  EXPECT_EQ(fragment.Offset(), 0);
  fragment.base_reply_ = std::make_shared<Nesko::Singing::MetadataReply>();
  fragment.base_reply_->add_predictedphones()->set_starttimeinsec(0.5f);
  EXPECT_EQ(fragment.Offset(), 0);
  fragment.base_reply_->add_predictedphones()->set_starttimeinsec(0.75f);
  // The expected value is the gap 0.75 - 0.5. These numbers are exact in binary, so the float
  // fields bring in no rounding error.
  EXPECT_DOUBLE_EQ(fragment.Offset(), 0.25);
}

// The first fade is left unset on purpose of the tests below, which expect it to read back as 0
// and to be absent from the JSON.
FragmentFeature CachedFragment() {
  FragmentFeature fragment;
  fragment.syllables_ = {Syllable(-40, {3}), Syllable(0, {73, 17, 17}, "啦"), Syllable(80, {3})};
  fragment.syllables_[1]->consonant_duration_ = 6;
  fragment.set_fade2(0.2, 0.23);
  fragment.real_start_time_ = 2.5;
  fragment.real_duration_ = 30;
  fragment.curves_ = std::make_shared<CurveContainer>(4);
  fragment.curves_->Curve(0) = {220, 230, -1, 240};
  fragment.curves_->Curve(1) = {0.5, -1, 0.25, 1};
  return fragment;
}

void ExpectSameContent(const FragmentFeature& read, const FragmentFeature& written) {
  // A failed ASSERT leaves only this helper, not the calling test. It is needed here because the
  // loop indexes both lists by the size of one.
  ASSERT_EQ(read.syllables_.size(), written.syllables_.size());
  for (int i = 0; i < read.syllables_.size(); ++i) {
    EXPECT_EQ(read.syllables_[i]->phone_ids_, written.syllables_[i]->phone_ids_);
    EXPECT_EQ(read.syllables_[i]->consonant_duration_, written.syllables_[i]->consonant_duration_);
    EXPECT_EQ(read.syllables_[i]->notes_.front()->start_frame_index_,
              written.syllables_[i]->notes_.front()->start_frame_index_);
    EXPECT_EQ(read.syllables_[i]->notes_.front()->pitch_,
              written.syllables_[i]->notes_.front()->pitch_);
  }
  EXPECT_DOUBLE_EQ(read.fade_start1_, 0);
  EXPECT_DOUBLE_EQ(read.fade_end1_, 0);
  EXPECT_DOUBLE_EQ(read.fade_start2_, written.fade_start2_);
  EXPECT_DOUBLE_EQ(read.fade_end2_, written.fade_end2_);
  // 2.5 and 30 repeat the values set in CachedFragment, so this helper fits only fragments built
  // there.
  EXPECT_DOUBLE_EQ(read.real_start_time_, 2.5);
  EXPECT_DOUBLE_EQ(read.real_duration_, 30);
  // The sample never sets these two fields; after reading they must hold the times that the
  // written fragment computes from its syllables.
  EXPECT_DOUBLE_EQ(read.fragment_start_time_, written.GetStartInSec());
  EXPECT_NEAR(read.fragment_end_time_, written.GetEndInSec(), 1e-12);
  EXPECT_EQ(read.curves_->Curve(0), written.curves_->Curve(0));
  EXPECT_EQ(read.curves_->Curve(1), written.curves_->Curve(1));
}

TEST(FragmentCacheRecord, RoundTripsThroughWireForm) {
  const FragmentFeature fragment = CachedFragment();
  const std::string bytes = fragment.Serialize();
  const auto read = FragmentFeature::DeSerialize(
      reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
  // Stops the test before a null result would be dereferenced.
  ASSERT_NE(read, nullptr);
  ExpectSameContent(*read, fragment);
}

TEST(FragmentCacheRecord, RoundTripsThroughJsonWithTheSchemaNames) {
  const FragmentFeature fragment = CachedFragment();
  std::string json;
  ASSERT_TRUE(fragment.SerializeToJsonString(&json).ok());
  // The expected names mix two styles, phoneIds beside consonant_duration, because the JSON must
  // keep each name as the schema spells it.
  for (const char* key : {"\"syllables\"", "\"notes\"", "\"phoneIds\"", "\"consonant_duration\"",
                          "\"startFrameIndex\"", "\"pitch\"", "\"fade_start2\"", "\"oriF0\"",
                          "\"energyValue\"", "\"real_start_time\""}) {
    EXPECT_NE(json.find(key), std::string::npos) << key;
  }
  // The unset first fade is left out of the text. The next two checks show that fade_start2 is not
  // turned into camel case and that the output has no spaces.
  EXPECT_EQ(json.find("\"fade_start1\""), std::string::npos);
  EXPECT_EQ(json.find("fadeStart2"), std::string::npos);
  EXPECT_EQ(json.find(' '), std::string::npos);
  const auto read = FragmentFeature::ParseFromString(json);
  ASSERT_NE(read, nullptr);
  ExpectSameContent(*read, fragment);
}

TEST(FragmentCacheRecord, BadInputGivesNoFragment) {
  const unsigned char garbage[] = {0xff, 0xff, 0xff};
  // A null pointer with a length and a valid pointer with length 0 are both refused, as are bytes
  // that do not parse and JSON without its closing brace.
  EXPECT_EQ(FragmentFeature::DeSerialize(nullptr, 3), nullptr);
  EXPECT_EQ(FragmentFeature::DeSerialize(garbage, 0), nullptr);
  EXPECT_EQ(FragmentFeature::DeSerialize(garbage, 3), nullptr);
  EXPECT_EQ(FragmentFeature::ParseFromString("{\"fade_start1\": 1"), nullptr);
}

TEST(FragmentCacheRecord, FragmentWithoutCurvesWritesNoCurvesAndReadsBackAsNone) {
  FragmentFeature fragment = CachedFragment();
  fragment.curves_.reset();
  const std::string bytes = fragment.Serialize();
  // Capturing starts after Serialize, so the expected message can only come from reading. Writing
  // without curves works; it is the reader that refuses such a record.
  test::LogCapture log;
  EXPECT_EQ(FragmentFeature::DeSerialize(reinterpret_cast<const unsigned char*>(bytes.data()),
                                         static_cast<int>(bytes.size())),
            nullptr);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "FillFeature error"));
}

TEST(FragmentFeature, DumpListsTheSyllableStarts) {
  test::LogCapture log;
  CachedFragment().Dump();
  std::vector<std::string> lines;
  for (const auto& record : log.records()) lines.push_back(record.text);
  // The whole list of records is compared, so one extra log line, even from building the sample,
  // fails the test.
  EXPECT_EQ(lines, (std::vector<std::string>{"Start list fragment feature", "Syllable start: -40",
                                             "Syllable start: 0", "Syllable start: 80",
                                             "Finish list fragment feature"}));
}

TEST(FragmentCacheRecord, LongFadeIsCutAndShortPowerIsPadded) {
  aiv3::ProtoFragmentFeature record;
  record.set_fade_start1(1.0);
  record.set_fade_end1(2.0);
  record.add_orif0(220);
  record.add_orif0(230);
  record.add_energyvalue(0.5);
  // The record has two pitch points and one energy point, so the missing second energy value is
  // filled with -1. Its fade from 1.0 to 2.0 is cut to about 1.05, the same limit that set_fade1
  // applies.
  const auto read = FragmentFeature::FillFeature(&record);
  ASSERT_NE(read, nullptr);
  EXPECT_DOUBLE_EQ(read->fade_end1_, 1.050000000745058);
  EXPECT_EQ(read->curves_->Curve(1), (QList<float>{0.5f, -1.0f}));
}

}  // namespace
}  // namespace cantiva
