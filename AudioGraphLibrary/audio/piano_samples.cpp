/*
 * Decodes encoded piano samples to stereo float and publishes each key's buffer through an atomic
 * pointer, which processing threads read without a lock. load, setSampleRate and clear take
 * writeMutex_, so writers never interleave. They hand each new buffer to replace, which swaps the
 * pointer and then waits for the readers before it frees the old one.
 */
#include "audio/piano_samples.h"

#include <cstdlib>
#include <thread>

#include "audio/audio_properties.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

PianoSamples& PianoSamples::instance() {
  static PianoSamples samples;
  return samples;
}

PianoSamples::~PianoSamples() {
  for (auto& key : keys_) {
    delete key.exchange(nullptr);
  }
}

std::unique_ptr<PianoSamples::Sample> PianoSamples::decode(const std::vector<unsigned char>& bytes,
                                                           int sampleRate) {
  media::FFmpegAudioDecoder decoder;
  const AudioProperties stereo{2, sampleRate, sample_format::kFloat};
  if (!decoder.OpenFromMemory(bytes.data(), bytes.size(), &stereo)) {
    return nullptr;
  }
  float* values = nullptr;
  const std::uint64_t count = decoder.ReadAllFrameWithDuration(&values, kSampleSeconds);
  decoder.close();
  if (values == nullptr) {
    return nullptr;
  }
  auto sample = std::make_unique<Sample>();
  sample->values.assign(values, values + count);
  std::free(values);
  return sample;
}

// Takes ownership of `sample`; null empties the key. Callers hold writeMutex_ and pass a key in
// range. A thread with a live Reader must not come here, as the wait for zero readers would then
// not end.
void PianoSamples::replace(int key, Sample* sample) {
  Sample* previous = keys_[key - kFirstKey].exchange(sample);
  // A Reader that may have read `previous` announced itself before reading.
  while (readers_.load() != 0) {
    std::this_thread::yield();
  }
  delete previous;
}

bool PianoSamples::load(int key, std::vector<unsigned char> bytes) {
  if (!hasKey(key)) {
    return false;
  }
  std::lock_guard lock(writeMutex_);
  auto sample = decode(bytes, sampleRate_.load());
  if (sample == nullptr) {
    return false;
  }
  // Kept only after a successful decode, so a failed load leaves the old bytes in place.
  encoded_[key - kFirstKey] = std::move(bytes);
  replace(key, sample.release());
  return true;
}

void PianoSamples::setSampleRate(int sampleRate) {
  std::lock_guard lock(writeMutex_);
  if (sampleRate <= 0 || sampleRate == sampleRate_.load()) {
    return;
  }
  sampleRate_.store(sampleRate);
  for (int key = kFirstKey; key <= kLastKey; ++key) {
    const auto& bytes = encoded_[key - kFirstKey];
    if (!bytes.empty()) {
      // A failed decode empties the key, but its bytes stay for the next rate change.
      replace(key, decode(bytes, sampleRate).release());
    }
  }
}

void PianoSamples::clear() {
  std::lock_guard lock(writeMutex_);
  for (int key = kFirstKey; key <= kLastKey; ++key) {
    encoded_[key - kFirstKey].clear();
    replace(key, nullptr);
  }
}

}  // namespace audio
