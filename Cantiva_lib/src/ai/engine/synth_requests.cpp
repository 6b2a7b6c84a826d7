// The four requests of the synthesis service, filled from a fragment.
#include "ai/data/fragment_feature.h"
#include "ai/engine/synth_util.h"
#include "fastspeech_singing_v3.pb.h"

namespace cantiva {

using namespace Nesko::Singing;

// Appends to the target without clearing it. A syllable without notes still gets an entry, so the
// entries match the fragment's syllables one for one.
void SynthUtil::TransferFragment(const std::shared_ptr<FragmentFeature>& fragment,
                                 Fragment* target) {
  const auto& syllables = fragment->syllables_;
  const int first = syllables.isEmpty() || syllables.front()->notes_.isEmpty()
                        ? 0
                        : syllables.front()->notes_.front()->start_frame_index_;
  // The first note of the first syllable sets the shift for every note: at frame -40 it gives 40,
  // so notes at -40 and 60 go out as 0 and 100. A first note at 0 or later leaves all frames
  // unchanged.
  const int shift = first < 0 ? -first : 0;
  for (const auto& syllable : syllables) {
    Syllable* out = target->add_syllables();
    for (const auto& note : syllable->notes_) {
      Note* out_note = out->add_notes();
      out_note->set_startframeindex(static_cast<float>(note->start_frame_index_ + shift));
      out_note->set_pitch(note->pitch_);
    }
    for (int32_t id : syllable->phone_ids_) out->add_phoneids(id);
  }
}

// Sends note times in seconds, so it needs no frame shift, and it reads no earlier reply.
int SynthUtil::CreateRapBaseMetadataRequest(RapMetadataRequest& request,
                                            const std::shared_ptr<FragmentFeature>& fragment) {
  request.set_fontid(fragment->phone_font_id_.toStdString());
  request.set_text(fragment->Text().toStdString());
  for (const auto& syllable : fragment->syllables_) {
    // The second test guards front() below, which must not be called on an empty list. Only a
    // syllable's first note is sent, with all of the syllable's phone ids.
    if (syllable->Empty() || syllable->notes_.isEmpty()) continue;
    const NoteFeature& note = *syllable->notes_.front();
    RapNote* rap = request.add_rapnotes();
    rap->set_lyric(note.lyric_.toStdString());
    rap->set_starttimeinsec(note.start_time_in_sec_);
    rap->set_endtimeinsec(note.end_time_in_sec_);
    rap->set_tone(note.tone_);
    rap->set_notepitch(note.pitch_);
    rap->mutable_rapctrlinfo()->set_leftpitch(note.left_pitch_);
    rap->mutable_rapctrlinfo()->set_rightpitch(note.right_pitch_);
    for (int32_t id : syllable->phone_ids_) rap->add_phoneids(id);
  }
  request.set_headsilleninsec(fragment->head_sil_len_in_sec_);
  request.set_tailsilleninsec(fragment->tail_sil_len_in_sec_);
  request.set_isusingnotepitch(fragment->is_using_note_pitch_);
  return 0;
}

int SynthUtil::CreateBaseMetadataRequest(SingingBaseMetadataRequest& request,
                                         const std::shared_ptr<FragmentFeature>& fragment) {
  request.set_phonealignfontid(fragment->phone_font_id_.toStdString());
  request.set_pitchfontid(fragment->pitch_font_id_.toStdString());
  TransferFragment(fragment, request.mutable_scoretemplate()->add_fragments());
  return 0;
}

int SynthUtil::CreateAdditionMetadataRequest(SingingAdditionMetadataRequest& request,
                                             const std::shared_ptr<FragmentFeature>& fragment) {
  request.set_energyfontid(fragment->energy_font_id_.toStdString());
  TransferFragment(fragment, request.mutable_scoretemplate()->add_fragments());
  ParameterForMetadata* param = request.mutable_param();
  // The timing reply must already be in the fragment; without it the request is left with its
  // score filled and its parameters empty.
  if (const int result = ConsonantMerge(fragment, param, nullptr)) return result;
  // Must equal the length of the pitch list MergePitch builds: a 400-frame fragment gives a count
  // of 403 and 403 f0 values.
  param->set_framecount(fragment->GetFrameCount() + 3);
  return MergePitch(fragment, param, nullptr);
}

// Needs the timing reply for phones and pitch and the addition reply for breath and energy. Each
// merge runs only if the one before it returned 0, so the caller gets the code of the first reply
// found absent: 1 for timing, 2 for addition.
int SynthUtil::CreateWaveRequest(SingingRequest& request,
                                 const std::shared_ptr<FragmentFeature>& fragment,
                                 const QByteArray& format) {
  request.set_fontname(fragment->wave_font_id_.toStdString());
  TransferFragment(fragment, request.mutable_scoretemplate()->add_fragments());
  request.set_isusingsingingparam(true);
  SingingParameter* param = request.mutable_singingparam();
  param->mutable_mediaformat()->set_format(format.toStdString());
  if (const int result = ConsonantMerge(fragment, nullptr, param)) return result;
  param->set_framecount(fragment->GetFrameCount() + 3);
  if (const int result = MergePitch(fragment, nullptr, param)) return result;
  if (const int result = MergeBreath(fragment, param)) return result;
  return MergeEnergyValue(fragment, param);
}

}  // namespace cantiva
