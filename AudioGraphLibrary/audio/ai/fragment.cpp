#include "audio/ai/fragment.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

#include "audio/engine_ids.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

namespace {

constexpr double kLowestLevel = std::numeric_limits<std::int16_t>::min();
constexpr double kHighestLevel = std::numeric_limits<std::int16_t>::max();

// The smallest power of two that puts every value of [lowest, highest] within 16 bits.
float StepFor(double lowest, double highest) {
  const double needed = std::max(highest / kHighestLevel, lowest / kLowestLevel);
  if (!(needed > 0.0) || !std::isfinite(needed)) return 1.0f;
  int exponent = 0;
  const double mantissa = std::frexp(needed, &exponent);
  if (mantissa == 0.5) --exponent;
  return static_cast<float>(std::ldexp(1.0, exponent));
}

}  // namespace

Fragment::Fragment(const std::uint8_t* bytes, std::size_t length, double start, double end,
                   double fadeStart1, double fadeEnd1, double fadeStart2, double fadeEnd2,
                   int sampleRate)
    : Fragment(std::make_shared<const std::string>(reinterpret_cast<const char*>(bytes), length),
               start, end, fadeStart1, fadeEnd1, fadeStart2, fadeEnd2, sampleRate) {}

Fragment::Fragment(std::shared_ptr<const std::string> encoded, double start, double end,
                   double fadeStart1, double fadeEnd1, double fadeStart2, double fadeEnd2,
                   int sampleRate)
    : Fragment(NextEngineObjectId(), std::move(encoded),
               Times{start, end, fadeStart1, fadeEnd1, fadeStart2, fadeEnd2}, sampleRate) {}

Fragment::Fragment(std::int64_t id, std::shared_ptr<const std::string> encoded, const Times& times,
                   int sampleRate)
    : id_(id), encoded_(std::move(encoded)), times_(times), sampleRate_(sampleRate) {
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
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded_->data());
  if (!decoder.OpenFromMemory(bytes, encoded_->size(), &mono)) {
    LOG(ERROR) << "Open failed";
    return;
  }
  float* values = nullptr;
  const std::uint64_t count = decoder.ReadAllFrameWithDuration(&values, times_.end - times_.start);
  decoder.close();
  if (values != nullptr) {
    store(values, count);
    std::free(values);
  }
  end_ = start_ + static_cast<int>(frames());
}

void Fragment::store(const float* values, std::size_t count) {
  if (count == 0) return;
  const auto [lowest, highest] = std::minmax_element(values, values + count);
  step_ = StepFor(*lowest, *highest);
  pcm_.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Damaged audio can decode to non-finite values: they are heard as silence.
    const float value = std::isfinite(values[i]) ? values[i] : 0.0f;
    pcm_[i] = static_cast<std::int16_t>(std::clamp(
        std::nearbyint(static_cast<double>(value) / step_), kLowestLevel, kHighestLevel));
  }
}

}  // namespace audio
