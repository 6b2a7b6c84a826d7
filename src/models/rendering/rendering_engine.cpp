/*
 * Forwards the pipeline's audio requests to the static functions of ContextBridge and keeps no
 * state. The id returned when a fragment is added is the one to pass, with the same track and
 * pattern ids, to remove it again.
 */
#include "models/rendering/rendering_engine.h"

#include "audio/context_bridge.h"
#include "models/rendering/engine_fragment_factory.h"
#include "util/single_instance.h"

namespace cantiva {

RenderingEngine* RenderingEngine::instance() { return SingleInstance<RenderingEngine>::Get(); }

int RenderingEngine::GetSampleRate() { return ContextBridge::GetSampleRate(); }

long RenderingEngine::AddAISingerFragment(int audio_track_id, long audio_pattern_id,
                                          const EngineFragmentAudio& audio) {
  // The plain audio description becomes an engine fragment only here, so callers need not know the
  // engine's own type.
  return ContextBridge::AddAISingerFragment(audio_track_id, audio_pattern_id,
                                            MakeEngineFragment(audio));
}

bool RenderingEngine::RemoveAISingerFragment(int audio_track_id, long audio_pattern_id,
                                             long fragment_id) {
  return ContextBridge::RemoveAISingerFragment(audio_track_id, audio_pattern_id, fragment_id);
}

void RenderingEngine::RemoveAllFragments(int audio_track_id, long audio_pattern_id) {
  ContextBridge::RemoveAllFragments(audio_track_id, audio_pattern_id);
}

}  // namespace cantiva
