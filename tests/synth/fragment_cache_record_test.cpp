/*
 * Checks that a fragment cache record survives both its binary form and its JSON form unchanged,
 * and that the JSON has the expected spelling and layout. One sample record feeds both round
 * trips, and broken JSON must be reported as an error.
 */
#include <google/protobuf/util/message_differencer.h>
#include <gtest/gtest.h>

#include <string>

#include "ai/engine/fragment_cache_json.h"
#include "fragment_feature_v3.pb.h"

namespace cantiva {
namespace {

using aiv3::ProtoFragmentFeature;

// The negative start frame and start time check that signs survive, and the repeated fields hold
// several entries so that a lost or reordered one shows up.
ProtoFragmentFeature SampleRecord() {
  ProtoFragmentFeature record;
  auto* silence = record.add_syllables();
  auto* note = silence->add_notes();
  note->set_startframeindex(-40);
  silence->add_phoneids(3);
  auto* sung = record.add_syllables();
  for (const int frame : {0, 30}) {
    auto* slurred = sung->add_notes();
    slurred->set_startframeindex(frame);
    // Frames 0 and 30 give pitches 62 and 63, so the two notes of this syllable differ.
    slurred->set_pitch(62 + frame / 30);
  }
  for (const int id : {60, 20, 7}) sung->add_phoneids(id);
  sung->set_consonant_duration(12);
  record.set_fade_start2(1.25);
  record.set_fade_end2(1.3);
  record.set_real_start_time(4.5);
  record.set_real_duration(93.75);
  record.set_fragment_start_time(-0.2);
  record.set_fragment_end_time(0.6);
  // 293.66476 needs more than six significant digits, so a JSON writer that rounded to six would
  // fail the round trip.
  for (const float hz : {-1.0f, 440.0f, 293.66476f}) record.add_orif0(hz);
  for (const float power : {-1.0f, 0.5f, 1.0f}) record.add_energyvalue(power);
  return record;
}

TEST(FragmentCacheRecord, WireFormRoundTrips) {
  const ProtoFragmentFeature record = SampleRecord();
  ProtoFragmentFeature back;
  ASSERT_TRUE(back.ParseFromString(record.SerializeAsString()));
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(record, back));
}

TEST(FragmentCacheRecord, JsonUsesTheSchemaNamesAndRoundTrips) {
  const ProtoFragmentFeature record = SampleRecord();
  std::string json;
  ASSERT_TRUE(FragmentCacheRecordToJson(record, &json).ok());
  // The expected keys mix camel case and underscores, and the colon directly after each also pins
  // the compact layout.
  for (const char* key :
       {"\"syllables\":", "\"notes\":", "\"phoneIds\":", "\"consonant_duration\":12",
        "\"startFrameIndex\":-40", "\"pitch\":62", "\"fade_start2\":1.25",
        "\"real_start_time\":4.5", "\"oriF0\":", "\"energyValue\":", "\"fragment_end_time\":0.6"}) {
    EXPECT_NE(json.find(key), std::string::npos) << key << " in " << json;
  }
  // Protobuf's default JSON names would turn fade_start2 into fadeStart2. The list also holds
  // names the sample never sets, and whitespace, which must not appear anywhere in the output.
  for (const char* absent : {"fadeStart2", "consonantDuration", "realStartTime", "fade_start1",
                             "powerCoef", " ", "\n"}) {
    EXPECT_EQ(json.find(absent), std::string::npos) << absent << " in " << json;
  }
  ProtoFragmentFeature back;
  ASSERT_TRUE(FragmentCacheRecordFromJson(json, &back).ok());
  EXPECT_TRUE(google::protobuf::util::MessageDifferencer::Equals(record, back));
}

TEST(FragmentCacheRecord, MalformedJsonIsAnError) {
  ProtoFragmentFeature back;
  // The array and the object are both left open, so the text ends in the middle of the structure.
  EXPECT_FALSE(FragmentCacheRecordFromJson("{\"syllables\": [", &back).ok());
}

}  // namespace
}  // namespace cantiva
