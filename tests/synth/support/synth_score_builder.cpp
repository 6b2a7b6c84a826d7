/*
 * Builds protobuf scores and wave requests for tests out of small plain structs. MakeSungScore
 * lays out syllables and hands them to MakeScore, which puts them into a single fragment.
 * MakeWaveRequest joins such a score with the replies of the two metadata calls, turning reply
 * times into frames at 200 frames a second.
 */
#include "synth_score_builder.h"

#include <cmath>

namespace cantiva::test {
namespace {

constexpr int kLeadInFrames = 40;
constexpr int kSungPhoneIds[] = {60, 20, 7};

// Appends exactly `count` values: a longer input is cut and a shorter one repeats its last value.
// Values {1, 2} with a count of 4 give 1, 2, 2, 2; an empty input gives zeros.
template <typename Field>
void AppendFitted(const google::protobuf::RepeatedField<float>& values, int count, Field* out) {
  for (int i = 0; i < count; ++i) {
    out->Add(values.empty() ? 0.0f : values[std::min(i, values.size() - 1)]);
  }
}

void AddPhones(const Nesko::Singing::MetadataReply& base, Nesko::Singing::SingingParameter* param) {
  for (const auto& predicted : base.predictedphones()) {
    auto* phone = param->add_phones();
    // The reply names phones by their decimal id as text; std::stoi throws when the name does not
    // start with a number.
    phone->set_id(std::stoi(predicted.phonename()));
    // Rounding keeps a product that lands just below a whole number on its frame: 0.2 s gives
    // frame 40.
    phone->set_startframeindex(static_cast<int>(std::lround(predicted.starttimeinsec() * 200.0f)));
  }
}

}  // namespace

Nesko::Singing::ScoreTemplate MakeScore(const std::vector<ScoreSyllable>& syllables) {
  Nesko::Singing::ScoreTemplate score;
  auto* fragment = score.add_fragments();
  for (const ScoreSyllable& source : syllables) {
    auto* syllable = fragment->add_syllables();
    for (const ScoreNote& note : source.notes) {
      auto* added = syllable->add_notes();
      added->set_startframeindex(static_cast<float>(note.frame));
      added->set_pitch(note.pitch);
    }
    for (const int id : source.phone_ids) syllable->add_phoneids(id);
  }
  return score;
}

Nesko::Singing::ScoreTemplate MakeSungScore(const std::vector<int>& pitches, int frames_each,
                                            int first_frame) {
  std::vector<ScoreSyllable> syllables = {{{{first_frame, 0}}, {3}}};
  int frame = first_frame + kLeadInFrames;
  for (const int pitch : pitches) {
    // Pitches {60, 64} of 30 frames each from frame 0 put the notes at 40 and 70 and the closing
    // silence at 100.
    syllables.push_back({{{frame, pitch}}, {std::begin(kSungPhoneIds), std::end(kSungPhoneIds)}});
    frame += frames_each;
  }
  syllables.push_back({{{frame, 0}}, {3}});
  return MakeScore(syllables);
}

Nesko::Singing::SingingRequest MakeWaveRequest(const Nesko::Singing::ScoreTemplate& score,
                                               const Nesko::Singing::MetadataReply& base,
                                               const Nesko::Singing::MetadataReply& addition,
                                               int frame_count, const char* format) {
  Nesko::Singing::SingingRequest request;
  request.set_fontname("local-wave");
  *request.mutable_scoretemplate() = score;
  request.set_isusingsingingparam(true);
  auto* param = request.mutable_singingparam();
  param->mutable_mediaformat()->set_format(format);
  AddPhones(base, param);
  param->set_framecount(frame_count);
  AppendFitted(base.f0s(), frame_count, param->mutable_orif0());
  // Read from the list fitted above, so logf0 gets one entry for each orif0 entry. A frame with
  // pitch 0 becomes minus infinity.
  for (const float hz : param->orif0()) param->add_logf0(std::log(hz));
  AppendFitted(addition.breath(), frame_count, param->mutable_apvalue());
  AppendFitted(addition.energy(), frame_count, param->mutable_energyvalue());
  return request;
}

}  // namespace cantiva::test
