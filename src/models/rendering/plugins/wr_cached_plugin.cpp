/*
 * Completes a fragment stage by stage from the cache: a missing base, addition or wave reply is
 * looked up, and a held result is applied while its set flag is still clear. The audio goes to the
 * engine only when all three replies are present, through AddFragmentAudioToEngine, which derives
 * the fade ends from the base-stage phones. The set flags make the pass repeatable, since a stage
 * already applied is not applied again.
 */
#include "models/rendering/plugins/wr_cached_plugin.h"

#include <google/protobuf/repeated_ptr_field.h>

#include "fastspeech_singing_v3.pb.h"
#include "models/rendering/rendering_engine.h"
#include "models/rendering/result_cache_keys.h"

namespace cantiva {

namespace {

using Nesko::Singing::MetadataReply;
using Nesko::Singing::PredictedPhone;
using Nesko::Singing::RapMetadataReply;
using Nesko::Singing::WaveReply;

// The fade phones are the fifth and the fourth from the last; a reply with fewer phones gets
// no fade at all.
constexpr int kFadeInPhoneIndex = 4;
constexpr int kFadeOutPhoneFromEnd = 4;
// Five is the smallest count for which index 4 exists; the fade-out index is then 5 - 4 = 1.
constexpr int kFewestPhonesForFades = 5;

// The result points into the fragment's own reply and is valid only while that reply lives.
const google::protobuf::RepeatedPtrField<PredictedPhone>* BaseStagePhones(
    const FragmentFeature& fragment) {
  if (fragment.is_rap_) {
    return fragment.rap_reply_ ? &fragment.rap_reply_->predictedphones() : nullptr;
  }
  return fragment.base_reply_ ? &fragment.base_reply_->predictedphones() : nullptr;
}

// The end of a fade window that starts at `window_start`: the phone's start in pattern time,
// at most the longest fade after the window start.
double FadeEndAtPhone(double fragment_start, double window_start, const PredictedPhone& phone) {
  // For example, a fragment at 10 s with a phone at 1.5 s gives 11.5 s; a window starting at 11 s
  // keeps that end if the longest fade is at least 0.5 s.
  const double end = fragment_start + phone.starttimeinsec();
  return end - window_start > FragmentFeature::kMaxFadeLength
             ? window_start + FragmentFeature::kMaxFadeLength
             : end;
}

}  // namespace

bool HasBaseStageReply(const FragmentFeature& fragment) {
  return fragment.is_rap_ ? fragment.rap_reply_ != nullptr : fragment.base_reply_ != nullptr;
}

bool IsFragmentComplete(const FragmentFeature& fragment) {
  return HasBaseStageReply(fragment) && fragment.addition_reply_ && fragment.wave_reply_;
}

void WRCachedPlugin::ReadCacheToFragment(ResultCache& cache,
                                         const std::shared_ptr<FragmentFeature>& fragment,
                                         const unsigned long& cache_id, int& error_code,
                                         const RenderingTarget& target) {
  // Rap and sung replies share the kBase key, so the rap flag decides which message type is read
  // back.
  if (fragment->is_rap_ && !fragment->rap_reply_) {
    fragment->rap_reply_ = ReadCachedReply<RapMetadataReply>(cache, cache_id, CacheStage::kBase);
  } else if (!fragment->is_rap_ && !fragment->base_reply_) {
    fragment->base_reply_ = ReadCachedReply<MetadataReply>(cache, cache_id, CacheStage::kBase);
  }
  // Reply and flag are tested apart, so a reply the fragment already held before this call is
  // applied as well.
  if (HasBaseStageReply(*fragment) && !fragment->is_set_base()) {
    target.AddBaseParameter(fragment);
    fragment->set_is_set_base(true);
  }
  if (!fragment->addition_reply_) {
    fragment->addition_reply_ =
        ReadCachedReply<MetadataReply>(cache, cache_id, CacheStage::kAddition);
  }
  if (fragment->addition_reply_ && !fragment->is_set_addition()) {
    target.AddAdditionParameter(fragment);
    fragment->set_is_set_addition(true);
  }
  if (!fragment->wave_reply_) {
    fragment->wave_reply_ = ReadCachedReply<WaveReply>(cache, cache_id, CacheStage::kWave);
  }
  if (IsFragmentComplete(*fragment) && !fragment->is_set_audio()) {
    const long id = AddFragmentAudioToEngine(fragment, error_code);
    // AddFragmentAudioToEngine writes error_code only on refusal, so this test relies on the
    // caller passing 0. After a refusal the flag stays clear and a later pass can try again.
    if (error_code == 0) {
      fragment->set_is_set_audio(true);
      fragment->set_fragment_id(id);
    }
  }
}

double SungAudioEnd(const FragmentFeature& fragment) {
  return fragment.GetEndInSec() - FragmentFeature::kTailSeconds;
}

// The wave reply must be present, because its bytes are dereferenced here. The aliasing shared_ptr
// points at the string inside the reply but shares ownership of the whole reply, which therefore
// outlives the fragment's own reference as long as the audio is held.
long AddFragmentAudioToEngine(const std::shared_ptr<FragmentFeature>& fragment, int& error_code) {
  const double start = fragment->GetStartInSec();
  EngineFragmentAudio audio;
  // A share of the reply's own bytes: the engine decodes them and keeps no copy.
  audio.encoded =
      std::shared_ptr<const std::string>(fragment->wave_reply_, &fragment->wave_reply_->wavedata());
  audio.start = start;
  audio.end = SungAudioEnd(*fragment);
  audio.fade_in_start = fragment->fade_start1_;
  audio.fade_in_end = fragment->fade_end1_;
  audio.fade_out_start = fragment->fade_start2_;
  audio.fade_out_end = fragment->fade_end2_;
  const auto* phones = BaseStagePhones(*fragment);
  if (phones == nullptr || phones->size() < kFewestPhonesForFades) {
    // An end equal to its start makes a window of zero length, which is how "no fade" is
    // expressed.
    audio.fade_in_end = audio.fade_in_start;
    audio.fade_out_end = audio.fade_out_start;
  } else {
    // When neither value is above 0 the window is left alone; otherwise the stored end is replaced
    // by one computed from the phone's start.
    if (audio.fade_in_end > 0 || audio.fade_in_start > 0) {
      audio.fade_in_end = FadeEndAtPhone(start, audio.fade_in_start, (*phones)[kFadeInPhoneIndex]);
    }
    if (audio.fade_out_end > 0 || audio.fade_out_start > 0) {
      audio.fade_out_end = FadeEndAtPhone(start, audio.fade_out_start,
                                          (*phones)[phones->size() - kFadeOutPhoneFromEnd]);
    }
  }
  RenderingEngine* engine = RenderingEngine::instance();
  audio.sample_rate = engine->GetSampleRate();
  const PatternID& id = fragment->get_pattern_id();
  const long engine_id = engine->AddAISingerFragment(id.audio_track_id, id.audio_pattern_id, audio);
  if (engine_id == -1) error_code = kAudioSetErrorCode;
  return engine_id;
}

}  // namespace cantiva
