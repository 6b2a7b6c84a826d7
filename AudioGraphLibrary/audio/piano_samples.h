#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <mutex>
#include <vector>

namespace audio {

// The piano's decoded key samples, shared by every piano and singer node of the process: one
// buffer of interleaved stereo float values per key from kFirstKey to kLastKey, each exactly
// kSampleSeconds long. The encoded bytes are kept, so a change of the engine rate decodes every
// key again. Processing threads read through a Reader; a replaced buffer is released only once no
// Reader can still see it, on the thread that replaced it.
class PianoSamples {
 public:
  static constexpr int kFirstKey = 24;
  static constexpr int kLastKey = 95;
  static constexpr double kSampleSeconds = 2.3;

  struct Sample {
    std::vector<float> values;  // interleaved stereo
    std::int64_t length() const { return static_cast<std::int64_t>(values.size()); }
  };

  static PianoSamples& instance();

  static bool hasKey(int key) { return key >= kFirstKey && key <= kLastKey; }

  // Decodes `bytes` for `key` at the current rate and keeps them; false for a key outside the
  // range (nothing changes) and for bytes that cannot be decoded (the key keeps its sample).
  bool load(int key, std::vector<unsigned char> bytes);
  // Decodes every loaded key again at `sampleRate`, unless that is the current rate.
  void setSampleRate(int sampleRate);

  // While a Reader lives, the samples it returns stay valid.
  class Reader {
   public:
    explicit Reader(const PianoSamples& samples) : samples_(samples) {
      samples_.readers_.fetch_add(1);
    }
    ~Reader() { samples_.readers_.fetch_sub(1); }
    Reader(const Reader&) = delete;
    Reader& operator=(const Reader&) = delete;
    // Null for a key without a sample.
    const Sample* sample(int key) const {
      return hasKey(key) ? samples_.keys_[key - kFirstKey].load() : nullptr;
    }

   private:
    const PianoSamples& samples_;
  };

  // Forgets every sample (for tests that need a fresh store).
  void clear();

 private:
  PianoSamples() = default;
  ~PianoSamples();
  void replace(int key, Sample* sample);
  static std::unique_ptr<Sample> decode(const std::vector<unsigned char>& bytes, int sampleRate);

  static constexpr int kKeys = kLastKey - kFirstKey + 1;
  std::array<std::atomic<Sample*>, kKeys> keys_{};
  std::array<std::vector<unsigned char>, kKeys> encoded_;
  std::atomic<int> sampleRate_{44100};
  mutable std::atomic<int> readers_{0};
  std::mutex writeMutex_;
};

}  // namespace audio
