/*
 * Writes note and syllable features into their protobuf messages and classifies a syllable by its
 * first phone id. Lyrics, note ids and rap data stay out of the messages.
 */
#include "ai/data/syllable_feature.h"

#include "ai/engine/synth_util.h"
#include "fragment_feature_v3.pb.h"

namespace cantiva {

double NoteFeature::GetStartInSec() const {
  return SynthUtil::GetSecFromFrameIndex(start_frame_index_);
}

void NoteFeature::Serialize(aiv3::ProtoNote* note) const {
  note->set_startframeindex(start_frame_index_);
  note->set_pitch(pitch_);
}

// A syllable without phone ids is not a silence, unlike a QuantifiedSyllable without notes.
bool SyllableFeature::Empty() const {
  return !phone_ids_.isEmpty() && phone_ids_.front() == kSilencePhone;
}

bool SyllableFeature::EmptyOrSp() const {
  return !phone_ids_.isEmpty() &&
         (phone_ids_.front() == kSilencePhone || phone_ids_.front() == kBreathPhone);
}

double SyllableFeature::GetStartInSec() const {
  return notes_.isEmpty() ? 0.0 : notes_.front()->GetStartInSec();
}

void SyllableFeature::Serialize(aiv3::ProtoSyllable* syllable) const {
  // The add calls append, so whatever the message already holds stays in front.
  for (const auto& note : notes_) note->Serialize(syllable->add_notes());
  for (int32_t id : phone_ids_) syllable->add_phoneids(id);
  syllable->set_consonant_duration(consonant_duration_);
}

}  // namespace cantiva
