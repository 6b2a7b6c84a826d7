#include "audio/ai/fragment.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <optional>

#include "audio/ai/pcm16_wav.h"
#include "audio/engine_ids.h"
#include "media/codec/decode_sink.h"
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

// The values as 16-bit levels on the step their peak needs.
QuantisedSamples Quantise(const float* values, std::size_t count) {
  QuantisedSamples samples;
  if (count == 0) return samples;
  const auto [lowest, highest] = std::minmax_element(values, values + count);
  samples.step = StepFor(*lowest, *highest);
  samples.levels.resize(count);
  for (std::size_t i = 0; i < count; ++i) {
    // Damaged audio can decode to non-finite values: they are heard as silence.
    const float value = std::isfinite(values[i]) ? values[i] : 0.0f;
    samples.levels[i] = static_cast<std::int16_t>(std::clamp(
        std::nearbyint(static_cast<double>(value) / samples.step), kLowestLevel, kHighestLevel));
  }
  return samples;
}

// `seconds` of `encoded` decoded to mono at `sampleRate` and quantised; no samples when it does
// not decode.
QuantisedSamples Decode(const std::string& encoded, double seconds, int sampleRate) {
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
  QuantisedSamples samples = Quantise(values, count);
  std::free(values);
  return samples;
}

// Writes decoded values straight into a mono 16-bit WAV file on the 16-bit step, a piece at a
// time, so that a long fragment's audio is never held decoded whole beside the file it becomes;
// gives up at the first value beyond full scale, which that step cannot hold. The file is as
// long as asked, padded with silence where the audio ends earlier.
class Pcm16WavSink final : public media::DecodeSink {
 public:
  Pcm16WavSink(std::int64_t frames, int sampleRate)
      : file_(MakeSilentPcm16Wav(frames, sampleRate)),
        samples_(file_.data() + file_.size() -
                 static_cast<std::size_t>(frames) * sizeof(std::int16_t)),
        frames_(frames),
        piece_(kPieceFrames),
        plane_(reinterpret_cast<std::uint8_t*>(piece_.data())) {}

  int offer(int frames) override { return std::min(frames, kPieceFrames); }
  std::uint8_t** planes() override { return &plane_; }
  bool take(int frames) override {
    const std::int64_t taken = std::min<std::int64_t>(frames, frames_ - written_);
    for (std::int64_t i = 0; i < taken; ++i) {
      // Damaged audio can decode to non-finite values: they are heard as silence.
      const float value = std::isfinite(piece_[i]) ? piece_[i] : 0.0f;
      if (value < kLowestLevel * kPcm16Step || value > kHighestLevel * kPcm16Step) {
        beyondFullScale_ = true;
        return false;
      }
      const auto level = static_cast<std::int16_t>(std::nearbyint(value / kPcm16Step));
      WritePcm16Level(samples_ + (written_ + i) * static_cast<std::int64_t>(sizeof level), level);
    }
    written_ += taken;
    return taken == frames;
  }
  bool full() const override { return written_ >= frames_; }

  bool beyondFullScale() const { return beyondFullScale_; }
  std::string& file() { return file_; }

 private:
  // Frames converted at a time: more than the resampler gives for one packet of the service's
  // audio, so the pieces follow the packets.
  static constexpr int kPieceFrames = 8192;

  std::string file_;
  char* samples_;
  const std::int64_t frames_;
  std::int64_t written_ = 0;
  bool beyondFullScale_ = false;
  std::vector<float> piece_;
  std::uint8_t* plane_;
};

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
  if (sampleRate <= 0 || !(seconds > 0.0) ||
      seconds > media::FFmpegAudioDecoder::kMaxDecodedSeconds ||
      InPlaceSamples(encoded, seconds, sampleRate)) {
    return {};
  }
  media::FFmpegAudioDecoder decoder;
  const AudioProperties mono{1, sampleRate, sample_format::kFloat};
  if (!decoder.OpenFromMemory(reinterpret_cast<const std::uint8_t*>(encoded.data()), encoded.size(),
                              &mono)) {
    return {};
  }
  Pcm16WavSink sink(static_cast<std::int64_t>(sampleRate * seconds), sampleRate);
  if (!decoder.readAll(sink) || sink.beyondFullScale()) return {};
  return std::move(sink.file());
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
    QuantisedSamples decoded = Decode(*encoded_, seconds, sampleRate_);
    pcm_ = std::move(decoded.levels);
    step_ = decoded.step;
    samples_ = reinterpret_cast<const char*>(pcm_.data());
    frames_ = static_cast<std::int64_t>(pcm_.size());
  }
  end_ = start_ + static_cast<int>(frames_);
}

}  // namespace audio
