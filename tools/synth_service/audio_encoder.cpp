/*
 * Turns mono float samples into a complete audio file held in a string. EncodeAudio picks the path
 * by format name: WAV bytes are built by hand, while the other formats go through FfmpegEncoder,
 * which opens an encoder and a muxer, feeds the samples frame by frame and gathers the muxer's
 * output in a MemoryFile. Open must succeed before WriteAll, because the header precedes the
 * packets and the trailer follows them. Nothing is resampled, so an encoder that lists its rates
 * must list the caller's.
 */
#include "audio_encoder.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <optional>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libavutil/error.h>
}

namespace cantiva::synth {
namespace {

// The name is compared with the upper-cased request, so a new row must spell it in capitals.
struct FfmpegFormat {
  const char* name;
  const char* muxer;
  // A file name the muxer checks its extension against; nothing is written there.
  const char* file_name;
  AVCodecID codec;
};

constexpr FfmpegFormat kFfmpegFormats[] = {
    {"MP3", "mp3", "fragment.mp3", AV_CODEC_ID_MP3},
    {"M4A", "ipod", "fragment.m4a", AV_CODEC_ID_AAC},
    {"FLAC", "flac", "fragment.flac", AV_CODEC_ID_FLAC},
    {"OGG", "ogg", "fragment.ogg", AV_CODEC_ID_VORBIS},
};

constexpr int kIoBufferSize = 1 << 15;
// Samples per frame when the encoder states no fixed size or accepts varying ones.
constexpr int kDefaultFrameSize = 1152;

std::string Upper(std::string text) {
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return text;
}

// Clamps first so that a loud sample saturates instead of wrapping: 1.5 gives 32767 and -1.5 gives
// -32767.
int16_t ToPcm16(float sample) {
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

// Writes the least significant byte first whatever the host's byte order: 0x1234 in two bytes
// becomes 34 12.
void AppendLe(std::string* out, uint32_t value, int bytes) {
  for (int i = 0; i < bytes; ++i) out->push_back(static_cast<char>((value >> (8 * i)) & 0xff));
}

// Sizes are computed up front because they precede the samples: 3 samples give 6 data bytes, a
// RIFF size of 42 (it leaves out its own tag and field, 8 bytes) and a file of 50 bytes.
std::string EncodeWav(const std::vector<float>& samples, int sample_rate) {
  const uint32_t data_bytes = static_cast<uint32_t>(samples.size() * 2);
  std::string file;
  file.reserve(44 + data_bytes);
  file += "RIFF";
  AppendLe(&file, 36 + data_bytes, 4);
  file += "WAVEfmt ";
  AppendLe(&file, 16, 4);
  AppendLe(&file, 1, 2);  // PCM
  AppendLe(&file, 1, 2);  // mono
  AppendLe(&file, sample_rate, 4);
  // Bytes per second, bytes per sample and bits per sample all follow from mono 16-bit audio and
  // must change together.
  AppendLe(&file, sample_rate * 2, 4);
  AppendLe(&file, 2, 2);
  AppendLe(&file, 16, 2);
  file += "data";
  AppendLe(&file, data_bytes, 4);
  for (const float sample : samples) AppendLe(&file, static_cast<uint16_t>(ToPcm16(sample)), 2);
  return file;
}

std::string FfmpegError(int code) {
  char text[AV_ERROR_MAX_STRING_SIZE] = {};
  av_strerror(code, text, sizeof(text));
  return text;
}

// A growing, seekable file in memory that FFmpeg's muxers write into.
struct MemoryFile {
  std::string bytes;
  size_t position = 0;

  // Overwrites in place and grows the string only when a write passes its end, so a muxer can go
  // back and patch a header without losing what follows. Writing 4 bytes at position 10 of a
  // 12-byte file makes it 14 bytes long.
  static int Write(void* opaque, uint8_t* data, int size) {
    auto* file = static_cast<MemoryFile*>(opaque);
    if (file->position + size > file->bytes.size()) file->bytes.resize(file->position + size);
    std::memcpy(file->bytes.data() + file->position, data, size);
    file->position += size;
    return size;
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* file = static_cast<MemoryFile*>(opaque);
    const auto size = static_cast<int64_t>(file->bytes.size());
    // FFmpeg asks for the size through this same callback; the position must not move then.
    if (whence & AVSEEK_SIZE) return size;
    int64_t target = offset;
    // AVSEEK_FORCE is an extra flag bit, so it is masked off before comparing. SEEK_SET needs no
    // branch because the target starts as the offset.
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<int64_t>(file->position);
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
    if (target < 0) return AVERROR(EINVAL);
    file->position = static_cast<size_t>(target);
    return target;
  }
};

struct CodecContextDeleter {
  void operator()(AVCodecContext* c) const { avcodec_free_context(&c); }
};
struct FormatContextDeleter {
  void operator()(AVFormatContext* c) const { avformat_free_context(c); }
};
struct IoContextDeleter {
  void operator()(AVIOContext* c) const {
    // Freed through the context because FFmpeg may have replaced the buffer it was given, and
    // avio_context_free does not release it.
    av_freep(&c->buffer);
    avio_context_free(&c);
  }
};
struct FrameDeleter {
  void operator()(AVFrame* f) const { av_frame_free(&f); }
};
struct PacketDeleter {
  void operator()(AVPacket* p) const { av_packet_free(&p); }
};

// With one channel, planar and packed layouts both keep the samples in data[0], so the packed form
// is enough to choose the element type.
void WriteSample(AVFrame* frame, AVSampleFormat format, int index, float sample) {
  switch (av_get_packed_sample_fmt(format)) {
    case AV_SAMPLE_FMT_FLT:
      reinterpret_cast<float*>(frame->data[0])[index] = sample;
      break;
    case AV_SAMPLE_FMT_S16:
      reinterpret_cast<int16_t*>(frame->data[0])[index] = ToPcm16(sample);
      break;
    case AV_SAMPLE_FMT_S32:
      // The 16-bit value fills the upper half so that full scale stays full scale: 32767 becomes
      // 0x7FFF0000.
      reinterpret_cast<int32_t*>(frame->data[0])[index] = static_cast<int32_t>(ToPcm16(sample))
                                                          << 16;
      break;
    default:
      break;
  }
}

// Must accept only formats WriteSample has a case for; another one would leave the frame's samples
// unwritten.
bool CanWrite(AVSampleFormat format) {
  const AVSampleFormat packed = av_get_packed_sample_fmt(format);
  return packed == AV_SAMPLE_FMT_FLT || packed == AV_SAMPLE_FMT_S16 || packed == AV_SAMPLE_FMT_S32;
}

// Takes the first format, in the encoder's own order, that WriteSample can fill. An encoder that
// publishes no list is offered float, and avcodec_open2 then accepts or refuses it.
std::optional<AVSampleFormat> PickSampleFormat(const AVCodec* codec) {
  if (!codec->sample_fmts) return AV_SAMPLE_FMT_FLT;
  for (const AVSampleFormat* f = codec->sample_fmts; *f != AV_SAMPLE_FMT_NONE; ++f) {
    if (CanWrite(*f)) return *f;
  }
  return std::nullopt;
}

bool SupportsRate(const AVCodec* codec, int rate) {
  if (!codec->supported_samplerates) return true;
  for (const int* r = codec->supported_samplerates; *r != 0; ++r) {
    if (*r == rate) return true;
  }
  return false;
}

// Encodes with one codec into one muxer at the tone's own rate.
class FfmpegEncoder {
 public:
  FfmpegEncoder(const FfmpegFormat& format, int sample_rate)
      : format_(format), rate_(sample_rate) {}

  // Good for one call, since it drains the encoder and moves the output away. On failure `file`
  // keeps its old content.
  grpc::Status Encode(const std::vector<float>& samples, std::string* file) {
    if (auto status = Open(); !status.ok()) return status;
    if (auto status = WriteAll(samples); !status.ok()) return status;
    *file = std::move(output_.bytes);
    return grpc::Status::OK;
  }

 private:
  grpc::Status Fail(grpc::StatusCode code, const std::string& what, int error = 0) const {
    std::string message = std::string("cannot encode ") + format_.name + " audio: " + what;
    if (error != 0) message += " (" + FfmpegError(error) + ")";
    return grpc::Status(code, message);
  }

  grpc::Status Open() {
    const AVCodec* codec = avcodec_find_encoder(format_.codec);
    if (!codec) return Fail(grpc::StatusCode::FAILED_PRECONDITION, "no encoder in this FFmpeg");
    const auto sample_format = PickSampleFormat(codec);
    if (!sample_format) {
      return Fail(grpc::StatusCode::FAILED_PRECONDITION,
                  "the encoder takes no usable sample format");
    }
    if (!SupportsRate(codec, rate_)) {
      return Fail(grpc::StatusCode::FAILED_PRECONDITION,
                  "the encoder does not take the sample rate");
    }
    AVFormatContext* muxer = nullptr;
    int error = avformat_alloc_output_context2(&muxer, nullptr, format_.muxer, format_.file_name);
    if (error < 0 || !muxer) return Fail(grpc::StatusCode::FAILED_PRECONDITION, "no muxer", error);
    muxer_.reset(muxer);

    codec_.reset(avcodec_alloc_context3(codec));
    codec_->sample_fmt = *sample_format;
    codec_->sample_rate = rate_;
    // One tick per sample, so a frame's pts is the index of its first sample.
    codec_->time_base = {1, codec_->sample_rate};
    codec_->bit_rate = 128000;
    av_channel_layout_default(&codec_->ch_layout, 1);
    // Has to be set before avcodec_open2: some containers keep the codec's setup data in their
    // header instead of in the packets.
    if (muxer_->oformat->flags & AVFMT_GLOBALHEADER) codec_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
    if ((error = avcodec_open2(codec_.get(), codec, nullptr)) < 0) {
      return Fail(grpc::StatusCode::FAILED_PRECONDITION, "the encoder does not open", error);
    }

    AVStream* stream = avformat_new_stream(muxer_.get(), nullptr);
    if (!stream) return Fail(grpc::StatusCode::INTERNAL, "no stream");
    stream->time_base = codec_->time_base;
    // Copied once the encoder is open, because opening fills in setup data that the header needs.
    avcodec_parameters_from_context(stream->codecpar, codec_.get());
    stream_ = stream;

    auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
    io_.reset(avio_alloc_context(buffer, kIoBufferSize, 1, &output_, nullptr, &MemoryFile::Write,
                                 &MemoryFile::Seek));
    muxer_->pb = io_.get();
    if ((error = avformat_write_header(muxer_.get(), nullptr)) < 0) {
      return Fail(grpc::StatusCode::INTERNAL, "the header cannot be written", error);
    }
    return grpc::Status::OK;
  }

  grpc::Status WriteAll(const std::vector<float>& samples) {
    const bool variable = codec_->codec->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE;
    const int frame_size =
        codec_->frame_size > 0 && !variable ? codec_->frame_size : kDefaultFrameSize;
    const auto total = static_cast<int64_t>(samples.size());
    std::unique_ptr<AVFrame, FrameDeleter> frame(av_frame_alloc());
    // Only the last frame may be short: 3000 samples at a frame size of 1152 go out as 1152, 1152
    // and 696, with pts 0, 1152 and 2304.
    for (int64_t done = 0; done < total; done += frame_size) {
      const int count = static_cast<int>(std::min<int64_t>(frame_size, total - done));
      // The encoder may still hold the previous buffer, so each round drops that reference and
      // allocates anew. This also clears the frame's fields, which is why they are set again.
      av_frame_unref(frame.get());
      frame->nb_samples = count;
      frame->format = codec_->sample_fmt;
      frame->sample_rate = codec_->sample_rate;
      av_channel_layout_copy(&frame->ch_layout, &codec_->ch_layout);
      if (int error = av_frame_get_buffer(frame.get(), 0); error < 0) {
        return Fail(grpc::StatusCode::INTERNAL, "no frame buffer", error);
      }
      for (int i = 0; i < count; ++i) {
        WriteSample(frame.get(), codec_->sample_fmt, i, samples[done + i]);
      }
      frame->pts = done;
      if (auto status = Send(frame.get()); !status.ok()) return status;
    }
    // A null frame starts the final drain; the packets it releases must be written before the
    // trailer.
    if (auto status = Send(nullptr); !status.ok()) return status;
    if (int error = av_write_trailer(muxer_.get()); error < 0) {
      return Fail(grpc::StatusCode::INTERNAL, "the trailer cannot be written", error);
    }
    // Pushes buffered bytes into output_ before Encode moves them out.
    avio_flush(io_.get());
    return grpc::Status::OK;
  }

  // Hands over one frame, then takes packets until the encoder wants more input (EAGAIN) or has
  // finished draining (EOF). Emptying it each time leaves it ready to accept the next frame.
  grpc::Status Send(AVFrame* frame) {
    if (int error = avcodec_send_frame(codec_.get(), frame); error < 0) {
      return Fail(grpc::StatusCode::INTERNAL, "the encoder refused samples", error);
    }
    std::unique_ptr<AVPacket, PacketDeleter> packet(av_packet_alloc());
    while (true) {
      const int error = avcodec_receive_packet(codec_.get(), packet.get());
      if (error == AVERROR(EAGAIN) || error == AVERROR_EOF) return grpc::Status::OK;
      if (error < 0) return Fail(grpc::StatusCode::INTERNAL, "the encoder failed", error);
      // avformat_write_header may have changed the stream's time base, so timestamps are converted
      // instead of assumed equal.
      av_packet_rescale_ts(packet.get(), codec_->time_base, stream_->time_base);
      packet->stream_index = stream_->index;
      // Takes over the packet's data and leaves it blank, so one packet serves the whole loop.
      if (int written = av_interleaved_write_frame(muxer_.get(), packet.get()); written < 0) {
        return Fail(grpc::StatusCode::INTERNAL, "a packet cannot be written", written);
      }
    }
  }

  const FfmpegFormat& format_;
  int rate_;
  // Must be declared before io_, which keeps its address: members are destroyed in reverse order.
  MemoryFile output_;
  // Declared so that the muxer goes before the I/O context it writes through.
  std::unique_ptr<AVIOContext, IoContextDeleter> io_;
  std::unique_ptr<AVFormatContext, FormatContextDeleter> muxer_;
  std::unique_ptr<AVCodecContext, CodecContextDeleter> codec_;
  AVStream* stream_ = nullptr;
};

}  // namespace

grpc::Status EncodeAudio(const std::vector<float>& samples, int sample_rate,
                         const std::string& format, std::string* file) {
  const std::string name = Upper(format);
  if (name.empty() || name == "WAV") {
    *file = EncodeWav(samples, sample_rate);
    return grpc::Status::OK;
  }
  for (const FfmpegFormat& candidate : kFfmpegFormats) {
    if (name == candidate.name) return FfmpegEncoder(candidate, sample_rate).Encode(samples, file);
  }
  return grpc::Status(
      grpc::StatusCode::INVALID_ARGUMENT,
      "unsupported audio format \"" + format + "\"; supported: " + kSupportedAudioFormats);
}

}  // namespace cantiva::synth
