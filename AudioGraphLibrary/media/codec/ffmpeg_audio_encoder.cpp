/*
 * Encodes audio to a WAV, MP3 or M4A file through FFmpeg, choosing the encoder by the path's
 * extension. After open, WriteAudioSampleBuffer converts each block to the encoder's format,
 * collects it in a FIFO and encodes it in frames of the encoder's size; writeFrame instead takes
 * an AVFrame straight to the encoder. The encoder has to be drained before stop or close writes
 * the trailer. The first write error sets failed_, which stays set until close() reports and
 * clears it.
 */
#include "media/codec/ffmpeg_audio_encoder.h"

#include <glog/logging.h>

#include <cstdio>

#include "media/codec/ffmpeg_api.h"

namespace media {

namespace {

// Looked up by name, so an FFmpeg build without LAME fails the open even if it has another MP3
// encoder.
constexpr char kMp3EncoderName[] = "libmp3lame";
// The codec library's text for an error code, at most this long.
constexpr int kErrorTextLength = 64;

std::string ErrorText(const FFmpegApi& api, int code) {
  char text[kErrorTextLength] = {};
  api.av_strerror(code, text, sizeof(text));
  return text;
}

// Takes what follows the last dot of the whole path: "take.01.wav" gives "wav", and a path without
// a dot gives an empty string. Case is kept, and chooseEncoder compares exactly, so "WAV" selects
// no encoder.
std::string ExtensionOf(const std::string& path) {
  const auto dot = path.rfind('.');
  return dot == std::string::npos ? std::string() : path.substr(dot + 1);
}

const AVCodec* PcmEncoderFor(const FFmpegApi& api, int sampleFormat) {
  switch (sampleFormat) {
    case audio::sample_format::kS16:
      return api.avcodec_find_encoder(AV_CODEC_ID_PCM_S16LE);
    case audio::sample_format::kS32:
      // FFmpeg's 24-bit PCM encoder takes 32-bit samples and stores their upper 24 bits, so such a
      // file uses 3 bytes per sample.
      return api.avcodec_find_encoder(AV_CODEC_ID_PCM_S24LE);
    case audio::sample_format::kFloat:
      return api.avcodec_find_encoder(AV_CODEC_ID_PCM_F32LE);
    default:
      return nullptr;
  }
}

bool ListsFormat(const AVCodec* codec, int sampleFormat) {
  // The list ends with -1. A codec without a list supports no format as far as this function can
  // tell.
  for (const AVSampleFormat* format = codec->sample_fmts; format != nullptr && *format != -1;
       ++format) {
    if (*format == sampleFormat) {
      return true;
    }
  }
  return false;
}

}  // namespace

FFmpegAudioEncoder::FFmpegAudioEncoder() = default;

FFmpegAudioEncoder::~FFmpegAudioEncoder() { close(); }

bool FFmpegAudioEncoder::open(const std::string& path,
                              const audio::AudioProperties& inputProperties,
                              const audio::AudioProperties& outputProperties) {
  // Besides releasing an earlier file, this nulls codec_ and clears failed_, and the steps below
  // rely on both.
  close();
  input_ = inputProperties;
  output_ = outputProperties;
  if (!openSteps(path)) {
    close();
    return false;
  }
  frameCounter_ = 0;
  api_->av_dump_format(format_, 0, path.c_str(), 1);
  // Set once the header is written and all parts exist, because stop() writes a trailer whenever
  // this is true.
  opened_ = true;
  return true;
}

bool FFmpegAudioEncoder::openSteps(const std::string& path) {
  std::string error;
  api_ = LoadFFmpeg(&error);
  if (api_ == nullptr) {
    LOG(ERROR) << "Cannot encode audio: " << error;
    return false;
  }
  // Opening for writing creates the file or empties an existing one, even if a later step fails.
  int result = api_->avio_open(&file_, path.c_str(), AVIO_FLAG_WRITE);
  if (result < 0) {
    LOG(ERROR) << "Could not open output file " << path << ", error " << result;
    return false;
  }
  format_ = api_->avformat_alloc_context();
  if (format_ == nullptr) {
    LOG(ERROR) << "Could not allocate output format context";
    return false;
  }
  format_->pb = file_;
  // Ownership has passed to format_->pb; clearing file_ keeps closeOutput from closing the same
  // handle twice.
  file_ = nullptr;
  format_->oformat = api_->av_guess_format(nullptr, path.c_str(), nullptr);
  if (format_->oformat == nullptr) {
    LOG(ERROR) << "Could not find output file format";
    return false;
  }
  // avformat_free_context releases this string, so it has to be a copy from FFmpeg's own
  // allocator.
  format_->url = api_->av_strdup(path.c_str());
  if (format_->url == nullptr) {
    LOG(ERROR) << "Could not allocate url";
    return false;
  }
  // chooseEncoder goes first because it may replace output_.sampleFormat, which openEncoderContext
  // then reads.
  if (!chooseEncoder(ExtensionOf(path)) || !openEncoderContext()) {
    return false;
  }
  AVChannelLayout in;
  api_->av_channel_layout_default(&in, input_.channels);
  // The converter's output side is read from the opened codec context, not from output_, so it
  // matches what the encoder really takes.
  result = api_->swr_alloc_set_opts2(
      &resampler_, &codecContext_->ch_layout, codecContext_->sample_fmt, codecContext_->sample_rate,
      &in, static_cast<AVSampleFormat>(input_.sampleFormat), input_.sampleRate, 0, nullptr);
  api_->av_channel_layout_uninit(&in);
  if (result >= 0) {
    result = api_->swr_init(resampler_);
  }
  if (result < 0) {
    LOG(ERROR) << "Failed to initialize the resample context, error " << result;
    return false;
  }
  frame_ = api_->av_frame_alloc();
  if (frame_ == nullptr) {
    LOG(ERROR) << "error allocating an audio frame";
    return false;
  }
  frame_->format = codecContext_->sample_fmt;
  api_->av_channel_layout_copy(&frame_->ch_layout, &codecContext_->ch_layout);
  frame_->sample_rate = codecContext_->sample_rate;
  // Depends on the encoder being open, since avcodec_open2 is what fills in frame_size.
  frame_->nb_samples = getFrameSamples();
  result = api_->av_frame_get_buffer(frame_, 0);
  if (result < 0) {
    LOG(ERROR) << "error allocating an audio buffer, error " << result;
    return false;
  }
  packet_ = api_->av_packet_alloc();
  if (packet_ == nullptr) {
    LOG(ERROR) << "Could not allocate packet";
    return false;
  }
  // The muxer may change the stream's time base here, which is why writePacket rescales its
  // timestamps. No packet may be written before the header.
  result = api_->avformat_write_header(format_, nullptr);
  if (result < 0) {
    LOG(ERROR) << "error occurred when opening output file, error " << result;
    return false;
  }
  // Starts with room for one sample; WriteAudioSampleBuffer enlarges it before each write.
  fifo_ =
      api_->av_audio_fifo_alloc(codecContext_->sample_fmt, codecContext_->ch_layout.nb_channels, 1);
  if (fifo_ == nullptr) {
    std::fprintf(stderr, "Could not allocate FIFO\n");
    LOG(ERROR) << "Init fifo failed";
    return false;
  }
  return true;
}

bool FFmpegAudioEncoder::chooseEncoder(const std::string& extension) {
  if (extension == "wav") {
    codec_ = PcmEncoderFor(*api_, output_.sampleFormat);
    // Logs an error just for the formats a PCM encoder was expected for. Others, such as planar
    // float, go on with codec_ null.
    if (codec_ == nullptr && output_.sampleFormat >= audio::sample_format::kS16 &&
        output_.sampleFormat <= audio::sample_format::kFloat) {
      LOG(ERROR) << "Could not find pcm encoder";
      return false;
    }
  } else if (extension == "mp3") {
    codec_ = api_->avcodec_find_encoder_by_name(kMp3EncoderName);
    if (codec_ == nullptr) {
      LOG(ERROR) << "Could not find an mp3 encoder";
      return false;
    }
    if (!ListsFormat(codec_, output_.sampleFormat)) {
      LOG(WARNING) << "Could not support sampleFormat " << output_.sampleFormat;
      // Falls back to the encoder's first format. Since output_ itself changes, the codec context,
      // the converter and the FIFO all follow.
      output_.sampleFormat = codec_->sample_fmts[0];
    }
  } else if (extension == "m4a") {
    codec_ = api_->avcodec_find_encoder(AV_CODEC_ID_AAC);
    if (codec_ == nullptr) {
      LOG(ERROR) << "Could not find an AAC encoder";
      return false;
    }
  }
  // Without an encoder the open fails below, when the encoder context cannot be opened.
  return true;
}

bool FFmpegAudioEncoder::openEncoderContext() {
  stream_ = api_->avformat_new_stream(format_, nullptr);
  if (stream_ == nullptr) {
    LOG(ERROR) << "Could not create new stream";
    return false;
  }
  codecContext_ = api_->avcodec_alloc_context3(codec_);
  if (codecContext_ == nullptr) {
    LOG(ERROR) << "Could not allocate an encoding context";
    return false;
  }
  api_->av_channel_layout_default(&codecContext_->ch_layout, output_.channels);
  codecContext_->sample_rate = output_.sampleRate;
  codecContext_->sample_fmt = static_cast<AVSampleFormat>(output_.sampleFormat);
  codecContext_->bit_rate = bitRate_;
  codecContext_->strict_std_compliance = FF_COMPLIANCE_EXPERIMENTAL;
  // One tick is one sample, so a timestamp is simply the number of samples sent before it.
  codecContext_->time_base = AVRational{1, output_.sampleRate};
  stream_->time_base = AVRational{1, output_.sampleRate};
  // Containers such as MP4 keep the codec's setup data in the file header, not in the packets. The
  // encoder must know this before it is opened.
  if ((format_->oformat->flags & AVFMT_GLOBALHEADER) != 0) {
    codecContext_->flags |= AV_CODEC_FLAG_GLOBAL_HEADER;
  }
  int result = api_->avcodec_open2(codecContext_, codec_, nullptr);
  if (result < 0) {
    LOG(ERROR) << "Could not open output codec, error " << result;
    return false;
  }
  // Copied after the open, because the encoder fills in its frame size and setup data while
  // opening.
  result = api_->avcodec_parameters_from_context(stream_->codecpar, codecContext_);
  if (result < 0) {
    LOG(ERROR) << "Could not initialize stream parameters, error " << result;
    return false;
  }
  return true;
}

// Encoders with a fixed frame size give their own, for example 1024 samples for AAC. PCM reports 0
// and gets kVariableFrameSamples.
int FFmpegAudioEncoder::getFrameSamples() const {
  if (codecContext_ == nullptr || codec_ == nullptr ||
      (codec_->capabilities & AV_CODEC_CAP_VARIABLE_FRAME_SIZE) != 0 ||
      codecContext_->frame_size <= 0) {
    return kVariableFrameSamples;
  }
  return codecContext_->frame_size;
}

// Reuses the buffer while it is large enough and replaces it when it is not. The old contents are
// dropped, which loses nothing because each block moves on to the FIFO in the call that converted
// it.
bool FFmpegAudioEncoder::ensureConversionCapacity(int samples) {
  if (conversion_ != nullptr && samples <= conversionCapacity_) {
    return true;
  }
  freeConversionBuffer();
  if (api_->av_samples_alloc_array_and_samples(&conversion_, nullptr,
                                               codecContext_->ch_layout.nb_channels, samples,
                                               codecContext_->sample_fmt, 0) < 0) {
    // Keeps freeConversionBuffer from following a pointer left by the failed allocation.
    conversion_ = nullptr;
    return false;
  }
  conversionCapacity_ = samples;
  return true;
}

void FFmpegAudioEncoder::freeConversionBuffer() {
  if (conversion_ != nullptr) {
    // All planes share one block that starts at conversion_[0]. It goes first, because the pointer
    // array freed next holds its address.
    api_->av_freep(&conversion_[0]);
    api_->av_freep(&conversion_);
  }
  conversionCapacity_ = 0;
}

// Returns false so that callers can write `return fail();`.
bool FFmpegAudioEncoder::fail() {
  failed_ = true;
  return false;
}

// The channel pointers of `buffer` are read in the format of input_, so with several channels
// input_ has to be planar float and the buffer needs at least input_.channels of them. An empty
// buffer with `final` set is a valid way to finish. `final` belongs to the last call, since the
// drained encoder takes no more frames.
bool FFmpegAudioEncoder::WriteAudioSampleBuffer(const juce::AudioBuffer<float>& buffer,
                                                bool final) {
  if (codecContext_ == nullptr || fifo_ == nullptr) {
    return fail();
  }
  // The file is already incomplete: no more work goes into it.
  if (failed_) {
    return false;
  }
  const int samples = buffer.getNumSamples();
  if (samples > 0) {
    // Room is sized for what the converter holds plus the new samples, rounded up. With nothing
    // held, 512 samples from 48000 to 44100 Hz come to 470.4, so 471.
    const std::int64_t delay = api_->swr_get_delay(resampler_, input_.sampleRate);
    const auto wanted = static_cast<int>(api_->av_rescale_rnd(
        delay + samples, codecContext_->sample_rate, input_.sampleRate, AV_ROUND_UP));
    if (!ensureConversionCapacity(wanted)) {
      return fail();
    }
    const auto** planes = const_cast<const std::uint8_t**>(
        reinterpret_cast<const std::uint8_t* const*>(buffer.getArrayOfReadPointers()));
    const int converted = api_->swr_convert(resampler_, conversion_, wanted, planes, samples);
    if (converted < 0) {
      LOG(ERROR) << "Error while converting, ret " << converted;
      return fail();
    }
    // Sized for the samples already waiting plus the new ones: 1000 waiting and 471 converted ask
    // for 1471.
    if (api_->av_audio_fifo_realloc(fifo_, api_->av_audio_fifo_size(fifo_) + converted) < 0) {
      std::fprintf(stderr, "Could not reallocate FIFO\n");
      return fail();
    }
    if (api_->av_audio_fifo_write(fifo_, reinterpret_cast<void**>(conversion_), converted) <
        converted) {
      std::fprintf(stderr, "Could not write data to FIFO\n");
      return fail();
    }
  }
  encodeFifo(final);
  if (final) {
    // Comes after encodeFifo, which has sent the last short frame; a frame sent after the drain
    // would be refused.
    flush();
  }
  return !failed_;
}

// Sends whole frames and leaves the remainder for the next call. With a frame size of 1024 and
// 2500 samples waiting, two frames go out and 452 samples stay; with `final` they go out as a
// third, shorter frame. Errors are reported through failed_.
void FFmpegAudioEncoder::encodeFifo(bool final) {
  const int frameSize =
      codecContext_->frame_size > 0 ? codecContext_->frame_size : kVariableFrameSamples;
  while (api_->av_audio_fifo_size(fifo_) >= frameSize ||
         (final && api_->av_audio_fifo_size(fifo_) > 0)) {
    const int count = std::min(frameSize, api_->av_audio_fifo_size(fifo_));
    AVFrame* frame = api_->av_frame_alloc();
    if (frame == nullptr) {
      std::fprintf(stderr, "Could not allocate output frame\n");
      fail();
      return;
    }
    // The sample count, layout and format have to be set before av_frame_get_buffer, which
    // computes the buffer size from them.
    frame->nb_samples = count;
    api_->av_channel_layout_copy(&frame->ch_layout, &codecContext_->ch_layout);
    frame->format = codecContext_->sample_fmt;
    frame->sample_rate = codecContext_->sample_rate;
    bool ok = api_->av_frame_get_buffer(frame, 0) >= 0;
    if (!ok) {
      std::fprintf(stderr, "Could not allocate output frame samples\n");
    } else if (api_->av_audio_fifo_read(fifo_, reinterpret_cast<void**>(frame->data), count) <
               count) {
      std::fprintf(stderr, "Could not read data from FIFO\n");
      ok = false;
    }
    if (ok) {
      // Counted in samples, so frames of 1024 get 0, 1024, 2048 and so on.
      frame->pts = frameCounter_;
      frameCounter_ += count;
      int result = api_->avcodec_send_frame(codecContext_, frame);
      if (result >= 0) {
        result = api_->avcodec_receive_packet(codecContext_, packet_);
        if (result >= 0) {
          ok = writePacket(packet_);
        } else if (result != AVERROR(EAGAIN) && result != AVERROR_EOF) {
          ok = false;
        }
      } else if (result != AVERROR_EOF) {
        ok = false;
      }
    }
    // The encoder keeps its own reference to the data, so the frame can be freed on success and
    // failure alike.
    api_->av_frame_free(&frame);
    if (!ok) {
      fail();
      return;
    }
  }
}

bool FFmpegAudioEncoder::writePacket(AVPacket* packet) {
  // From the encoder's ticks to the ones the muxer chose: if that were 1/1000, tick 44100 at 44100
  // Hz would become 1000.
  api_->av_packet_rescale_ts(packet, codecContext_->time_base, stream_->time_base);
  packet->stream_index = stream_->index;
  const int result = api_->av_write_frame(format_, packet);
  // av_write_frame does not take the packet over, so it is released here, also after an error, and
  // packet_ can be used again.
  api_->av_packet_unref(packet);
  if (result < 0) {
    LOG(ERROR) << "Error while writing output packet";
    return fail();
  }
  return true;
}

// Sends one frame and writes all the packets it yields. A null frame starts the drain, and the
// loop then runs until the encoder answers AVERROR_EOF. The outcome is left in failed_.
void FFmpegAudioEncoder::sendAndWrite(AVFrame* frame) {
  const int sent = api_->avcodec_send_frame(codecContext_, frame);
  if (sent < 0) {
    LOG(ERROR) << "Error sending a frame to the encoder " << ErrorText(*api_, sent);
    fail();
    return;
  }
  for (;;) {
    const int result = api_->avcodec_receive_packet(codecContext_, packet_);
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
      return;
    }
    if (result < 0) {
      LOG(ERROR) << "Error encoding a frame";
      fail();
      return;
    }
    if (!writePacket(packet_)) {
      return;
    }
  }
}

bool FFmpegAudioEncoder::flush() {
  if (codecContext_ == nullptr || packet_ == nullptr) {
    return fail();
  }
  sendAndWrite(nullptr);
  return !failed_;
}

// The frame has to be in the format of input_. It does not pass through the FIFO, so samples
// waiting there are not written ahead of it. A null frame drains the encoder as flush() does.
bool FFmpegAudioEncoder::writeFrame(AVFrame* frame) {
  if (codecContext_ == nullptr || packet_ == nullptr) {
    return fail();
  }
  if (frame == nullptr) {
    sendAndWrite(nullptr);
    return !failed_;
  }
  if (api_->av_frame_make_writable(frame) < 0) {
    return fail();
  }
  AVFrame* toSend = frame;
  int counted = frame->nb_samples;
  if (resampler_ != nullptr) {
    const std::int64_t delay = api_->swr_get_delay(resampler_, input_.sampleRate);
    // The reusable frame holds one encoder frame; never ask for more than it can take.
    counted = static_cast<int>(std::min<std::int64_t>(
        api_->av_rescale_rnd(delay + frame->nb_samples, codecContext_->sample_rate,
                             input_.sampleRate, AV_ROUND_UP),
        getFrameSamples()));
    // The encoder may still hold a reference to the data sent last time; this gives frame_ a fresh
    // buffer in that case, so that data is not overwritten.
    if (api_->av_frame_make_writable(frame_) < 0) {
      return fail();
    }
    const int converted = api_->swr_convert(resampler_, frame_->data, counted,
                                            const_cast<const std::uint8_t**>(frame->extended_data),
                                            frame->nb_samples);
    if (converted < 0) {
      LOG(ERROR) << "Error which converting";
      return fail();
    }
    frame_->nb_samples = converted;
    toSend = frame_;
  }
  toSend->pts = api_->av_rescale_q(frameCounter_, AVRational{1, codecContext_->sample_rate},
                                   codecContext_->time_base);
  frameCounter_ += counted;
  sendAndWrite(toSend);
  return !failed_;
}

// Writes the trailer, which completes the file, unless userBreak_ is set. It does not drain the
// encoder, so the last audio has to be flushed before. The contexts remain until close().
bool FFmpegAudioEncoder::stop() {
  if (opened_ && !userBreak_.load()) {
    LOG(INFO) << "FFmpegAudioEncoder::stop() av_writer_trailer";
    if (api_->av_write_trailer(format_) < 0) {
      LOG(ERROR) << "Error while writing the trailer";
      fail();
    }
  }
  freeConversionBuffer();
  // close() calls stop() again, and this keeps it from writing a second trailer.
  opened_ = false;
  return !failed_;
}

void FFmpegAudioEncoder::freeCodingState() {
  api_->av_audio_fifo_free(fifo_);
  // av_audio_fifo_free leaves the pointer as it was, unlike the calls below, which null theirs.
  fifo_ = nullptr;
  api_->av_frame_free(&frame_);
  api_->av_packet_free(&packet_);
  api_->avcodec_free_context(&codecContext_);
  api_->swr_free(&resampler_);
}

void FFmpegAudioEncoder::closeOutput() {
  // Still set only when an open failed before the format context took the file over.
  api_->avio_closep(&file_);
  if (format_ == nullptr) {
    return;
  }
  if (format_->oformat == nullptr || (format_->oformat->flags & AVFMT_NOFILE) == 0) {
    // What the output buffer still holds reaches the file here; a short write shows in the
    // context's error, which the close itself does not return.
    if (format_->pb != nullptr) {
      api_->avio_flush(format_->pb);
      if (format_->pb->error < 0) {
        LOG(ERROR) << "Error while writing output file";
        fail();
      }
    }
    if (api_->avio_closep(&format_->pb) < 0) {
      LOG(ERROR) << "Error while closing the output file";
      fail();
    }
  }
  api_->avformat_free_context(format_);
  format_ = nullptr;
}

bool FFmpegAudioEncoder::close() {
  const bool wasOpen = format_ != nullptr;
  // Has to run first, because the trailer goes through format_ and its output. Before the first
  // open it makes no FFmpeg call, as opened_ is false and conversion_ is null.
  stop();
  // Until FFmpeg is loaded, nothing of it was made.
  if (api_ != nullptr) {
    freeCodingState();
    closeOutput();
  }
  stream_ = nullptr;
  codec_ = nullptr;
  frameCounter_ = 0;
  userBreak_.store(false);
  // Read after closeOutput, which can still record a failed flush or close, and before failed_ is
  // cleared for the next open.
  const bool written = wasOpen && !failed_;
  failed_ = false;
  return written;
}

}  // namespace media
