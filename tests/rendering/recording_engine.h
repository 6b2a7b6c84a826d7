#pragma once

#include <QMap>
#include <QSet>
#include <atomic>
#include <mutex>
#include <utility>

#include "models/rendering/rendering_engine.h"

namespace cantiva::test {

// The audio engine as the pipeline sees it, recording the sung fragments it holds per
// (engine track, engine pattern). Thread-safe.
class RecordingEngine : public RenderingEngine {
 public:
  using PatternKey = std::pair<int, long>;

  int GetSampleRate() override { return sample_rate.load(); }
  long AddAISingerFragment(int audio_track_id, long audio_pattern_id,
                           const EngineFragmentAudio& audio) override;
  bool RemoveAISingerFragment(int audio_track_id, long audio_pattern_id, long fragment_id) override;
  void RemoveAllFragments(int audio_track_id, long audio_pattern_id) override;

  QSet<long> FragmentsOf(int audio_track_id, long audio_pattern_id) const;
  int added() const;
  // The audio of the last added fragment.
  EngineFragmentAudio last_added() const;

  std::atomic<int> sample_rate{48000};
  // While set, every fragment is refused (-1).
  std::atomic<bool> refuse{false};

 private:
  mutable std::mutex mutex_;
  QMap<PatternKey, QSet<long>> fragments_;
  long next_id_ = 1;
  int added_ = 0;
  EngineFragmentAudio last_added_;
};

}  // namespace cantiva::test
