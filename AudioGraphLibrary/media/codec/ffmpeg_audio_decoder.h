#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "audio/audio_properties.h"
#include "media/codec/decode_sink.h"
#include "media/codec/decode_target.h"

struct AVCodec;
struct AVCodecContext;
struct AVFormatContext;
struct AVFrame;
struct AVIOContext;
struct AVPacket;
struct SwrContext;

namespace media {

struct FFmpegApi;

// Decodes one whole encoded stream (a file, or bytes in memory) into one buffer of interleaved
// float samples in a requested channel count and rate, or into a sink of the caller's in
// interleaved or planar float. Used for one open, one full read and one
// close; each decoder is used by one thread at a time. Failures are logged and reported by the
// result (false, or a count of 0).
//
// The stream is followed frame by frame: a frame whose channel count, rate or sample format
// differs from the one before gets a converter set up for it; a stream above kMaxSampleRate
// does not open (or stops decoding there). No read holds more than kMaxDecodedSeconds of output.
//
// FFmpeg is loaded by the first open of any decoder or encoder: a decoder made and destroyed
// unopened touches nothing of it, and an open fails, logged, when FFmpeg cannot be loaded.
class FFmpegAudioDecoder {
 public:
  // The longest audio one full read yields, in seconds of output: the bound for one sung fragment
  // or one clip.
  static constexpr double kMaxDecodedSeconds = 3600.0;
  // The highest rate converted, from the stream or to the caller: the highest audio interfaces
  // offer. Setting up a converter takes time in proportion to the rate, so a header claiming
  // billions of Hz would hold the open for minutes.
  static constexpr int kMaxSampleRate = 768000;

  FFmpegAudioDecoder();
  ~FFmpegAudioDecoder();

  FFmpegAudioDecoder(const FFmpegAudioDecoder&) = delete;
  FFmpegAudioDecoder& operator=(const FFmpegAudioDecoder&) = delete;

  // Opens a file for output in `properties`, or, when it is null, in the source's channel count
  // at 44100 Hz in interleaved float.
  bool open(const std::string& path, const audio::AudioProperties* properties);
  // Opens a file for output in the source's channel count at `sampleRate` in float, interleaved
  // unless `sampleFormat` asks for planar.
  bool open(const std::string& path, int sampleRate,
            int sampleFormat = audio::sample_format::kFloat);
  // Opens an encoded stream held in memory; the bytes are not copied and must outlive the read.
  bool OpenFromMemory(const std::uint8_t* bytes, std::size_t length,
                      const audio::AudioProperties* properties);

  // The container's duration in microseconds as it reports it; 0 while closed.
  std::int64_t getDuration() const;
  int getSrcChannels() const;
  audio::AudioProperties outputProperties() const;
  // The output frames the stream holds by its container's account (an estimate for some
  // formats); 0 while closed or when the container states no duration.
  std::int64_t expectedFrames() const;

  // Decodes the whole stream into a new zero-filled buffer of exactly channels × trunc(rate ×
  // seconds) values, stored in `*out` (free it with std::free), and returns that count: shorter
  // audio leaves zeros at the end, longer audio is cut. 0 on failure, and for a length beyond
  // kMaxDecodedSeconds.
  std::uint64_t ReadAllFrameWithDuration(float** out, double seconds);
  // Decodes the whole stream into a new buffer holding exactly the audio decoded (whatever
  // length the container claims) and returns its count. 0 when nothing decodes or the audio is
  // longer than kMaxDecodedSeconds.
  std::uint64_t readAllFrame(float** out);
  // Decodes the whole stream into `sink`, in the output format the decoder was opened for
  // (float, interleaved or planar), until the sink is full or refuses more. False, logged, when
  // the decoder is not open for float output or no audio decodes.
  bool readAll(DecodeSink& sink);

  // Releases everything the open made; safe on a closed decoder.
  void close();

 private:
  enum class SourceKind { kFile, kMemory };

  // Takes the loaded FFmpeg (loading it on the first open); false, logged, when it cannot be.
  bool loadFFmpeg();
  bool openInput(SourceKind kind, const std::string& path);
  bool openDecoder(SourceKind kind, const std::string& path);
  bool prepareOutput();
  // Takes the output format asked for, or the stream's channels as float at the engine rate when
  // none is given, and prepares the resampler for it.
  bool prepareOutputAs(const audio::AudioProperties* properties);
  bool openMemoryInput();
  static int ReadMemory(void* opaque, std::uint8_t* buffer, int size);
  static std::int64_t SeekMemory(void* opaque, std::int64_t offset, int whence);

  // Logs and returns false unless the decoder is open for float output: interleaved, or also
  // planar when `planarToo`.
  bool readable(bool planarToo) const;
  // The most values one full read may hold at the output's channel count and rate.
  std::uint64_t maxDecodedValues() const;
  // An interleaved full read into `target`.
  void readInterleaved(DecodeTarget& target);
  // Decodes every packet into `sink`; false when the stream could not be followed.
  bool decodeInto(DecodeSink& sink);
  // Sets the conversion up for the current frame when its channels, rate or format differ from
  // what the conversion was made for; what the old resampler still holds goes to `sink` first.
  bool followFrameFormat(DecodeSink& sink);
  bool makeResampler(int channels, int sampleRate, int sampleFormat);
  // Converts `inputFrames` samples of `input` (null drains the resampler) into `sink`.
  bool resampleInto(DecodeSink& sink, const std::uint8_t** input, int inputFrames);
  // Copies the current frame, already in the output format, into `sink`.
  bool copyFrame(DecodeSink& sink);
  // Writes the current frame into `sink`; false when the read must end.
  bool takeFrame(DecodeSink& sink);
  // Receives every frame the decoder has ready; false when the read must end.
  bool receiveFrames(DecodeSink& sink);

  static constexpr int kInputBufferSize = 4096;

  // FFmpeg's functions, from the first open on.
  const FFmpegApi* api_ = nullptr;
  AVFormatContext* format_ = nullptr;
  AVCodecContext* codecContext_ = nullptr;
  SwrContext* resampler_ = nullptr;
  const AVCodec* codec_ = nullptr;
  AVIOContext* memoryInput_ = nullptr;
  const std::uint8_t* memoryStart_ = nullptr;
  std::size_t memoryLength_ = 0;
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
  // The input the conversion was made for: the resampler's, or the frames copied as they are.
  int inputChannels_ = 0;
  int inputSampleRate_ = 0;
  int inputSampleFormat_ = -1;
  bool streamFailed_ = false;
  // Frames the codec delivered in the current full read.
  std::uint64_t framesDecoded_ = 0;
};

}  // namespace media
