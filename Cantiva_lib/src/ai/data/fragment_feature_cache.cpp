// The cache record form of a fragment: its reusable content without ids or replies.
#include <glog/logging.h>

#include <algorithm>

#include "ai/data/fragment_feature.h"
#include "ai/engine/fragment_cache_json.h"
#include "fragment_feature_v3.pb.h"

namespace cantiva {

// Appends to the record's repeated fields, so pass an empty record; one used before would keep its
// old syllables and curve values in front of the new ones. Without curves the record can still be
// written, but FillFeature returns null for it.
void FragmentFeature::Serialize(aiv3::ProtoFragmentFeature* record) const {
  for (const auto& syllable : syllables_) syllable->Serialize(record->add_syllables());
  record->set_fade_start1(fade_start1_);
  record->set_fade_end1(fade_end1_);
  record->set_fade_start2(fade_start2_);
  record->set_fade_end2(fade_end2_);
  record->set_real_start_time(real_start_time_);
  record->set_real_duration(real_duration_);
  record->set_fragment_start_time(GetStartInSec());
  // The tail is taken off here and added back by FillFeature, so the two must change together. A
  // last syllable starting at 2.0 s is stored as 2.0 and read back as an end of 2.3.
  record->set_fragment_end_time(GetEndInSec() - kTailSeconds);
  // A fragment without a curve window writes no curves.
  if (!curves_) return;
  for (float value : curves_->Curve(static_cast<int>(CurveType::kPitch))) record->add_orif0(value);
  for (float value : curves_->Curve(static_cast<int>(CurveType::kPower))) {
    record->add_energyvalue(value);
  }
}

std::string FragmentFeature::Serialize() const {
  aiv3::ProtoFragmentFeature record;
  Serialize(&record);
  return record.SerializeAsString();
}

google::protobuf::util::Status FragmentFeature::SerializeToJsonString(std::string* out) const {
  aiv3::ProtoFragmentFeature record;
  Serialize(&record);
  return FragmentCacheRecordToJson(record, out);
}

// Rebuilds a fragment from a non-null record. Ids, replies and font ids are not restored and keep
// their defaults, so the caller has to set those it needs.
std::shared_ptr<FragmentFeature> FragmentFeature::FillFeature(
    const aiv3::ProtoFragmentFeature* record) {
  auto fragment = std::make_shared<FragmentFeature>();
  for (const auto& proto_syllable : record->syllables()) {
    auto syllable = std::make_shared<SyllableFeature>();
    for (const auto& proto_note : proto_syllable.notes()) {
      syllable->notes_.append(
          std::make_shared<NoteFeature>(proto_note.startframeindex(), proto_note.pitch()));
    }
    for (int32_t id : proto_syllable.phoneids()) syllable->phone_ids_.append(id);
    syllable->consonant_duration_ = proto_syllable.consonant_duration();
    fragment->syllables_.append(syllable);
  }
  // Going through the setters applies their limits again: a stored window whose start is not below
  // its end leaves both at 0, and a long one is cut.
  fragment->set_fade1(record->fade_start1(), record->fade_end1());
  fragment->set_fade2(record->fade_start2(), record->fade_end2());
  fragment->real_start_time_ = record->real_start_time();
  fragment->real_duration_ = record->real_duration();
  fragment->fragment_start_time_ = record->fragment_start_time();
  fragment->fragment_end_time_ = record->fragment_end_time() + kTailSeconds;
  // The pitch count sets the length of the curves, so a record without pitch is rejected even when
  // its syllables were read. Callers must check for null.
  if (record->orif0().empty()) {
    LOG(INFO) << "FillFeature"
              << " error";
    return nullptr;
  }
  const int frames = record->orif0_size();
  // Both curves get the pitch's length: with 100 pitch and 120 power values, the last 20 power
  // values are dropped.
  fragment->curves_ = std::make_shared<CurveContainer>(frames);
  auto& pitch = fragment->curves_->Curve(static_cast<int>(CurveType::kPitch));
  auto& power = fragment->curves_->Curve(static_cast<int>(CurveType::kPower));
  // Power values missing from a short record stay unedited (-1).
  const int powers = std::min(frames, record->energyvalue_size());
  for (int i = 0; i < frames; ++i) pitch[i] = record->orif0(i);
  for (int i = 0; i < powers; ++i) power[i] = record->energyvalue(i);
  return fragment;
}

// Null for missing data, bytes that do not parse, or a record without pitch.
std::shared_ptr<FragmentFeature> FragmentFeature::DeSerialize(const unsigned char* data,
                                                              int length) {
  if (data == nullptr || length <= 0) return nullptr;
  aiv3::ProtoFragmentFeature record;
  if (!record.ParseFromArray(data, length)) return nullptr;
  return FillFeature(&record);
}

std::shared_ptr<FragmentFeature> FragmentFeature::ParseFromString(const std::string& json) {
  aiv3::ProtoFragmentFeature record;
  // Whatever the parser filled before an error is used; a record without pitch gives none.
  (void)FragmentCacheRecordFromJson(json, &record);
  return FillFeature(&record);
}

}  // namespace cantiva
