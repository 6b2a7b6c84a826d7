#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <atomic>
#include <cstdint>
#include <string>

#include "audio/audio_properties.h"

struct AVAudioFifo;
struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct AVStream;
struct SwrContext;

namespace media {

struct FFmpegApi;

// Writes one audio file (WAV, MP3 or M4A, chosen by the file name's extension) from blocks of
// planar float audio. Each encoder is used by one thread at a time and numbers its frames from
// its own sample counter, so several encoders can write at once. Failures are logged and reported
// by the results: a write that fails (a packet, the flush, the trailer or the close, as on a full
// disk) makes that call and every later one, up to close(), return false.
//
// FFmpeg is loaded by the first open of any encoder or decoder: an encoder made and destroyed
// unopened touches nothing of it, and an open fails, logged, when FFmpeg cannot be loaded.
class FFmpegAudioEncoder {
 public:
  static constexpr int kDefaultBitRate = 192000;
  // Samples per frame for encoders that accept any frame size (PCM).
  static constexpr int kVariableFrameSamples = 1024;

  FFmpegAudioEncoder();
  ~FFmpegAudioEncoder();

  FFmpegAudioEncoder(const FFmpegAudioEncoder&) = delete;
  FFmpegAudioEncoder& operator=(const FFmpegAudioEncoder&) = delete;

  // Bits per second for MP3 and M4A; set before `open`.
  void setBitRate(int bitsPerSecond) { bitRate_ = bitsPerSecond; }
  // Set when the user cancels an export: the file is then closed without its trailer.
  void setUserBreak(bool userBreak) { userBreak_.store(userBreak); }

  // Creates the file, sets up the encoder and the resampler and writes the header.
  bool open(const std::string& path, const audio::AudioProperties& inputProperties,
            const audio::AudioProperties& outputProperties);
  bool isOpen() const { return opened_; }
  // The output properties in use (an MP3 format the encoder does not list is replaced).
  audio::AudioProperties outputProperties() const { return output_; }

  int getFrameSamples() const;
  // Samples per channel handed to the encoder so far.
  std::int64_t frameCounter() const { return frameCounter_; }
  // Samples per channel the conversion buffer holds; it only grows.
  int conversionCapacity() const { return conversionCapacity_; }

  // Converts one block (channels = input channels, at the input rate) and encodes every whole
  // frame; with `final`, also the partial last frame, then drains the encoder. False once any
  // write of this file has failed.
  bool WriteAudioSampleBuffer(const juce::AudioBuffer<float>& buffer, bool final);
  // Converts and encodes one frame in the input format; null only drains.
  bool writeFrame(AVFrame* frame);
  // Drains the encoder; samples still waiting in the FIFO stay unencoded.
  bool flush();
  // Writes the trailer once (unless the user broke off) and frees the conversion buffer.
  bool stop();
  // stop(), then releases everything and closes the file. True only when a file was open and
  // every write of it, the close's included, succeeded.
  bool close();
  bool failed() const { return failed_; }

 private:
  bool openSteps(const std::string& path);
  bool chooseEncoder(const std::string& extension);
  bool openEncoderContext();
  bool ensureConversionCapacity(int samples);
  void encodeFifo(bool final);
  void sendAndWrite(AVFrame* frame);
  bool writePacket(AVPacket* packet);
  // Marks the file as failed; returns false for the caller to pass on.
  bool fail();
  void freeConversionBuffer();
  // Frees the FIFO, the frames, the encoder and the resampler.
  void freeCodingState();
  // Flushes and closes the file and frees the output context; a failed write marks the file.
  void closeOutput();

  // FFmpeg's functions, from the first open on.
  const FFmpegApi* api_ = nullptr;
  AVFormatContext* format_ = nullptr;
  SwrContext* resampler_ = nullptr;
  AVStream* stream_ = nullptr;
  const AVCodec* codec_ = nullptr;
  AVCodecContext* codecContext_ = nullptr;
  AVFrame* frame_ = nullptr;
  AVPacket* packet_ = nullptr;
  AVIOContext* file_ = nullptr;
  bool opened_ = false;
  std::atomic<bool> userBreak_{false};
  std::int64_t frameCounter_ = 0;
  audio::AudioProperties input_;
  audio::AudioProperties output_;
  AVAudioFifo* fifo_ = nullptr;
  int bitRate_ = kDefaultBitRate;
  std::uint8_t** conversion_ = nullptr;
  int conversionCapacity_ = 0;
  bool failed_ = false;
};

}  // namespace media
