/*
 * Keeps one clip of a song as decoded stereo samples, together with its real and play ranges in
 * samples at the current rate. Audio comes from a file through a decode target and is published in
 * `audio_`; a transposed copy goes to `shifted_`, and the pitch decides which of the two is heard.
 * Changes of source, rate and pitch hold `rebuild_` while they prepare a buffer, then swap it in.
 * Playback and waveform code take no such lock and read through a guarded reader, treating a null
 * buffer as no audio.
 */
#include "audio/audio/raw_audio_pattern.h"

#include <glog/logging.h>
#include <soundtouch/BPMDetect.h>
#include <soundtouch/SoundTouch.h>

#include <cmath>
#include <optional>

#include "audio/audio/clip_decode_target.h"
#include "audio/engine_ids.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

namespace {

// SoundTouch is fed through an interleaving buffer of this many floats.
constexpr int kInterleavedFloats = 6720;

int Truncated(double seconds, int rate) { return static_cast<int>(seconds * rate); }

// A clip's audio decoded at its rate, and the channel count of its source.
struct DecodedClip {
  std::unique_ptr<RawAudioPattern::Buffer> audio;
  int channels = 0;
  // Frames actually decoded, without the silence that the buffer may hold after them.
  int frames = 0;
};

// Decodes `path` at `rate` straight into the buffer that `makeTarget(source channels, expected
// frames)` gives; nothing (logged) when the file does not open, yields no audio, or holds more
// than a clip may.
template <typename MakeTarget>
std::optional<DecodedClip> DecodeClip(const std::string& path, int rate, MakeTarget&& makeTarget) {
  media::FFmpegAudioDecoder decoder;
  if (decoder.open(path, rate, sample_format::kFloatPlanar)) {
    const int channels = decoder.getSrcChannels();
    ClipDecodeTarget target = makeTarget(channels, decoder.expectedFrames());
    const bool decoded = decoder.readAll(target);
    // Tested before `decoded`, since an overflowed target may hold just part of the audio. Nothing
    // is returned then, and the path is logged below as well.
    if (target.overflowed()) {
      LOG(ERROR) << "Audio longer than " << media::FFmpegAudioDecoder::kMaxDecodedSeconds
                 << " seconds is refused";
    } else if (decoded) {
      const int frames = target.written();
      // The release gives null when memory runs out, which ends in the failure path too.
      if (auto audio = target.release()) return DecodedClip{std::move(audio), channels, frames};
    }
  }
  LOG(ERROR) << "Decode failed, path " << path;
  return std::nullopt;
}

// A buffer of `frames` frames holding at most `count` decoded frames.
auto FixedLength(int frames, int count) {
  // With `frames` one above `count`, the buffer ends in at least one silent frame; with both
  // equal, the audio may fill it to the end.
  return [frames, count](int channels, std::int64_t) {
    return ClipDecodeTarget::Fixed(channels, frames, count);
  };
}

// A buffer of all the decoded frames and one silent frame after them.
auto WholeFile(int rate) {
  return [rate](int channels, std::int64_t expected) {
    return ClipDecodeTarget::Growing(
        channels, expected, static_cast<int>(rate * media::FFmpegAudioDecoder::kMaxDecodedSeconds));
  };
}

}  // namespace

// Decodes within the constructor, so the caller waits for the file. A negative play time or a
// failed decode leaves a pattern without audio rather than throwing.
RawAudioPattern::RawAudioPattern(double realStart, double realEnd, double playStart, double playEnd,
                                 std::string path, int sampleRate)
    : id_(NextEngineObjectId()), sampleRate_(sampleRate), path_(std::move(path)) {
  if (playStart < 0 || playEnd < 0) {
    LOG(ERROR) << "negative parameters";
    return;
  }
  const auto rs = static_cast<int>(std::ceil(realStart * sampleRate));
  const auto ps = static_cast<int>(std::ceil(playStart * sampleRate));
  real_.set(rs, rs);
  play_.set(ps, ps);
  // The normal case: the clip is as long as its file, whatever ends were passed.
  const bool wholeFile = realStart - realEnd <= kPitchEpsilon;
  if (!wholeFile) {
    real_.set(rs, Truncated(realEnd, sampleRate));
    play_.set(ps, Truncated(playEnd, sampleRate));
  }
  auto decoded =
      wholeFile ? DecodeClip(path_, sampleRate, WholeFile(sampleRate))
                : DecodeClip(path_, sampleRate, FixedLength(real_.length() + 1, real_.length()));
  if (!decoded) {
    // Both ranges collapse to their starts, so no length is claimed for audio that does not exist.
    real_.set(rs, rs);
    play_.set(ps, ps);
    return;
  }
  channels_.store(decoded->channels);
  // The ends follow from what was decoded: a start of 1 s at 44100 and 88200 frames give a real
  // range of 44100 to 132300. The silent frame after the audio is not counted.
  if (wholeFile) {
    real_.set(rs, rs + decoded->frames);
    play_.set(ps, ps + decoded->frames);
  }
  audio_.reset(std::move(decoded->audio));
}

bool RawAudioPattern::setRange(double realStart, double realEnd, double playStart, double playEnd,
                               bool apply) {
  if (!apply) {
    return true;
  }
  // The present length caps the new one, so this call can shorten the real range but not lengthen
  // it.
  const int currentLength = real_.length();
  LOG(INFO) << "setRange"
            << "realStart " << realStart << ", realEnd " << realEnd << ", playStart " << playStart
            << ", playEnd " << playEnd << ", realLength " << currentLength;
  const int rate = sampleRate();
  // Frame 0 of the buffer sounds at the real start, so a new start shifts the audio in time
  // instead of trimming its head.
  const int rs = Truncated(realStart, rate);
  // At 44100 with a current length of 44100, a range of 1 s to 3 s becomes 44100 to 88200, and a
  // play end of 2.5 s is cut to 88200 as well.
  const int re = rs + std::min(Truncated(realEnd, rate) - rs, currentLength);
  const int ps = Truncated(playStart, rate);
  const int pe = std::min(Truncated(playEnd, rate), re);
  real_.set(rs, re);
  play_.set(ps, pe);
  return true;
}

// Unlike `setRange`, this applies no cap, so the range may become longer than the buffer; readers
// therefore check the buffer's own length.
void RawAudioPattern::setRealRange(double start, double end) {
  real_.set(Truncated(start, sampleRate()), Truncated(end, sampleRate()));
}

void RawAudioPattern::setPlayRange(double start, double end) {
  play_.set(Truncated(start, sampleRate()), Truncated(end, sampleRate()));
}

void RawAudioPattern::move(double) {}

// Gives the stored samples back as seconds, so a time set earlier may return slightly smaller:
// 1.00001 s at 44100 comes back as 1.0.
void RawAudioPattern::getRealRange(double& start, double& end) const {
  start = static_cast<double>(real_.start()) / sampleRate();
  end = static_cast<double>(real_.end()) / sampleRate();
}

void RawAudioPattern::getPlayRange(double& start, double& end) const {
  start = static_cast<double>(play_.start()) / sampleRate();
  end = static_cast<double>(play_.end()) / sampleRate();
}

double RawAudioPattern::getRealDuration() const {
  return static_cast<double>(real_.length()) / sampleRate();
}

double RawAudioPattern::getPlayDuration() const {
  return static_cast<double>(play_.length()) / sampleRate();
}

bool RawAudioPattern::setSource(const std::string& path) {
  std::lock_guard lock(rebuild_);
  // The new file is fitted to the clip's present length: a longer one is cut, a shorter one is
  // followed by silence, and the ranges stay as they are.
  auto decoded = DecodeClip(path, sampleRate(), FixedLength(real_.length(), real_.length()));
  if (!decoded) {
    return false;
  }
  // Swapped in after the decode has succeeded, so a failure leaves the previous audio in place.
  audio_.reset(std::move(decoded->audio));
  return true;
}

void RawAudioPattern::SampleRateChange(int newRate) {
  std::lock_guard lock(rebuild_);
  const int oldRate = sampleRate();
  if (newRate <= 0 || newRate == oldRate) {
    return;
  }
  // Ranges and rate change before decoding, because the frame count below comes from the rescaled
  // range and `transpose` reads the stored rate.
  real_.rescale(oldRate, newRate);
  play_.rescale(oldRate, newRate);
  sampleRate_.store(newRate);
  auto decoded = DecodeClip(path_, newRate, FixedLength(real_.length() + 1, real_.length()));
  if (!decoded) {
    // Samples at the old rate no longer match the rescaled ranges, so both buffers go and the clip
    // falls silent.
    audio_.reset(nullptr);
    shifted_.reset(nullptr);
    return;
  }
  // Stored before transposing, as `transpose` takes its channel count from here.
  channels_.store(decoded->channels);
  auto audio = std::move(decoded->audio);
  // A transposed clip sounds its shifted audio, which must follow the new rate as well.
  if (std::fabs(pitch()) >= kPitchEpsilon) {
    shifted_.reset(transpose(*audio, pitch()));
  }
  // Has to follow the transposition, which still reads the buffer that is moved away here.
  audio_.reset(std::move(audio));
}

void RawAudioPattern::SetPitch(float semitones) {
  LOG(INFO) << "SetPitch"
            << ": " << semitones;
  std::lock_guard lock(rebuild_);
  // The shift starts from the untransposed audio, so calls do not add up: going from 3 to 5
  // semitones shifts the original by 5, not the shifted copy by 2.
  const GuardedPointer<Buffer>::Reader reader(audio_);
  const Buffer* audio = reader.get();
  // Without audio the request is dropped and `pitch()` keeps its value.
  if (audio == nullptr || audio->getNumSamples() == 0) {
    return;
  }
  if (std::fabs(pitch() - semitones) < kPitchEpsilon) {
    return;
  }
  if (std::fabs(semitones) >= kPitchEpsilon) {
    shifted_.reset(transpose(*audio, semitones));
  }
  // Stored after the shifted buffer is in place, so a reader that sees a pitch where there was
  // none finds audio to go with it. Returning to zero needs just this store, since `sounding()`
  // then picks `audio_` again.
  pitch_.store(semitones);
}

// Gives a buffer exactly as long as its input: surplus output is discarded, and a shortfall stays
// silent from the initial clear. Tempo and rate are left unchanged so that only the pitch moves.
std::unique_ptr<RawAudioPattern::Buffer> RawAudioPattern::transpose(const Buffer& audio,
                                                                    float semitones) const {
  const int frames = audio.getNumSamples();
  auto shifted = std::make_unique<Buffer>(2, frames);
  shifted->clear();
  const int channels = ChannelCount();
  if (channels < 1 || channels > 2) {
    return shifted;  // such files sound silent, shifted or not
  }
  soundtouch::SoundTouch stretch;
  stretch.setSampleRate(static_cast<unsigned>(sampleRate()));
  stretch.setChannels(static_cast<unsigned>(channels));
  stretch.setTempoChange(0);
  stretch.setPitchSemiTones(semitones);
  stretch.setRateChange(0);
  // Half the float buffer per chunk: 3360 frames for mono, 1680 for stereo.
  const int chunkFrames = kInterleavedFloats / channels / 2;
  std::vector<float> interleaved(kInterleavedFloats);
  int written = 0;
  // Drains what is ready until nothing comes, even once the result is full. It reuses
  // `interleaved`, which is fine because SoundTouch has copied the input by then.
  const auto receive = [&] {
    for (;;) {
      const auto received = static_cast<int>(
          stretch.receiveSamples(interleaved.data(), static_cast<unsigned>(chunkFrames)));
      if (received == 0) {
        return;
      }
      for (int f = 0; f < received && written < frames; ++f, ++written) {
        const float left = interleaved[static_cast<std::size_t>(f) * channels];
        const float right = channels == 2 ? interleaved[static_cast<std::size_t>(f) * 2 + 1] : left;
        shifted->setSample(0, written, left);
        shifted->setSample(1, written, right);
      }
    }
  };
  for (int first = 0; first < frames; first += chunkFrames) {
    const int count = std::min(chunkFrames, frames - first);
    for (int f = 0; f < count; ++f) {
      for (int c = 0; c < channels; ++c) {
        interleaved[static_cast<std::size_t>(f) * channels + c] = audio.getSample(c, first + f);
      }
    }
    stretch.putSamples(interleaved.data(), static_cast<unsigned>(count));
    receive();
  }
  // SoundTouch holds samples back while processing; without the flush the end of the clip would be
  // missing.
  stretch.flush();
  receive();
  return shifted;
}

float RawAudioPattern::GetBPM() const {
  const GuardedPointer<Buffer>::Reader reader(audio_);
  const Buffer* audio = reader.get();
  if (audio == nullptr) {
    return 0.0f;
  }
  // Feeds the first channel alone, and the untransposed audio, as a pitch shift leaves the tempo
  // alone.
  soundtouch::BPMDetect detect(1, sampleRate());
  detect.inputSamples(audio->getReadPointer(0), audio->getNumSamples());
  return detect.getBpm();
}

// Returns the guarded pointer, not the buffer, so each caller opens its own reader for as long as
// it uses the samples.
const GuardedPointer<RawAudioPattern::Buffer>& RawAudioPattern::sounding() const {
  return std::fabs(pitch()) >= kPitchEpsilon ? shifted_ : audio_;
}

// Copies whole channels out. With no audio it returns no lists and leaves `duration` and
// `sampleRate` untouched.
RawAudioPattern::SampleLists RawAudioPattern::GetInformation(double& duration,
                                                             int& sampleRate) const {
  const GuardedPointer<Buffer>::Reader reader(sounding());
  const Buffer* buffer = reader.get();
  if (buffer == nullptr || buffer->getNumSamples() == 0) {
    return {};
  }
  const int frames = buffer->getNumSamples();
  SampleLists lists;
  lists.emplace_back(buffer->getReadPointer(0), buffer->getReadPointer(0) + frames);
  // A mono source has the same samples in both channels, so one list is enough.
  if (ChannelCount() > 1) {
    lists.emplace_back(buffer->getReadPointer(1), buffer->getReadPointer(1) + frames);
  }
  sampleRate = this->sampleRate();
  // Uses the rate assigned just above, and counts the whole buffer including any silent frame at
  // its end.
  duration = static_cast<double>(frames) / sampleRate;
  return lists;
}

// `start` is in seconds from the real start. Each point is a single sample picked at its time, not
// a peak or an average over the interval.
RawAudioPattern::SampleLists RawAudioPattern::getWaveform(double start, double duration,
                                                          int pointsPerSecond) const {
  const double rate = sampleRate();
  const double length = real_.length() / rate;
  if (start > length || pointsPerSecond <= 0) {
    return {};
  }
  const GuardedPointer<Buffer>::Reader reader(sounding());
  const Buffer* buffer = reader.get();
  const int channels = ChannelCount() > 1 ? 2 : 1;
  SampleLists lists(static_cast<std::size_t>(channels));
  if (buffer == nullptr) {
    return lists;
  }
  // Points stop at the clip's end: at 100 points per second, a start of 1.75 s in a 2 s clip gives
  // at most 25.
  const auto points =
      static_cast<std::int64_t>(pointsPerSecond * std::min(duration, length - start));
  for (std::int64_t i = 0; i < points; ++i) {
    // At 44100 with a start of 1 s and 100 points per second, point 3 is frame 44100 + 1323 =
    // 45423.
    const auto frame = static_cast<std::int64_t>(rate * start + i * rate / pointsPerSecond);
    if (frame >= buffer->getNumSamples()) {
      break;
    }
    for (int c = 0; c < channels; ++c) {
      lists[c].push_back(buffer->getSample(c, static_cast<int>(frame)));
    }
  }
  return lists;
}

// `first` and `last` are song positions in samples, and `outputStart` is the position of the
// output's first sample. The caller keeps the span inside `output` and applies the play range
// itself, as neither is checked here.
void RawAudioPattern::copyInto(juce::AudioBuffer<float>& output, int outputStart, int first,
                               int last) const {
  const GuardedPointer<Buffer>::Reader reader(sounding());
  const Buffer* buffer = reader.get();
  if (buffer == nullptr) {
    return;
  }
  // Read once, so the limits and the copy offsets agree even if the range is changed meanwhile.
  const int realStart = real_.start();
  // Nothing before the audio's first frame or past its last is read.
  first = std::max(first, realStart);
  last = std::min(last, realStart + buffer->getNumSamples());
  if (first >= last) {
    return;
  }
  for (int channel = 0; channel < output.getNumChannels(); ++channel) {
    // With a real start of 1000 and an output start of 900, a request for 900 to 1412 writes 412
    // samples from output index 100, reading from buffer frame 0. The buffer has two channels, so
    // further output channels repeat them in turn.
    output.copyFrom(channel, first - outputStart, *buffer, channel % 2, first - realStart,
                    last - first);
  }
}

}  // namespace audio
