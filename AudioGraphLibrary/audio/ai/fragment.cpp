#include "audio/ai/fragment.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "audio/ai/pcm16_wav.h"
#include "audio/engine_ids.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

namespace {

constexpr double kLowestLevel = std::numeric_limits<std::int16_t>::min();
constexpr double kHighestLevel = std::numeric_limits<std::int16_t>::max();
// The step of 16-bit PCM audio.
constexpr float kPcm16Step = 1.0f / 32768;

// The smallest power of two that puts every value of [lowest, highest] within 16 bits.
float StepFor(double lowest, double highest) {
  const double needed = std::max(highest / kHighestLevel, lowest / kLowestLevel);
  if (!(needed > 0.0) || !std::isfinite(needed)) return 1.0f;
  int exponent = 0;
  const double mantissa = std::frexp(needed, &exponent);
  if (mantissa == 0.5) --exponent;
  return static_cast<float>(std::ldexp(1.0, exponent));
}

struct QuantisedSamples {
  float step = 1.0f;
  std::vector<std::int16_t> levels;
};

// The values as 16-bit levels on the step their peak needs, or on `finest` where that is
// coarser.
QuantisedSamples Quantise(const float* values, std::size_t count, float finest) {
  QuantisedSamples samples;
  if (count == 0) return samples;
  const auto [lowest, highest] = std::minmax_element(values, values + count);
  samples.step = std::max(StepFor(*lowest, *highest), finest);
  samples.levels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Damaged audio can decode to non-finite values: they are heard as silence.
    const float value = std::isfinite(values[i]) ? values[i] : 0.0f;
    samples.levels[i] = static_cast<std::int16_t>(std::clamp(
        std::nearbyint(static_cast<double>(value) / samples.step), kLowestLevel, kHighestLevel));
  }
  return samples;
}

// `seconds` of `encoded` decoded to mono at `sampleRate` and quantised on a step no finer than
// `finest`; no samples when it does not decode.
QuantisedSamples Decode(const std::string& encoded, double seconds, int sampleRate, float finest) {
  media::FFmpegAudioDecoder decoder;
  const AudioProperties mono{1, sampleRate, sample_format::kFloat};
  const auto* bytes = reinterpret_cast<const std::uint8_t*>(encoded.data());
  if (!decoder.OpenFromMemory(bytes, encoded.size(), &mono)) {
    LOG(ERROR) << "Open failed";
    return {};
  }
  float* values = nullptr;
  const std::uint64_t count = decoder.ReadAllFrameWithDuration(&values, seconds);
  decoder.close();
  if (values == nullptr) return {};
  QuantisedSamples samples = Quantise(values, count, finest);
  std::free(values);
  return samples;
}

// The samples of `encoded` that a fragment `seconds` long at `sampleRate` plays in place.
std::optional<Pcm16Samples> InPlaceSamples(const std::string& encoded, double seconds,
                                           int sampleRate) {
  if (!(seconds > 0.0)) return std::nullopt;
  // As many as the decoder would give.
  const auto frames = static_cast<std::int64_t>(sampleRate * seconds);
  std::optional<Pcm16Samples> found = FindPcm16Samples(encoded, sampleRate);
  if (!found || found->frames < frames) return std::nullopt;
  found->frames = frames;
  return found;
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

std::string Fragment::PlayableInPlace(const std::string& encoded, double seconds, int sampleRate) {
  if (sampleRate <= 0 || !(seconds > 0.0) || InPlaceSamples(encoded, seconds, sampleRate)) {
    return {};
  }
  const QuantisedSamples samples = Decode(encoded, seconds, sampleRate, kPcm16Step);
  if (samples.levels.empty() || samples.step != kPcm16Step) return {};
  return MakePcm16Wav(samples.levels.data(), static_cast<std::int64_t>(samples.levels.size()),
                      sampleRate);
}

void Fragment::decode() {
  const auto toSamples = [this](double seconds) { return static_cast<int>(seconds * sampleRate_); };
  start_ = toSamples(times_.start);
  fadeStart1_ = toSamples(times_.fadeStart1);
  fadeEnd1_ = toSamples(times_.fadeEnd1);
  fadeStart2_ = toSamples(times_.fadeStart2);
  fadeEnd2_ = toSamples(times_.fadeEnd2);

  const double seconds = times_.end - times_.start;
  if (const auto found = InPlaceSamples(*encoded_, seconds, sampleRate_)) {
    samples_ = found->data;
    frames_ = found->frames;
    step_ = kPcm16Step;
  } else {
    QuantisedSamples decoded = Decode(*encoded_, seconds, sampleRate_, 0.0f);
    pcm_ = std::move(decoded.levels);
    step_ = decoded.step;
    samples_ = reinterpret_cast<const char*>(pcm_.data());
    frames_ = static_cast<std::int64_t>(pcm_.size());
  }
  end_ = start_ + static_cast<int>(frames_);
}

}  // namespace audio
