#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/audio_properties.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

namespace media {

// Decodes one whole encoded stream (a file, or bytes in memory) into one buffer of interleaved
// float samples in a requested channel count and rate. Used for one open, one full read and one
// close; each decoder is used by one thread at a time. Failures are logged and reported by the
// result (false, or a count of 0).
class FFmpegAudioDecoder {
 public:
  FFmpegAudioDecoder();
  ~FFmpegAudioDecoder();

  FFmpegAudioDecoder(const FFmpegAudioDecoder&) = delete;
  FFmpegAudioDecoder& operator=(const FFmpegAudioDecoder&) = delete;

  // Opens a file for output in `properties`, or, when it is null, in the source's channel count
  // at 44100 Hz in interleaved float.
  bool open(const std::string& path, const audio::AudioProperties* properties);
  // Opens a file for output in the source's channel count at `sampleRate` in interleaved float.
  bool open(const std::string& path, int sampleRate);
  // Opens an encoded stream held in memory; the bytes are not copied and must outlive the read.
  bool OpenFromMemory(const std::uint8_t* bytes, std::size_t length,
                      const audio::AudioProperties* properties);

  // The container's duration in microseconds as it reports it; 0 while closed.
  std::int64_t getDuration() const;
  int getSrcChannels() const;
  audio::AudioProperties outputProperties() const;

  // Decodes the whole stream into a new zero-filled buffer of exactly channels × trunc(rate ×
  // seconds) values, stored in `*out` (free it with std::free), and returns that count: shorter
  // audio leaves zeros at the end, longer audio is cut. 0 on failure.
  std::uint64_t ReadAllFrameWithDuration(float** out, double seconds);
  // The same, sized from the container's duration; refuses a stream without a known duration.
  std::uint64_t readAllFrame(float** out);

  // Releases everything the open made; safe on a closed decoder.
  void close();

 private:
  enum class SourceKind { kFile, kMemory };

  bool openInput(SourceKind kind, const std::string& path);
  bool openDecoder(SourceKind kind, const std::string& path);
  bool prepareOutput(bool compareChannels);
  // Takes the output format asked for, or the stream's channels as float at the engine rate when
  // none is given, and prepares the resampler for it.
  bool prepareOutputAs(const audio::AudioProperties* properties);
  bool openMemoryInput();
  static int ReadMemory(void* opaque, std::uint8_t* buffer, int size);

  // Appends the values of one decoded frame to the output; false when the buffer is full.
  bool takeFrame(float* outBuffer, std::uint64_t count, std::uint64_t& written, float* scratch,
                 int scratchFrames);
  // Receives every frame the decoder has ready; false when the read must end.
  bool receiveFrames(float* outBuffer, std::uint64_t count, std::uint64_t& written, float* scratch,
                     int scratchFrames, bool& full);

  static constexpr int kInputBufferSize = 4096;

  AVFormatContext* format_ = nullptr;
  AVCodecContext* codecContext_ = nullptr;
  SwrContext* resampler_ = nullptr;
  const AVCodec* codec_ = nullptr;
  AVIOContext* memoryInput_ = nullptr;
  const std::uint8_t* memoryCursor_ = nullptr;
  std::size_t memoryLeft_ = 0;
  std::uint8_t* inputBuffer_ = nullptr;
  int inputBufferSize_ = kInputBufferSize;
  AVPacket* packet_ = nullptr;
  AVFrame* frame_ = nullptr;
  int channels_ = 2;
  int sampleRate_ = audio::kDefaultSampleRate;
  int sampleFormat_ = audio::sample_format::kFloat;
  int streamIndex_ = -1;
};

}  // namespace media
