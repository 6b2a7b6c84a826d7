/*
 * Demuxes one audio stream, feeds its packets to a decoder and gathers the decoded frames as
 * interleaved floats. Each FFmpeg object sits in a unique_ptr whose deleter calls its matching
 * free function, so an early return releases whatever exists by then. A single packet and a single
 * frame are reused, so Append copies samples out before the next receive.
 */
#include "straight_decode.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
}

#include <memory>

namespace cantiva::bench {
namespace {

struct InputCloser {
  void operator()(AVFormatContext* input) const { avformat_close_input(&input); }
};
struct CodecFreer {
  void operator()(AVCodecContext* codec) const { avcodec_free_context(&codec); }
};
struct PacketFreer {
  void operator()(AVPacket* packet) const { av_packet_free(&packet); }
};
struct FrameFreer {
  void operator()(AVFrame* frame) const { av_frame_free(&frame); }
};

// Appends the frame's samples, interleaved; MP3 decodes to planar float.
void Append(const AVFrame& frame, std::vector<float>& samples) {
  const int channels = frame.ch_layout.nb_channels;
  const bool planar = frame.format == AV_SAMPLE_FMT_FLTP;
  const size_t at = samples.size();
  samples.resize(at + static_cast<size_t>(frame.nb_samples) * static_cast<size_t>(channels));
  float* out = samples.data() + at;
  for (int i = 0; i < frame.nb_samples; ++i) {
    for (int channel = 0; channel < channels; ++channel) {
      // Planar data has one plane per channel, packed data only plane 0: in stereo, frame 3 of
      // channel 1 is plane[3] of plane 1, or plane[3 * 2 + 1] of plane 0.
      const auto* plane = reinterpret_cast<const float*>(frame.extended_data[planar ? channel : 0]);
      *out++ = planar ? plane[i] : plane[i * channels + channel];
    }
  }
}

}  // namespace

std::vector<float> DecodeStraight(const std::string& path) {
  AVFormatContext* opened = nullptr;
  if (avformat_open_input(&opened, path.c_str(), nullptr, nullptr) < 0) return {};
  const std::unique_ptr<AVFormatContext, InputCloser> input(opened);
  if (avformat_find_stream_info(input.get(), nullptr) < 0) return {};
  const AVCodec* decoder = nullptr;
  const int stream = av_find_best_stream(input.get(), AVMEDIA_TYPE_AUDIO, -1, -1, &decoder, 0);
  if (stream < 0) return {};
  const std::unique_ptr<AVCodecContext, CodecFreer> codec(avcodec_alloc_context3(decoder));
  if (!codec || avcodec_parameters_to_context(codec.get(), input->streams[stream]->codecpar) < 0 ||
      avcodec_open2(codec.get(), decoder, nullptr) < 0) {
    return {};
  }
  const std::unique_ptr<AVPacket, PacketFreer> packet(av_packet_alloc());
  const std::unique_ptr<AVFrame, FrameFreer> frame(av_frame_alloc());
  std::vector<float> samples;
  // One packet may yield no frame or several; a negative result means more input is needed, the
  // stream has ended or decoding failed.
  const auto drain = [&] {
    while (avcodec_receive_frame(codec.get(), frame.get()) >= 0) Append(*frame, samples);
  };
  while (av_read_frame(input.get(), packet.get()) >= 0) {
    if (packet->stream_index == stream && avcodec_send_packet(codec.get(), packet.get()) >= 0) {
      drain();
    }
    // Runs for skipped packets too, since each read hands over a new reference.
    av_packet_unref(packet.get());
  }
  // A null packet starts flushing; without it, frames still held by the decoder would be lost.
  avcodec_send_packet(codec.get(), nullptr);
  drain();
  return samples;
}

}  // namespace cantiva::bench
