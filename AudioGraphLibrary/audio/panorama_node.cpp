/*
 * Turns a pan position into two channel gains and runs each block through gain, meter, mute and
 * stem writer, in that order. Pan and mute are atomics that processBlock reads, so changing them
 * takes no lock. ExportAudio opens the encoder and raises exporting_; non-empty blocks are then
 * written until ExportEnd lowers the flag, flushes and closes.
 */
#include "audio/panorama_node.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>

#include "audio/engine_events.h"
#include "audio/export_format.h"
#include "media/codec/ffmpeg_audio_encoder.h"

namespace audio {

namespace {
constexpr int kStemInputChannels = 2;
}  // namespace

PanoramaNode::PanoramaNode() = default;
PanoramaNode::~PanoramaNode() = default;

void PanoramaNode::setPanorama(float pan) {
  // std::clamp would let NaN through, and both gains would become NaN.
  if (std::isnan(pan)) return;
  const float p = std::clamp(pan, -kPanLimit, kPanLimit);
  if (p >= 0.0f) {
    // A pan of 5 gives left 0.5 and right 1; -5 mirrors that.
    leftGain_.store(1.0f - p / kPanLimit, std::memory_order_relaxed);
    rightGain_.store(1.0f, std::memory_order_relaxed);
  } else {
    leftGain_.store(1.0f, std::memory_order_relaxed);
    rightGain_.store(1.0f + p / kPanLimit, std::memory_order_relaxed);
  }
}

void PanoramaNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  buffer.setNotClear();
  const int frames = buffer.getNumSamples();
  if (frames == 0) return;
  const float gains[2] = {volume() * leftGain(), volume() * rightGain()};
  for (int ch = 0; ch < std::min(buffer.getNumChannels(), 2); ++ch) {
    buffer.applyGain(ch, 0, frames, gains[ch]);
  }
  // Metered before mute, so a muted track still shows its level, while its stem receives silence.
  meter_.addBlock(buffer);
  const LevelMeter::Levels levels = meter_.rms();
  EngineEvents::onRMSCallback(trackId(), levels.left, levels.right);
  if (muted()) buffer.applyGain(0.0f);
  if (exporting()) trackEncoder_->WriteAudioSampleBuffer(buffer, false);
}

bool PanoramaNode::ExportAudio(const std::string& path, int channels, int sampleRate, int bits) {
  trackEncoder_ = std::make_shared<media::FFmpegAudioEncoder>();
  const AudioProperties input{kStemInputChannels, this->sampleRate(), sample_format::kFloatPlanar};
  const AudioProperties output{channels, sampleRate, exportSampleFormat(path, channels, bits)};
  if (exportTakesBitRate(path)) trackEncoder_->setBitRate(bits);
  if (!trackEncoder_->open(path, input, output)) {
    LOG(ERROR) << "Open " << path << " failed";
    return false;
  }
  // Raised only after a successful open; the release pairs with the acquire in exporting().
  exporting_.store(true, std::memory_order_release);
  return true;
}

void PanoramaNode::UserBreak() {
  if (trackEncoder_) trackEncoder_->setUserBreak(true);
}

bool PanoramaNode::ExportEnd() {
  if (!exporting_.exchange(false, std::memory_order_acq_rel)) return true;
  // The samples short of a whole encoder frame go in too, so the file ends where the range does.
  const bool flushed =
      trackEncoder_->WriteAudioSampleBuffer(juce::AudioBuffer<float>(kStemInputChannels, 0), true);
  // close comes first in the expression so that it runs even when the flush failed.
  return trackEncoder_->close() && flushed;
}

void PanoramaNode::SetBitRate(int bitRate) {
  if (trackEncoder_) trackEncoder_->setBitRate(bitRate);
}

}  // namespace audio
