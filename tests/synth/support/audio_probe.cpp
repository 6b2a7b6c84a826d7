/*
 * Decodes an audio file held in a string to mono floats with FFmpeg, then measures stretches of
 * the result. DecodeAudio reads through memory callbacks and passes each decoded frame through a
 * resampler that changes layout and sample format but not the rate. EstimatePitchHz finds the
 * period by autocorrelation and Loudness takes the root mean square; both turn seconds into sample
 * positions through Index.
 */
#include "audio_probe.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/channel_layout.h>
#include <libswresample/swresample.h>
}

namespace cantiva::test {
namespace {

constexpr int kIoBufferSize = 1 << 15;
// These limits bound the lags that are searched: at 48000 Hz, 1500 Hz is a lag of 32 samples and
// 60 Hz one of 800.
constexpr double kLowestHz = 60;
constexpr double kHighestHz = 1500;

// Holds a reference, not a copy, so the string must outlive the reader.
struct MemoryReader {
  const std::string& bytes;
  size_t position = 0;

  static int Read(void* opaque, uint8_t* out, int size) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const size_t left = reader->bytes.size() - reader->position;
    const auto count = std::min<size_t>(left, static_cast<size_t>(size));
    // FFmpeg expects the end of the data as AVERROR_EOF, not as a count of zero.
    if (count == 0) return AVERROR_EOF;
    std::memcpy(out, reader->bytes.data() + reader->position, count);
    reader->position += count;
    return static_cast<int>(count);
  }

  static int64_t Seek(void* opaque, int64_t offset, int whence) {
    auto* reader = static_cast<MemoryReader*>(opaque);
    const auto size = static_cast<int64_t>(reader->bytes.size());
    // This is a query for the total size and must not move the position.
    if (whence & AVSEEK_SIZE) return size;
    int64_t target = offset;
    if ((whence & ~AVSEEK_FORCE) == SEEK_CUR) target += static_cast<int64_t>(reader->position);
    if ((whence & ~AVSEEK_FORCE) == SEEK_END) target += size;
    // Seeking exactly to the end is allowed; the next read then reports the end of the data.
    if (target < 0 || target > size) return AVERROR(EINVAL);
    reader->position = static_cast<size_t>(target);
    return target;
  }
};

// Owns the FFmpeg objects so that every early return of DecodeAudio frees what exists so far; the
// free functions used accept pointers that are still null.
struct Demuxer {
  AVIOContext* io = nullptr;
  AVFormatContext* format = nullptr;
  AVCodecContext* codec = nullptr;
  SwrContext* resampler = nullptr;
  AVFrame* frame = av_frame_alloc();
  AVPacket* packet = av_packet_alloc();

  ~Demuxer() {
    av_packet_free(&packet);
    av_frame_free(&frame);
    swr_free(&resampler);
    avcodec_free_context(&codec);
    avformat_close_input(&format);
    // FFmpeg may have replaced the buffer it was given, so the context's current one is freed, and
    // before the context, which does not free it itself.
    if (io) av_freep(&io->buffer);
    avio_context_free(&io);
  }
};

// Empties the decoder, since one packet may yield several frames or none. Input and output rates
// are equal, so a frame's own sample count is enough room for its converted samples.
void Collect(Demuxer& d, DecodedAudio* audio) {
  while (avcodec_receive_frame(d.codec, d.frame) == 0) {
    std::vector<float> mono(d.frame->nb_samples);
    auto* out = reinterpret_cast<uint8_t*>(mono.data());
    const int converted =
        swr_convert(d.resampler, &out, d.frame->nb_samples,
                    const_cast<const uint8_t**>(d.frame->extended_data), d.frame->nb_samples);
    if (converted > 0)
      audio->samples.insert(audio->samples.end(), mono.begin(), mono.begin() + converted);
    av_frame_unref(d.frame);
  }
}

// Clamps to the recording: at 48000 Hz, 0.5 s gives 24000, a negative time gives 0 and a late one
// the sample count.
size_t Index(const DecodedAudio& audio, double seconds) {
  return std::min(audio.samples.size(),
                  static_cast<size_t>(std::max(0.0, seconds) * audio.sample_rate));
}

// Dividing by the energy of both windows keeps the result between -1 and 1 whatever the volume;
// silence in either window gives 0.
double Correlation(const std::vector<float>& x, size_t begin, size_t end, size_t lag) {
  double xy = 0, xx = 0, yy = 0;
  for (size_t i = begin; i + lag < end; ++i) {
    xy += x[i] * x[i + lag];
    xx += x[i] * x[i];
    yy += x[i + lag] * x[i + lag];
  }
  return xx > 0 && yy > 0 ? xy / std::sqrt(xx * yy) : 0;
}

}  // namespace

std::optional<DecodedAudio> DecodeAudio(const std::string& file) {
  if (file.empty()) return std::nullopt;
  // Declared before the demuxer so that it is destroyed after it, as the I/O context keeps a
  // pointer to it.
  MemoryReader reader{file};
  Demuxer d;
  auto* buffer = static_cast<unsigned char*>(av_malloc(kIoBufferSize));
  d.io = avio_alloc_context(buffer, kIoBufferSize, 0, &reader, &MemoryReader::Read, nullptr,
                            &MemoryReader::Seek);
  d.format = avformat_alloc_context();
  // Must be set before opening, because no file name is passed and all input comes through this
  // context.
  d.format->pb = d.io;
  if (avformat_open_input(&d.format, nullptr, nullptr, nullptr) < 0) return std::nullopt;
  if (avformat_find_stream_info(d.format, nullptr) < 0) return std::nullopt;
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(d.format, AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0 || !decoder) return std::nullopt;
  d.codec = avcodec_alloc_context3(decoder);
  avcodec_parameters_to_context(d.codec, d.format->streams[stream]->codecpar);
  if (avcodec_open2(d.codec, decoder, nullptr) < 0) return std::nullopt;
  AVChannelLayout mono = AV_CHANNEL_LAYOUT_MONO;
  if (swr_alloc_set_opts2(&d.resampler, &mono, AV_SAMPLE_FMT_FLT, d.codec->sample_rate,
                          &d.codec->ch_layout, d.codec->sample_fmt, d.codec->sample_rate, 0,
                          nullptr) < 0 ||
      swr_init(d.resampler) < 0) {
    return std::nullopt;
  }

  DecodedAudio audio;
  audio.container = d.format->iformat->name;
  audio.sample_rate = d.codec->sample_rate;
  while (av_read_frame(d.format, d.packet) >= 0) {
    if (d.packet->stream_index == stream && avcodec_send_packet(d.codec, d.packet) == 0) {
      Collect(d, &audio);
    }
    av_packet_unref(d.packet);
  }
  // A null packet starts draining, which releases frames the decoder still holds back; without it
  // the end of the audio could be lost.
  avcodec_send_packet(d.codec, nullptr);
  Collect(d, &audio);
  return audio;
}

double EstimatePitchHz(const DecodedAudio& audio, double begin, double end) {
  const size_t from = Index(audio, begin);
  const size_t to = Index(audio, end);
  const auto min_lag = static_cast<size_t>(audio.sample_rate / kHighestHz);
  const auto max_lag = static_cast<size_t>(audio.sample_rate / kLowestHz);
  // At 48000 Hz the longest lag is 800, so a stretch of 1600 samples or fewer, about 33 ms, gives
  // 0.
  if (to <= from + 2 * max_lag) return 0;
  // One entry beyond max_lag is needed, as the peak test and the interpolation read the right-hand
  // neighbour.
  std::vector<double> r(max_lag + 2, 0.0);
  double best = 0;
  for (size_t lag = min_lag; lag <= max_lag + 1; ++lag) {
    r[lag] = Correlation(audio.samples, from, to, lag);
    best = std::max(best, r[lag]);
  }
  // Correlation this weak is treated as having no pitch, which is reported as 0.
  if (best < 0.5) return 0;
  // The shortest lag that correlates almost as well as the best is the period; longer ones are
  // its multiples.
  size_t lag = min_lag + 1;
  while (lag < max_lag &&
         !(r[lag] >= 0.95 * best && r[lag] >= r[lag - 1] && r[lag] >= r[lag + 1])) {
    ++lag;
  }
  // A parabola through the peak and its neighbours places the period between whole lags. Values
  // 0.90, 1.00 and 0.94 give a shift of 0.125, so lag 100 becomes 100.125.
  const double left = r[lag - 1], centre = r[lag], right = r[lag + 1];
  const double denominator = left - 2 * centre + right;
  const double shift = denominator != 0 ? 0.5 * (left - right) / denominator : 0;
  return audio.sample_rate / (static_cast<double>(lag) + shift);
}

// A steady sine of amplitude 0.5 measures about 0.354 over whole periods; an empty range gives 0.
double Loudness(const DecodedAudio& audio, double begin, double end) {
  const size_t from = Index(audio, begin);
  const size_t to = Index(audio, end);
  if (to <= from) return 0;
  double sum = 0;
  for (size_t i = from; i < to; ++i) sum += audio.samples[i] * audio.samples[i];
  return std::sqrt(sum / static_cast<double>(to - from));
}

}  // namespace cantiva::test
