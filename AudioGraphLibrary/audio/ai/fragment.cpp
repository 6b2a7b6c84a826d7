#include "audio/ai/fragment.h"

#include <glog/logging.h>

#include <cstdlib>

#include "audio/engine_ids.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

Fragment::Fragment(const std::uint8_t* bytes, std::size_t length, double start, double end,
                   double fadeStart1, double fadeEnd1, double fadeStart2, double fadeEnd2,
                   int sampleRate)
    : Fragment(NextEngineObjectId(), std::vector<std::uint8_t>(bytes, bytes + length),
               Times{start, end, fadeStart1, fadeEnd1, fadeStart2, fadeEnd2}, sampleRate) {}

Fragment::Fragment(std::int64_t id, std::vector<std::uint8_t> bytes, const Times& times,
                   int sampleRate)
    : id_(id), encoded_(std::move(bytes)), times_(times), sampleRate_(sampleRate) {
  decode();
}

std::shared_ptr<Fragment> Fragment::rebuiltAt(int sampleRate) const {
  return std::shared_ptr<Fragment>(new Fragment(id_, encoded_, times_, sampleRate));
}

void Fragment::decode() {
  const auto toSamples = [this](double seconds) { return static_cast<int>(seconds * sampleRate_); };
  start_ = toSamples(times_.start);
  end_ = start_;
  fadeStart1_ = toSamples(times_.fadeStart1);
  fadeEnd1_ = toSamples(times_.fadeEnd1);
  fadeStart2_ = toSamples(times_.fadeStart2);
  fadeEnd2_ = toSamples(times_.fadeEnd2);

  media::FFmpegAudioDecoder decoder;
  const AudioProperties mono{1, sampleRate_, sample_format::kFloat};
  if (!decoder.OpenFromMemory(encoded_.data(), encoded_.size(), &mono)) {
    LOG(ERROR) << "Open failed";
    return;
  }
  float* values = nullptr;
  const std::uint64_t count = decoder.ReadAllFrameWithDuration(&values, times_.end - times_.start);
  decoder.close();
  if (values != nullptr) {
    samples_.assign(values, values + count);
    std::free(values);
  }
  const auto frames = static_cast<std::int64_t>(samples_.size());
  end_ = start_ + static_cast<int>(frames);
  if (frames > kEdgeRampFrames) {
    for (int i = 0; i < kEdgeRampFrames; ++i) {
      samples_[i] *= static_cast<float>(i) / kEdgeRampFrames;
    }
    for (std::int64_t k = frames - kEdgeRampFrames; k < frames; ++k) {
      samples_[k] *= static_cast<float>(frames - k) / kEdgeRampFrames;
    }
  }
}

}  // namespace audio
