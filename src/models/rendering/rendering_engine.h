#pragma once

#include <memory>
#include <string>

namespace cantiva {

// A sung fragment as the pipeline hands it to the audio engine: the encoded audio and its
// times in seconds from the pattern start. The engine's fragment keeps a share of the encoded
// bytes (of the service's reply) rather than a copy.
struct EngineFragmentAudio {
  std::shared_ptr<const std::string> encoded;
  double start = 0;
  double end = 0;
  double fade_in_start = 0;
  double fade_in_end = 0;
  double fade_out_start = 0;
  double fade_out_end = 0;
  int sample_rate = 0;
};

// What the rendering pipeline asks of the audio engine, forwarded to its static facade.
// Callable from the provider thread and the task threads. Tests install a stand-in with
// ScopedInstanceOverride<RenderingEngine>.
class RenderingEngine {
 public:
  static RenderingEngine* instance();

  virtual ~RenderingEngine() = default;

  // The engine's output rate; 0 while it shuts down.
  virtual int GetSampleRate();
  // The engine's id of the added fragment; -1 when the engine refused it.
  virtual long AddAISingerFragment(int audio_track_id, long audio_pattern_id,
                                   const EngineFragmentAudio& audio);
  virtual bool RemoveAISingerFragment(int audio_track_id, long audio_pattern_id, long fragment_id);
  // Negative ids stand for every singing track or every pattern.
  virtual void RemoveAllFragments(int audio_track_id, long audio_pattern_id);
};

}  // namespace cantiva
