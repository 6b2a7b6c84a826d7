#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "audio/gain_node.h"
#include "audio/level_meter.h"

namespace media {
class FFmpegAudioEncoder;
}

namespace audio {

// The last node of every track: volume, pan, the track's level meter, mute, and during a
// per-track export the writer of the track's stem file.
class PanoramaNode : public GainNode {
 public:
  static constexpr float kPanLimit = 10.0f;

  PanoramaNode();
  ~PanoramaNode() override;

  void processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi) override;

  // Pan from -10 (left) to 10 (right): the side away from the pan falls linearly to 0 at the
  // end, the other stays at 1. Values beyond the ends are taken as the end; NaN is ignored.
  void setPanorama(float pan);
  void setMute(bool muted) { muted_.store(muted, std::memory_order_relaxed); }
  float leftGain() const { return leftGain_.load(std::memory_order_relaxed); }
  float rightGain() const { return rightGain_.load(std::memory_order_relaxed); }
  bool muted() const { return muted_.load(std::memory_order_relaxed); }

  // Opens the stem file of this track (extension "wav", "mp3" or "m4a"; `bits` is the WAV sample
  // width or the MP3/M4A bit rate); false, with an error log, when it cannot be opened. The
  // input is read at the node's rate, which the engine keeps at its own. The export calls this
  // and ExportEnd from the thread that renders the graph, between blocks.
  bool ExportAudio(const std::string& path, int channels, int sampleRate, int bits);
  void UserBreak();
  // Closes the stem file; false when any write of it failed (a node that exports nothing: true).
  bool ExportEnd();
  void SetBitRate(int bitRate);
  bool exporting() const { return exporting_.load(std::memory_order_acquire); }

 private:
  std::atomic<float> leftGain_{1.0f};
  std::atomic<float> rightGain_{1.0f};
  LevelMeter meter_;
  std::atomic<bool> muted_{false};
  std::atomic<bool> exporting_{false};
  std::shared_ptr<media::FFmpegAudioEncoder> trackEncoder_;
};

}  // namespace audio
