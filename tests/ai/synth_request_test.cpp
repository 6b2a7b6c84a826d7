/*
 * Checks how SynthUtil builds the service requests from a fragment and the replies of earlier
 * stages. The base request needs the score alone, the addition request adds phones and pitch from
 * the base reply, and the wave request also takes breath and energy from the addition reply. The
 * merge steps are tested first, each on a small made-up fragment, and then the whole requests.
 * Times in replies are seconds and become frames at 200 per second; value lists are three longer
 * than the frame count.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_reply_check.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"
#include "log_capture.h"
#include "util/line_util.h"

namespace cantiva {
namespace {

using namespace Nesko::Singing;

// Makes one note per start frame, all at the same pitch. In these tests a sung syllable has three
// phones and a silence or breath has one.
std::shared_ptr<SyllableFeature> Syllable(QList<int> frames, QList<int32_t> phones,
                                          int pitch = 60) {
  auto syllable = std::make_shared<SyllableFeature>();
  for (int frame : frames) syllable->notes_.append(std::make_shared<NoteFeature>(frame, pitch));
  syllable->phone_ids_ = phones;
  return syllable;
}

// A silence, two sung syllables and a closing silence; the reply times the phones.
std::shared_ptr<FragmentFeature> ConsonantFragment(int second_consonant, bool breath_before) {
  auto fragment = std::make_shared<FragmentFeature>();
  fragment->syllables_ = {Syllable({0}, {3}, 0), Syllable({20}, {10, 11, 12}),
                          Syllable({100}, {13, 14, 15}), Syllable({200}, {3}, 0)};
  if (breath_before) fragment->syllables_.insert(2, Syllable({90}, {4}, 0));
  // The breath was inserted at index 2 and pushed the second sung syllable to 3, so this index has
  // to be chosen after the insertion.
  fragment->syllables_[breath_before ? 3 : 2]->consonant_duration_ = second_consonant;
  fragment->base_reply_ = std::make_shared<MetadataReply>();
  QList<std::pair<const char*, float>> phones = {
      {"3", 0.0f}, {"10", 0.1f}, {"11", 0.2f}, {"12", 0.3f}};
  if (breath_before) phones.append({"4", 0.45f});
  // The reply must list the phones in the order of the syllables' phone ids, one for one: 1 + 3 +
  // 3 + 1 = 8, or 9 with the breath.
  phones.append({{"13", 0.5f}, {"14", 0.6f}, {"15", 0.8f}, {"3", 1.0f}});
  for (const auto& [name, start] : phones) {
    PredictedPhone* phone = fragment->base_reply_->add_predictedphones();
    phone->set_phonename(name);
    phone->set_starttimeinsec(start);
  }
  return fragment;
}

// Comparing the whole list also catches a phone that is missing, extra or out of order.
QList<int> Frames(const ParameterForMetadata& param) {
  QList<int> frames;
  for (const auto& phone : param.phones()) frames << phone.startframeindex();
  return frames;
}

TEST(ConsonantMerge, ConsonantMovesTheConsonantAndThePreviousTail) {
  ParameterForMetadata param;
  ASSERT_EQ(SynthUtil::ConsonantMerge(ConsonantFragment(10, false), &param, nullptr), 0);
  // Without a user consonant the frames would be 0, 20, 40, 60, 100, 120, 160, 200. A consonant of
  // 10 frames starts 10 before its vowel, 120 - 10 = 110. The tail of the previous syllable moves
  // to the middle between its own vowel and that consonant, (40 + 110) / 2 = 75.
  EXPECT_EQ(Frames(param), (QList<int>{0, 20, 40, 75, 110, 120, 160, 200}));
  EXPECT_EQ(param.phones(4).id(), 13);
}

TEST(ConsonantMerge, BreathBeforeKeepsItsFrameAndZeroConsonantKeepsTheTiming) {
  ParameterForMetadata param;
  ASSERT_EQ(SynthUtil::ConsonantMerge(ConsonantFragment(10, true), &param, nullptr), 0);
  // The breath at 0.45 s keeps frame 90 and parts the two syllables, so the previous tail also
  // stays at 60. The consonant still moves to 110.
  EXPECT_EQ(Frames(param), (QList<int>{0, 20, 40, 60, 90, 110, 120, 160, 200}));
  ParameterForMetadata untouched;
  ASSERT_EQ(SynthUtil::ConsonantMerge(ConsonantFragment(0, false), &untouched, nullptr), 0);
  // A length of 0 means no user consonant, and the reply's own 100 is kept.
  EXPECT_EQ(Frames(untouched), (QList<int>{0, 20, 40, 60, 100, 120, 160, 200}));
}

TEST(ConsonantMerge, RapBreathIsASilenceOnlyForTheAdditionStage) {
  for (bool rap : {false, true}) {
    auto fragment = ConsonantFragment(0, true);
    fragment->is_rap_ = rap;
    if (rap) {
      // The rap reply gets the same phones as the base reply, so the rap flag is what makes the
      // results differ.
      fragment->rap_reply_ = std::make_shared<RapMetadataReply>();
      *fragment->rap_reply_->mutable_predictedphones() = fragment->base_reply_->predictedphones();
    }
    ParameterForMetadata addition;
    SingingParameter wave;
    ASSERT_EQ(SynthUtil::ConsonantMerge(fragment, &addition, nullptr), 0);
    ASSERT_EQ(SynthUtil::ConsonantMerge(fragment, nullptr, &wave), 0);
    // Phone 4 is the breath. For rap the addition stage gets the id of silence, 3, in its place,
    // while the wave stage gets the breath itself.
    EXPECT_EQ(addition.phones(4).id(), rap ? 3 : 4);
    EXPECT_EQ(wave.phones(4).id(), 4);
  }
}

TEST(ConsonantMerge, ShortReplyIsNeverReadPast) {
  auto fragment = ConsonantFragment(10, false);
  // Five phones remain: the silence, the first sung syllable and one phone of the second. That
  // second syllable is incomplete and is left out whole, which leaves 1 + 3 = 4, and the merge
  // still succeeds.
  fragment->base_reply_->mutable_predictedphones()->DeleteSubrange(5, 3);
  ParameterForMetadata param;
  EXPECT_EQ(SynthUtil::ConsonantMerge(fragment, &param, nullptr), 0);
  EXPECT_EQ(param.phones_size(), 4);
}

// A reply read back from elsewhere than the service (a cache) is held to the fragment's range:
// no time converts to an int out of range and a huge consonant does not overflow the arithmetic.
TEST(ConsonantMerge, TimesOutOfRangeAreHeldToTheFragment) {
  struct Case {
    float start;
    int frame;
  };
  const int last = static_cast<int>(kMaxReplySeconds * SynthUtil::kFramesPerSecond);
  for (const Case& c :
       {Case{std::nanf(""), 0}, Case{-HUGE_VALF, 0}, Case{1e9f, last}, Case{HUGE_VALF, last}}) {
    auto fragment = ConsonantFragment(std::numeric_limits<int>::max(), false);
    // Phone 5 is the vowel of the second sung syllable. The consonant before it and the previous
    // tail are both worked out from its frame.
    fragment->base_reply_->mutable_predictedphones(5)->set_starttimeinsec(c.start);
    ParameterForMetadata param;
    ASSERT_EQ(SynthUtil::ConsonantMerge(fragment, &param, nullptr), 0);
    ASSERT_EQ(param.phones_size(), 8);
    EXPECT_EQ(param.phones(5).startframeindex(), c.frame) << c.start;
    // Computed in 64 bits so the expected value cannot overflow either. For frame 0 it is
    // -2147483647, which still fits an int, but adding or subtracting more in 32 bits could leave
    // the range.
    const std::int64_t consonant_start =
        static_cast<std::int64_t>(c.frame) - std::numeric_limits<int>::max();
    EXPECT_EQ(param.phones(4).startframeindex(), consonant_start) << c.start;
    // The previous tail ends halfway between the previous vowel (frame 40) and the consonant.
    EXPECT_EQ(param.phones(3).startframeindex(), (40 + consonant_start) / 2) << c.start;
  }
}

// Reply pitch is 100 + index, so a value tells which frame it came from. With 0 values the replies
// exist but are empty, which is not the same as a missing reply.
std::shared_ptr<FragmentFeature> PitchFragment(int reply_values) {
  auto fragment = std::make_shared<FragmentFeature>();
  // 60 frames of lead-in and tail around one syllable: 61 frames, 64 values sent.
  fragment->syllables_ = {Syllable({0}, {3}, 0)};
  fragment->base_reply_ = std::make_shared<MetadataReply>();
  for (int i = 0; i < reply_values; ++i) fragment->base_reply_->add_f0s(100.0f + i);
  fragment->addition_reply_ = std::make_shared<MetadataReply>();
  for (int i = 0; i < reply_values; ++i) fragment->addition_reply_->add_energy(0.5f);
  fragment->curves_ = std::make_shared<CurveContainer>(61);
  return fragment;
}

TEST(MergePitch, ReplyIsPaddedWithItsLastValueOrCut) {
  ParameterForMetadata param;
  // 50 values end with 149, which then fills indexes 50 to 63. Of 80 values the first 64 are kept,
  // so the last one sent is 163.
  ASSERT_EQ(SynthUtil::MergePitch(PitchFragment(50), &param, nullptr), 0);
  ASSERT_EQ(param.f0_size(), 64);
  for (int i = 50; i < 64; ++i) EXPECT_FLOAT_EQ(param.f0(i), 149.0f);
  ParameterForMetadata cut;
  ASSERT_EQ(SynthUtil::MergePitch(PitchFragment(80), &cut, nullptr), 0);
  EXPECT_EQ(cut.f0_size(), 64);
  EXPECT_FLOAT_EQ(cut.f0(63), 163.0f);
}

TEST(MergePitch, EmptyReplyNeverSendsMinusInfinity) {
  SingingParameter param;
  ASSERT_EQ(SynthUtil::MergePitch(PitchFragment(0), nullptr, &param), 0);
  ASSERT_EQ(param.logf0_size(), 64);
  for (float value : param.logf0()) EXPECT_TRUE(std::isfinite(value));
  EXPECT_FLOAT_EQ(param.orif0(0), 0.0f);
}

TEST(MergePitch, UserPitchWithinTheRangeReplacesTheReply) {
  auto fragment = PitchFragment(64);
  auto& user = fragment->Curve(CurveType::kPitch);
  // Keys 30 and 117 are both still accepted. 7000 is refused with a warning, and -1 means that the
  // user drew nothing, so it is passed over without one. Both of these frames keep the reply's
  // value, 102 and 103.
  user[0] = LineUtil::GetF0(30);
  user[1] = LineUtil::GetF0(117);
  user[2] = 7000.0f;
  user[3] = -1.0f;
  SingingParameter param;
  test::LogCapture log;
  ASSERT_EQ(SynthUtil::MergePitch(fragment, nullptr, &param), 0);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "Error user pitch 7000, index 2"));
  EXPECT_FALSE(log.Contains(google::GLOG_WARNING, "index 3"));
  EXPECT_FLOAT_EQ(param.orif0(0), LineUtil::GetF0(30));
  EXPECT_FLOAT_EQ(param.orif0(1), LineUtil::GetF0(117));
  EXPECT_FLOAT_EQ(param.orif0(2), 102.0f);
  EXPECT_FLOAT_EQ(param.orif0(3), 103.0f);
  // The logarithmic list is the natural logarithm of the merged pitch, user values included.
  EXPECT_FLOAT_EQ(param.logf0(0), std::log(LineUtil::GetF0(30)));
}

TEST(MergeEnergyValue, UserPowerFromZeroToOneReplacesTheReply) {
  auto fragment = PitchFragment(64);
  auto& user = fragment->Curve(CurveType::kPower);
  // Both ends of the range count as user values; 0 in particular is not taken as unset. 1.5 is
  // logged and -1 is skipped silently, and both leave the reply's 0.5 in place.
  user[0] = 0.0f;
  user[1] = 1.0f;
  user[2] = 1.5f;
  user[3] = -1.0f;
  SingingParameter param;
  test::LogCapture log;
  ASSERT_EQ(SynthUtil::MergeEnergyValue(fragment, &param), 0);
  EXPECT_TRUE(log.Contains(google::GLOG_INFO, "Error energy value 1.5, index 2"));
  EXPECT_FALSE(log.Contains(google::GLOG_INFO, "index 3"));
  EXPECT_FLOAT_EQ(param.energyvalue(3), 0.5f);
  ASSERT_EQ(param.energyvalue_size(), 64);
  EXPECT_FLOAT_EQ(param.energyvalue(0), 0.0f);
  EXPECT_FLOAT_EQ(param.energyvalue(1), 1.0f);
  EXPECT_FLOAT_EQ(param.energyvalue(2), 0.5f);
}

TEST(MergePitch, UserCurveLongerThanTheListIsCut) {
  auto fragment = PitchFragment(64);
  // The curve has 100 frames but the request holds 64 values, so merging must stop at the shorter
  // of the two. Index 63 shows that the curve is still used up to the very last value.
  fragment->curves_ = std::make_shared<CurveContainer>(100);
  fragment->Curve(CurveType::kPitch).fill(220.0f);
  fragment->Curve(CurveType::kPower).fill(0.75f);
  ParameterForMetadata pitch;
  ASSERT_EQ(SynthUtil::MergePitch(fragment, &pitch, nullptr), 0);
  ASSERT_EQ(pitch.f0_size(), 64);
  EXPECT_FLOAT_EQ(pitch.f0(63), 220.0f);
  SingingParameter energy;
  ASSERT_EQ(SynthUtil::MergeEnergyValue(fragment, &energy), 0);
  ASSERT_EQ(energy.energyvalue_size(), 64);
  EXPECT_FLOAT_EQ(energy.energyvalue(63), 0.75f);
}

TEST(MergeBreath, ReplyIsPaddedWithItsLastValue) {
  auto fragment = PitchFragment(0);
  for (int i = 0; i < 49; ++i) fragment->addition_reply_->add_breath(0.5f);
  // The last of the 50 values differs from the rest, so the padding shows that it repeats this
  // one.
  fragment->addition_reply_->add_breath(0.125f);
  SingingParameter param;
  ASSERT_EQ(SynthUtil::MergeBreath(fragment, &param), 0);
  ASSERT_EQ(param.apvalue_size(), 64);
  EXPECT_FLOAT_EQ(param.apvalue(63), 0.125f);
}

TEST(SynthRequests, MissingRepliesGiveTheirCodesAndLogLines) {
  struct Case {
    bool base, addition;
    int addition_result, wave_result;
    std::vector<std::string> errors;
  };
  // Without the base reply both requests fail. Without the addition reply the addition request
  // still succeeds, as it does not read that reply, and the wave request alone fails.
  for (const Case& c : {Case{false,
                             true,
                             SynthUtil::kMissingBaseReply,
                             SynthUtil::kMissingBaseReply,
                             {"ConsonantMerge, base reply is nullptr"}},
                        Case{true,
                             false,
                             0,
                             SynthUtil::kMissingAdditionReply,
                             {"MergeBreath, addition reply is nullptr"}}}) {
    SCOPED_TRACE(c.base);
    auto fragment = PitchFragment(10);
    if (!c.base) fragment->base_reply_.reset();
    if (!c.addition) fragment->addition_reply_.reset();
    test::LogCapture log;
    SingingAdditionMetadataRequest addition;
    EXPECT_EQ(SynthUtil::CreateAdditionMetadataRequest(addition, fragment), c.addition_result);
    SingingRequest wave;
    EXPECT_EQ(SynthUtil::CreateWaveRequest(wave, fragment, "WAV"), c.wave_result);
    for (const auto& error : c.errors) EXPECT_TRUE(log.Contains(google::GLOG_ERROR, error));
    // Phones and pitch stay in a wave request whose addition reply is missing.
    EXPECT_EQ(wave.singingparam().orif0_size(), c.base ? 64 : 0);
  }
  auto fragment = PitchFragment(10);
  fragment->base_reply_.reset();
  fragment->addition_reply_.reset();
  test::LogCapture log;
  SingingParameter param;
  // Each merge checks the reply it reads itself, so with both missing the pitch step reports the
  // base reply and the energy step the addition reply.
  EXPECT_EQ(SynthUtil::MergePitch(fragment, nullptr, &param), SynthUtil::kMissingBaseReply);
  EXPECT_EQ(SynthUtil::MergeEnergyValue(fragment, &param), SynthUtil::kMissingAdditionReply);
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "MergePitch, base reply is nullptr"));
  EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "MergeEnergyValue, addition reply is nullptr"));
}

TEST(SynthRequests, FramesAreShiftedSoNoneIsNegative) {
  for (int first : {-40, 12}) {
    auto fragment = std::make_shared<FragmentFeature>();
    fragment->syllables_ = {Syllable({first}, {3}, 0),
                            Syllable({first + 40, first + 60}, {1, 2, 3})};
    SingingBaseMetadataRequest request;
    ASSERT_EQ(SynthUtil::CreateBaseMetadataRequest(request, fragment), 0);
    const auto& sent = request.scoretemplate().fragments(0);
    // A first frame of -40 shifts every note by 40, giving 0 and, for the last one, -40 + 60 + 40
    // = 60. A first frame of 12 is not moved to 0 but sent as it is.
    const int shift = first < 0 ? 40 : 0;
    EXPECT_FLOAT_EQ(sent.syllables(0).notes(0).startframeindex(), first + shift);
    ASSERT_EQ(sent.syllables(1).notes_size(), 2);
    EXPECT_FLOAT_EQ(sent.syllables(1).notes(1).startframeindex(), first + 60 + shift);
  }
}

TEST(SynthRequests, RapRequestSendsFirstNotesOfSungAndBreathSyllables) {
  auto fragment = std::make_shared<FragmentFeature>();
  fragment->is_rap_ = true;
  fragment->syllables_ = {Syllable({0}, {3}, 0), Syllable({10}, {4}, 0),
                          Syllable({20, 30}, {1, 2, 3}), Syllable({40}, {3}, 0)};
  fragment->syllables_[2]->notes_[0]->lyric_ = "啦";
  RapMetadataRequest request;
  ASSERT_EQ(SynthUtil::CreateRapBaseMetadataRequest(request, fragment), 0);
  // The silences (phone 3) are left out; the breath (phone 4) and the sung syllable remain. Of the
  // latter's two notes the first is sent, with all three phones, and the text is made of the
  // lyrics, to which the breath adds nothing.
  ASSERT_EQ(request.rapnotes_size(), 2);
  EXPECT_EQ(request.rapnotes(0).notepitch(), 0);
  EXPECT_EQ(request.rapnotes(0).phoneids(0), 4);
  EXPECT_EQ(request.rapnotes(1).lyric(), "啦");
  EXPECT_EQ(request.rapnotes(1).phoneids_size(), 3);
  EXPECT_EQ(request.text(), "啦");
}

TEST(SynthRequests, AdditionAndWaveCarryFrameCountPlusThree) {
  auto fragment = PitchFragment(64);
  // A sung syllable with a slur continuation between the framing silences.
  fragment->syllables_ = {Syllable({0}, {3}, 0), Syllable({10, 20}, {1, 2, 3}),
                          Syllable({30}, {3}, 0)};
  // One phone for each phone id of the new syllables, 1 + 3 + 1, so that no syllable is dropped as
  // incomplete.
  for (const char* name : {"3", "1", "2", "3", "3"}) {
    fragment->base_reply_->add_predictedphones()->set_phonename(name);
  }
  // The frame count depends on the syllables, so the curves can be sized only after these were
  // replaced.
  fragment->curves_ = std::make_shared<CurveContainer>(fragment->GetFrameCount());
  const int n = fragment->GetFrameCount() + 3;
  SingingAdditionMetadataRequest addition;
  ASSERT_EQ(SynthUtil::CreateAdditionMetadataRequest(addition, fragment), 0);
  EXPECT_EQ(addition.scoretemplate().fragments(0).syllables(1).notes_size(), 2);
  EXPECT_EQ(addition.param().phones_size(), 5);
  EXPECT_EQ(addition.param().framecount(), n);
  EXPECT_EQ(addition.param().f0_size(), n);
  EXPECT_TRUE(addition.powerfontid().empty());
  SingingRequest wave;
  ASSERT_EQ(SynthUtil::CreateWaveRequest(wave, fragment, "WAV"), 0);
  EXPECT_EQ(wave.scoretemplate().fragments(0).syllables(1).notes_size(), 2);
  const auto& param = wave.singingparam();
  EXPECT_EQ(param.framecount(), n);
  // Every list of values has to be as long as the frame count sent with it, whatever the length of
  // the replies and the user curves.
  EXPECT_EQ(param.logf0_size(), n);
  EXPECT_EQ(param.orif0_size(), n);
  EXPECT_EQ(param.apvalue_size(), n);
  EXPECT_EQ(param.energyvalue_size(), n);
  EXPECT_EQ(param.phones_size(), 5);
  EXPECT_EQ(param.mediaformat().format(), "WAV");
  // Sample rate, quality, volume and power text are not filled in and are sent with their protobuf
  // defaults.
  EXPECT_EQ(param.mediaformat().samplerate(), 0);
  EXPECT_TRUE(param.mediaformat().quality().empty());
  EXPECT_TRUE(param.volumeindb().empty());
  EXPECT_TRUE(param.powvalue().empty());
  EXPECT_TRUE(wave.isusingsingingparam());
}

}  // namespace
}  // namespace cantiva
