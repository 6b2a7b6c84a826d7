/*
 * Edits one field of a fragment at a time and checks how far the change travels through the chain
 * of hashes. The test builds the same fragment twice, edits one of them, hashes both and compares
 * the base, addition and wave hashes and the returned id. The stage hashes are read only after
 * ComputeFragmentHash has run on the fragment, since that call fills them in.
 */
#include <gtest/gtest.h>

#include <functional>

#include "fragment_builder.h"
#include "models/rendering/fragment_hash.h"
#include "recording_engine.h"
#include "util/scoped_instance_override.h"

namespace cantiva {
namespace {

// The first hash that an edit changes; every later one in the chain changes with it.
enum class FirstChanged { kBase, kAddition, kWave, kHashIdOnly, kNone };

// A named edit, made in place before hashing, and the first hash it is expected to move.
struct FieldCase {
  const char* field;
  std::function<void(FragmentFeature&)> edit;
  FirstChanged first_changed;
};

// Like FirstSyllable, this needs a fragment with at least one syllable, and that syllable needs a
// note; neither is checked.
NoteFeature& FirstNote(FragmentFeature& f) { return *f.syllables_.front()->notes_.front(); }
SyllableFeature& FirstSyllable(FragmentFeature& f) { return *f.syllables_.front(); }

// A fragment whose every field holds a nonzero value, so that no edit can hide behind a zero.
std::shared_ptr<FragmentFeature> Fragment() {
  PatternID pattern;
  // The edits in the table must differ from the values set here, as 8 does from 7. An edit that
  // wrote the same value would change nothing, and a kNone case would then pass without testing
  // its field.
  pattern.pattern_ptr_id = 7;
  pattern.track_id.track_ptr_id = 3;
  pattern.audio_track_id = 5;
  pattern.audio_pattern_id = 70;
  const auto fragment = test::MakeFragment({0.5, 1.0}, pattern, 2.0, 64);
  fragment->phone_font_id_ = "phone-model";
  fragment->pitch_font_id_ = "pitch-model";
  fragment->energy_font_id_ = "energy-model";
  fragment->power_font_id_ = "power-model";
  fragment->wave_font_id_ = "wave-model";
  FirstSyllable(*fragment).consonant_duration_ = 12;
  NoteFeature& note = FirstNote(*fragment);
  note.tone_ = 3;
  note.left_pitch_ = 430.0f;
  note.right_pitch_ = 450.0f;
  fragment->Curve(CurveType::kPitch)[4] = 440.0f;
  fragment->Curve(CurveType::kPower)[4] = 0.6f;
  return fragment;
}

class FragmentHashFieldsTest : public ::testing::TestWithParam<FieldCase> {
 protected:
  test::RecordingEngine engine_;
  // Declared after engine_, whose address it holds, so it is destroyed first and the override ends
  // while the engine still exists.
  ScopedInstanceOverride<RenderingEngine> scoped_engine_{&engine_};
};

TEST_P(FragmentHashFieldsTest, AnEditChangesItsStageAndTheLaterOnesOnly) {
  // The rate is part of the base hash, so it has to be the same for both fragments; otherwise
  // every comparison below would see a change.
  engine_.sample_rate = 48000;
  const auto before = Fragment();
  const uint64_t id_before = ComputeFragmentHash(before);
  // Built anew instead of copied, so the two share no syllables, notes or curves and the edit
  // cannot reach `before`.
  const auto after = Fragment();
  GetParam().edit(*after);
  const uint64_t id_after = ComputeFragmentHash(after);

  // The comparisons below rely on the order of the enumerators. For user_pitch the value is
  // kAddition: the base hash must stay, while kAddition <= kAddition and kAddition <= kWave
  // require the other two to move.
  const FirstChanged first = GetParam().first_changed;
  EXPECT_EQ(after->GetBaseHashId() != before->GetBaseHashId(), first == FirstChanged::kBase);
  EXPECT_EQ(after->GetAdditionHashId() != before->GetAdditionHashId(),
            first <= FirstChanged::kAddition);
  EXPECT_EQ(after->GetWaveHashId() != before->GetWaveHashId(), first <= FirstChanged::kWave);
  // The id moves for kHashIdOnly too, where the three stage hashes stay equal.
  EXPECT_EQ(id_after != id_before, first != FirstChanged::kNone);
}

// Fields under kNone enter no hash, so editing them alone gives a fragment with the same id. The
// ids in the pattern are not treated alike: the engine's track id counts towards the hash id,
// while track_ptr_id does not.
INSTANTIATE_TEST_SUITE_P(
    Fields, FragmentHashFieldsTest,
    ::testing::Values(
        FieldCase{"phone_model", [](auto& f) { f.phone_font_id_ = "phone-2"; },
                  FirstChanged::kBase},
        FieldCase{"pitch_model", [](auto& f) { f.pitch_font_id_ = "pitch-2"; },
                  FirstChanged::kBase},
        FieldCase{"note_pitch_flag", [](auto& f) { f.is_using_note_pitch_ = true; },
                  FirstChanged::kBase},
        FieldCase{"consonant", [](auto& f) { FirstSyllable(f).consonant_duration_ = 13; },
                  FirstChanged::kBase},
        FieldCase{"phone_id", [](auto& f) { FirstSyllable(f).phone_ids_[1] += 1; },
                  FirstChanged::kBase},
        FieldCase{"start_frame", [](auto& f) { FirstNote(f).start_frame_index_ += 1; },
                  FirstChanged::kBase},
        FieldCase{"note_pitch", [](auto& f) { FirstNote(f).pitch_ = 65; }, FirstChanged::kBase},
        FieldCase{"tone", [](auto& f) { FirstNote(f).tone_ = 4; }, FirstChanged::kBase},
        FieldCase{"left_pitch", [](auto& f) { FirstNote(f).left_pitch_ = 431.0f; },
                  FirstChanged::kBase},
        FieldCase{"right_pitch", [](auto& f) { FirstNote(f).right_pitch_ = 451.0f; },
                  FirstChanged::kBase},
        FieldCase{"energy_model", [](auto& f) { f.energy_font_id_ = "energy-2"; },
                  FirstChanged::kAddition},
        FieldCase{"user_pitch", [](auto& f) { f.Curve(CurveType::kPitch)[4] = 441.0f; },
                  FirstChanged::kAddition},
        FieldCase{"user_power", [](auto& f) { f.Curve(CurveType::kPower)[4] = 0.7f; },
                  FirstChanged::kWave},
        FieldCase{"pattern_id", [](auto& f) { f.pattern_id_.pattern_ptr_id = 8; },
                  FirstChanged::kHashIdOnly},
        FieldCase{"engine_pattern_id", [](auto& f) { f.pattern_id_.audio_pattern_id = 71; },
                  FirstChanged::kHashIdOnly},
        FieldCase{"engine_track_id", [](auto& f) { f.pattern_id_.audio_track_id = 6; },
                  FirstChanged::kHashIdOnly},
        FieldCase{"wave_model", [](auto& f) { f.wave_font_id_ = "wave-2"; }, FirstChanged::kNone},
        FieldCase{"power_model", [](auto& f) { f.power_font_id_ = "power-2"; },
                  FirstChanged::kNone},
        FieldCase{"rap_flag", [](auto& f) { f.is_rap_ = true; }, FirstChanged::kNone},
        FieldCase{"head_silence", [](auto& f) { f.head_sil_len_in_sec_ = 0.5f; },
                  FirstChanged::kNone},
        FieldCase{"tail_silence", [](auto& f) { f.tail_sil_len_in_sec_ = 0.5f; },
                  FirstChanged::kNone},
        FieldCase{"lyrics", [](auto& f) { f.fragment_lyrics_ = "别的"; }, FirstChanged::kNone},
        FieldCase{"note_lyric", [](auto& f) { FirstNote(f).lyric_ = "ta"; }, FirstChanged::kNone},
        FieldCase{"note_seconds", [](auto& f) { FirstNote(f).start_time_in_sec_ = 0.25f; },
                  FirstChanged::kNone},
        FieldCase{"fade", [](auto& f) { f.fade_end1_ = 0.04; }, FirstChanged::kNone},
        FieldCase{"track_id", [](auto& f) { f.pattern_id_.track_id.track_ptr_id = 4; },
                  FirstChanged::kNone}),
    [](const auto& info) { return std::string(info.param.field); });

}  // namespace
}  // namespace cantiva
