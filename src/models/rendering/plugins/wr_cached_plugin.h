#pragma once

#include <memory>

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Fills a fresh fragment's missing replies from the result cache and applies what it finds:
// base and addition results to the current work, a complete fragment's audio to the engine.
class WRCachedPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_cached_plugin";

  // `error_code` (0 on entry) becomes 11 when the engine refuses the audio.
  void ReadCacheToFragment(ResultCache& cache, const std::shared_ptr<FragmentFeature>& fragment,
                           const unsigned long& cache_id, int& error_code,
                           const RenderingTarget& target);
};

// The rendering error code of an engine that refused a sung fragment.
inline constexpr int kAudioSetErrorCode = 11;

// Whether the fragment holds its base-stage (rap or base, by its rap flag), addition and
// wave replies.
bool IsFragmentComplete(const FragmentFeature& fragment);
// Whether it holds its base-stage reply.
bool HasBaseStageReply(const FragmentFeature& fragment);

// Where the fragment's sung audio ends: its end without the tail, in seconds from the pattern
// start.
double SungAudioEnd(const FragmentFeature& fragment);

// Hands the fragment's sung audio to its pattern in the engine; the engine's fragment id, or
// -1 with `error_code` set to 11 when the engine refuses it.
long AddFragmentAudioToEngine(const std::shared_ptr<FragmentFeature>& fragment, int& error_code);

}  // namespace cantiva
