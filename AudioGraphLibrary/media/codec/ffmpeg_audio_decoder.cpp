/*
 * Decodes an encoded file or byte buffer through FFmpeg and hands float samples to a sink. An open
 * first closes, then finds the audio stream, opens its codec and sets up a converter if the output
 * format differs. A full read pulls packets in decodeInto and frames in receiveFrames, and
 * takeFrame passes each frame to resampleInto or copyFrame; a null resampler_ selects the copy.
 * The FFmpeg pointers are members, so after a failed step close() can free whatever was made. A
 * read to the end of the stream drains the codec, so another read needs a new open.
 */
#include "media/codec/ffmpeg_audio_decoder.h"

#include <glog/logging.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "media/codec/ffmpeg_api.h"

namespace media {

namespace {

// Releases what one decoded frame holds, whichever way the read loop leaves.
struct FrameUnref {
  const FFmpegApi& api;
  AVFrame* frame;
  ~FrameUnref() { api.av_frame_unref(frame); }
};

// Packets of a stream whose content its demuxer asks to have checked (the PCM of a WAV file may
// really carry another codec). FFmpeg's default, 2,500, checks a PCM file seven times over its
// first 128 KB, 13 ms a file; eight packets (32 KB of a WAV file) still hold many frames of any
// codec such a stream may carry.
constexpr int kProbePackets = 8;

// True when the bytes start as a RIFF file of WAVE form, the form sung replies come in.
bool IsRiffWave(const std::uint8_t* bytes, std::size_t length) {
  // The form type follows a 4-byte tag and a 4-byte size, so 12 bytes are the least that can
  // match. The length is tested first, so a null pointer with length 0 is not read.
  constexpr std::size_t kFormOffset = 8;
  return length >= kFormOffset + 4 && std::memcmp(bytes, "RIFF", 4) == 0 &&
         std::memcmp(bytes + kFormOffset, "WAVE", 4) == 0;
}

// An interleaved read into a DecodeTarget: the converter writes one second at a time into a
// scratch buffer, which the target copies into the blocks it grows by.
class InterleavedSink final : public DecodeSink {
 public:
  // scratch_ is declared before plane_, so its storage exists when plane_ takes its address. The
  // vector is not resized afterwards, which keeps plane_ valid.
  InterleavedSink(DecodeTarget& target, int channels, int frames)
      : target_(target),
        channels_(static_cast<std::uint64_t>(channels)),
        frames_(frames),
        scratch_(static_cast<std::size_t>(channels) * static_cast<std::size_t>(frames)),
        plane_(reinterpret_cast<std::uint8_t*>(scratch_.data())) {}

  // Caps one write at the scratch buffer: with frames_ at 44100, a request for 100000 frames gets
  // 44100, and the rest waits for a later call.
  int offer(int frames) override { return std::min(frames, frames_); }
  std::uint8_t** planes() override { return &plane_; }
  bool take(int frames) override {
    // The target counts single values, not frames: 1000 stereo frames are 2000 values.
    return target_.append(scratch_.data(), static_cast<std::uint64_t>(frames) * channels_);
  }
  bool full() const override { return target_.full(); }

 private:
  DecodeTarget& target_;
  const std::uint64_t channels_;
  const int frames_;
  std::vector<float> scratch_;
  std::uint8_t* plane_;
};

}  // namespace

FFmpegAudioDecoder::FFmpegAudioDecoder() = default;

FFmpegAudioDecoder::~FFmpegAudioDecoder() { close(); }

bool FFmpegAudioDecoder::open(const std::string& path, const audio::AudioProperties* properties) {
  close();
  if (!openDecoder(SourceKind::kFile, path)) {
    return false;
  }
  return prepareOutputAs(properties);
}

bool FFmpegAudioDecoder::open(const std::string& path, int sampleRate, int sampleFormat) {
  close();
  if (!openDecoder(SourceKind::kFile, path)) {
    return false;
  }
  // The channel count comes from the codec context, so it can be read only after openDecoder has
  // succeeded.
  channels_ = codecContext_->ch_layout.nb_channels;
  sampleRate_ = sampleRate;
  sampleFormat_ = sampleFormat;
  return prepareOutput();
}

bool FFmpegAudioDecoder::OpenFromMemory(const std::uint8_t* bytes, std::size_t length,
                                        const audio::AudioProperties* properties) {
  close();
  // close() clears the memory fields, so they are set after it, and before openDecoder, whose
  // probing already reads through them.
  memoryStart_ = bytes;
  // A null pointer counts as an empty stream, whatever length came with it; the first read then
  // reports the end.
  memoryLength_ = bytes == nullptr ? 0 : length;
  memoryCursor_ = bytes;
  memoryLeft_ = memoryLength_;
  if (!openDecoder(SourceKind::kMemory, {})) {
    return false;
  }
  return prepareOutputAs(properties);
}

bool FFmpegAudioDecoder::prepareOutputAs(const audio::AudioProperties* properties) {
  if (properties != nullptr) {
    channels_ = properties->channels;
    sampleRate_ = properties->sampleRate;
    sampleFormat_ = properties->sampleFormat;
  } else {
    channels_ = codecContext_->ch_layout.nb_channels;
    sampleRate_ = audio::kDefaultSampleRate;
    sampleFormat_ = audio::sample_format::kFloat;
  }
  return prepareOutput();
}

// Builds a format context that reads through ReadMemory and SeekMemory. A failed step leaves the
// earlier parts in their members, and openDecoder's close() frees them. inputBuffer_ covers the
// gap between av_malloc and the I/O context taking the buffer over.
bool FFmpegAudioDecoder::openMemoryInput() {
  format_ = api_->avformat_alloc_context();
  if (format_ == nullptr) {
    LOG(ERROR) << "Alloc AVFormatContext failed";
    return false;
  }
  inputBuffer_ = static_cast<std::uint8_t*>(api_->av_malloc(kInputBufferSize));
  if (inputBuffer_ == nullptr) {
    LOG(ERROR) << "Alloc buffer failed";
    return false;
  }
  inputBufferSize_ = kInputBufferSize;
  // The 0 makes the context read-only. `this` comes back to both callbacks as `opaque`, so they
  // work on this decoder's cursor.
  memoryInput_ = api_->avio_alloc_context(inputBuffer_, inputBufferSize_, 0, this, &ReadMemory,
                                          nullptr, &SeekMemory);
  if (memoryInput_ == nullptr) {
    return false;
  }
  // The context owns the buffer from here on and may replace it.
  inputBuffer_ = nullptr;
  format_->pb = memoryInput_;
  // With this flag avformat_close_input leaves pb alone, and close() releases it in a step of its
  // own.
  format_->flags |= AVFMT_FLAG_CUSTOM_IO;
  format_->max_probe_packets = kProbePackets;
  return true;
}

int FFmpegAudioDecoder::ReadMemory(void* opaque, std::uint8_t* buffer, int size) {
  auto* decoder = static_cast<FFmpegAudioDecoder*>(opaque);
  // A request may be met in part: with 1000 bytes left and a size of 4096, this call copies 1000
  // and the next one reports the end.
  const std::size_t count = std::min(static_cast<std::size_t>(size), decoder->memoryLeft_);
  if (count == 0) {
    // FFmpeg expects AVERROR_EOF at the end of the data, not a count of 0.
    return AVERROR_EOF;
  }
  std::memcpy(buffer, decoder->memoryCursor_, count);
  decoder->memoryCursor_ += count;
  decoder->memoryLeft_ -= count;
  return static_cast<int>(count);
}

// Seeking lets the demuxer know the stream's size, as it does for a file: without it, an MP3
// whose header states its length is taken for a damaged concatenation.
std::int64_t FFmpegAudioDecoder::SeekMemory(void* opaque, std::int64_t offset, int whence) {
  auto* decoder = static_cast<FFmpegAudioDecoder*>(opaque);
  const auto length = static_cast<std::int64_t>(decoder->memoryLength_);
  const auto cursor = static_cast<std::int64_t>(decoder->memoryCursor_ - decoder->memoryStart_);
  std::int64_t target = 0;
  // AVSEEK_FORCE is a bit that may be added to `whence`; it is masked off so that the cases still
  // match.
  switch (whence & ~AVSEEK_FORCE) {
    // A size query moves nothing: the cursor stays where it was.
    case AVSEEK_SIZE:
      return length;
    case SEEK_SET:
      target = offset;
      break;
    case SEEK_CUR:
      target = cursor + offset;
      break;
    case SEEK_END:
      target = length + offset;
      break;
    default:
      return AVERROR(EINVAL);
  }
  // The end itself is a valid position. For 1000 bytes, SEEK_END with -100 gives 900 and leaves
  // 100 to read; with 0 it gives 1000, and the next read reports the end. A target outside the
  // data is refused before the cursor moves.
  if (target < 0 || target > length) return AVERROR(EINVAL);
  decoder->memoryCursor_ = decoder->memoryStart_ + target;
  decoder->memoryLeft_ = static_cast<std::size_t>(length - target);
  return target;
}

bool FFmpegAudioDecoder::openInput(SourceKind kind, const std::string& path) {
  if (kind == SourceKind::kMemory) {
    if (!openMemoryInput()) {
      return false;
    }
    // Probing a stream of unnamed format runs every demuxer's probe over it, which pages in
    // the code of all of them and keeps it resident; a WAV names its own.
    const AVInputFormat* named =
        IsRiffWave(memoryStart_, memoryLength_) ? api_->av_find_input_format("wav") : nullptr;
    // On failure avformat_open_input frees the context and nulls format_, so close() then finds
    // just the custom I/O to release.
    if (api_->avformat_open_input(&format_, nullptr, named, nullptr) < 0) {
      LOG(ERROR) << "Could not open input";
      return false;
    }
  } else {
    // The context is allocated here, not by avformat_open_input, so that the probe limit is in
    // place before probing starts.
    format_ = api_->avformat_alloc_context();
    if (format_ == nullptr) {
      LOG(ERROR) << "Alloc AVFormatContext failed";
      return false;
    }
    format_->max_probe_packets = kProbePackets;
    if (api_->avformat_open_input(&format_, path.c_str(), nullptr, nullptr) < 0) {
      LOG(ERROR) << "Could not open source file";
      return false;
    }
  }
  // This may read and decode some packets to learn what the header leaves out. FFmpeg keeps those
  // packets and av_read_frame returns them later, so no audio is lost.
  if (api_->avformat_find_stream_info(format_, nullptr) < 0) {
    LOG(ERROR) << "Could not find stream information";
    return false;
  }
  return true;
}

bool FFmpegAudioDecoder::loadFFmpeg() {
  std::string error;
  api_ = LoadFFmpeg(&error);
  if (api_ == nullptr) {
    LOG(ERROR) << "Cannot decode audio: " << error;
    return false;
  }
  return true;
}

bool FFmpegAudioDecoder::openDecoder(SourceKind kind, const std::string& path) {
  // The lambda gives all the early exits one clean-up point: any false result leads to close(), so
  // a failed open leaves the decoder closed.
  const bool opened = [&] {
    if (!loadFFmpeg() || !openInput(kind, path)) {
      return false;
    }
    streamIndex_ = api_->av_find_best_stream(format_, AVMEDIA_TYPE_AUDIO, -1, -1, &codec_, 0);
    if (streamIndex_ < 0 || codec_ == nullptr) {
      LOG(ERROR) << "Could not find stream in input file";
      return false;
    }
    codecContext_ = api_->avcodec_alloc_context3(codec_);
    if (codecContext_ == nullptr) {
      LOG(ERROR) << "Failed to allocate the codec context";
      return false;
    }
    const AVStream* stream = format_->streams[streamIndex_];
    // The codec parameters carry no time base, so it is set by hand; the codec needs it to
    // interpret packet timestamps.
    codecContext_->pkt_timebase = stream->time_base;
    // This has to come before avcodec_open2, because decoders read the rate, channels and extra
    // data while they open.
    if (api_->avcodec_parameters_to_context(codecContext_, stream->codecpar) < 0) {
      LOG(ERROR) << "Failed to copy codec parameters to decoder context";
      return false;
    }
    if (api_->avcodec_open2(codecContext_, codec_, nullptr) < 0) {
      LOG(ERROR) << "Failed to open codec";
      return false;
    }
    return true;
  }();
  if (!opened) {
    close();
  }
  return opened;
}

// Frees the old converter, records the new input format and makes a converter only if that format
// differs from the output. True with resampler_ null therefore means that frames can be copied as
// they are. Anything still held in the old converter is lost here, so followFrameFormat drains it
// first.
bool FFmpegAudioDecoder::makeResampler(int channels, int sampleRate, int sampleFormat) {
  api_->swr_free(&resampler_);
  inputChannels_ = channels;
  inputSampleRate_ = sampleRate;
  inputSampleFormat_ = sampleFormat;
  // Sample formats are compared and cast as plain numbers, so the values in audio::sample_format
  // have to match FFmpeg's AVSampleFormat.
  const bool differs =
      channels_ != channels || sampleRate_ != sampleRate || sampleFormat_ != sampleFormat;
  if (!differs) {
    return true;
  }
  if (sampleRate > kMaxSampleRate || sampleRate_ > kMaxSampleRate) {
    LOG(ERROR) << "Cannot convert audio from " << sampleRate << " Hz to " << sampleRate_
               << " Hz: rates above " << kMaxSampleRate << " Hz are not supported";
    return false;
  }
  AVChannelLayout in;
  AVChannelLayout out;
  // Both layouts are FFmpeg's default for the channel count; the stream's own speaker order is not
  // consulted.
  api_->av_channel_layout_default(&in, channels);
  api_->av_channel_layout_default(&out, channels_);
  const int result = api_->swr_alloc_set_opts2(
      &resampler_, &out, static_cast<AVSampleFormat>(sampleFormat_), sampleRate_, &in,
      static_cast<AVSampleFormat>(sampleFormat), sampleRate, 0, nullptr);
  api_->av_channel_layout_uninit(&in);
  api_->av_channel_layout_uninit(&out);
  if (result < 0 || resampler_ == nullptr) {
    LOG(ERROR) << "Could not allocate resample context";
    return false;
  }
  if (api_->swr_init(resampler_) < 0) {
    LOG(ERROR) << "Could not init SwrContext";
    // An uninitialized converter must not stay in resampler_, since a non-null pointer sends
    // frames to resampleInto.
    api_->swr_free(&resampler_);
    return false;
  }
  return true;
}

bool FFmpegAudioDecoder::prepareOutput() {
  // Runs after openDecoder, since it starts from the format the codec context reports. Frames may
  // still differ from that, which followFrameFormat handles.
  const bool prepared = [&] {
    if (!makeResampler(codecContext_->ch_layout.nb_channels, codecContext_->sample_rate,
                       codecContext_->sample_fmt)) {
      return false;
    }
    frame_ = api_->av_frame_alloc();
    if (frame_ == nullptr) {
      LOG(ERROR) << "Error allocating an audio frame";
      return false;
    }
    packet_ = api_->av_packet_alloc();
    if (packet_ == nullptr) {
      LOG(ERROR) << "Error allocating an audio packet";
      return false;
    }
    return true;
  }();
  if (!prepared) {
    close();
  }
  return prepared;
}

std::int64_t FFmpegAudioDecoder::getDuration() const {
  return format_ == nullptr ? 0 : format_->duration;
}

int FFmpegAudioDecoder::getSrcChannels() const {
  return codecContext_ == nullptr ? 0 : codecContext_->ch_layout.nb_channels;
}

// close() leaves these three fields alone, so the format of the last open is still reported
// afterwards.
audio::AudioProperties FFmpegAudioDecoder::outputProperties() const {
  return {channels_, sampleRate_, sampleFormat_};
}

std::int64_t FFmpegAudioDecoder::expectedFrames() const {
  if (format_ == nullptr || streamIndex_ < 0) {
    return 0;
  }
  const AVStream* stream = format_->streams[streamIndex_];
  double seconds = 0.0;
  // The stream's own duration is preferred to the container's. For example, 1323000 ticks of
  // 1/44100 are 30 seconds, which at 48000 Hz output gives 1440000 frames. An unknown duration is
  // a negative value in FFmpeg, so the tests for > 0 pass over it.
  if (stream->duration > 0 && stream->time_base.num > 0 && stream->time_base.den > 0) {
    seconds = static_cast<double>(stream->duration) * av_q2d(stream->time_base);
  } else if (format_->duration > 0) {
    seconds = static_cast<double>(format_->duration) / AV_TIME_BASE;
  }
  // A claim beyond what one read may hold is taken as that bound.
  const double frames =
      std::min(std::ceil(seconds * sampleRate_), sampleRate_ * kMaxDecodedSeconds);
  return frames > 0.0 ? static_cast<std::int64_t>(frames) : 0;
}

std::uint64_t FFmpegAudioDecoder::maxDecodedValues() const {
  // Stereo at 44100 Hz gives 2 × 44100 × 3600 = 317520000 values. The product is formed in double,
  // so it cannot overflow an int.
  return static_cast<std::uint64_t>(static_cast<double>(channels_) * sampleRate_ *
                                    kMaxDecodedSeconds);
}

bool FFmpegAudioDecoder::readable(bool planarToo) const {
  if (codecContext_ == nullptr || packet_ == nullptr) {
    LOG(ERROR) << "Decoder is not open";
    return false;
  }
  if (sampleFormat_ != audio::sample_format::kFloat &&
      !(planarToo && sampleFormat_ == audio::sample_format::kFloatPlanar)) {
    LOG(ERROR) << "Full read supports " << (planarToo ? "float" : "interleaved float")
               << " output only, not " << sampleFormat_;
    return false;
  }
  return true;
}

void FFmpegAudioDecoder::readInterleaved(DecodeTarget& target) {
  // The sink's scratch buffer holds sampleRate_ frames, one second of output. The result of
  // decodeInto is dropped because the callers judge the read by what `target` holds.
  InterleavedSink sink(target, channels_, sampleRate_);
  decodeInto(sink);
}

bool FFmpegAudioDecoder::readAll(DecodeSink& sink) {
  if (!readable(true)) {
    return false;
  }
  decodeInto(sink);
  // One decoded frame is enough for success, so a stream that breaks off midway still returns true
  // with the audio before the break.
  if (framesDecoded_ == 0) {
    LOG(ERROR) << "No audio decoded";
    return false;
  }
  return true;
}

std::uint64_t FFmpegAudioDecoder::readAllFrame(float** out) {
  *out = nullptr;
  if (!readable(false)) {
    return 0;
  }
  DecodeTarget target = DecodeTarget::Growing(maxDecodedValues());
  readInterleaved(target);
  // A read that hit the bound is refused as a whole; the buffer stays with `target` and is not
  // handed out.
  if (target.overflowed()) {
    LOG(ERROR) << "Audio longer than " << kMaxDecodedSeconds << " seconds is refused";
    return 0;
  }
  if (target.written() == 0) {
    LOG(ERROR) << "No audio decoded";
    return 0;
  }
  const std::uint64_t count = target.length();
  *out = target.release();
  return count;
}

std::uint64_t FFmpegAudioDecoder::ReadAllFrameWithDuration(float** out, double seconds) {
  *out = nullptr;
  if (!readable(false)) {
    return 0;
  }
  // Written as a negation so that a NaN is refused too.
  if (!(seconds > 0.0) || seconds > kMaxDecodedSeconds) {
    LOG(ERROR) << "Cannot read " << seconds << " seconds";
    return 0;
  }
  // Frames are truncated before the channels are multiplied in, which keeps the count a whole
  // number of frames. At 44100 Hz, 1.00002 seconds is 44100.88 frames, cut to 44100, so stereo
  // gets 88200 values and not 88201.
  const auto count = static_cast<std::uint64_t>(static_cast<double>(channels_) *
                                                static_cast<std::uint64_t>(sampleRate_ * seconds));
  DecodeTarget target = DecodeTarget::Fixed(count);
  if (!target.valid()) {
    LOG(ERROR) << "Calloc " << count << " size buffer failed";
    return 0;
  }
  readInterleaved(target);
  *out = target.release();
  return count;
}

bool FFmpegAudioDecoder::decodeInto(DecodeSink& sink) {
  streamFailed_ = false;
  framesDecoded_ = 0;
  bool reading = true;
  // A read error ends the loop just as the end of the stream does, and what the codec still holds
  // is decoded below.
  while (reading && api_->av_read_frame(format_, packet_) >= 0) {
    if (packet_->stream_index == streamIndex_) {
      // A packet the codec refuses is skipped and the read goes on with the next one.
      if (api_->avcodec_send_packet(codecContext_, packet_) < 0) {
        LOG(INFO) << "Error submitting a packet for decoding";
      } else {
        reading = receiveFrames(sink);
      }
    }
    api_->av_packet_unref(packet_);
  }
  // `reading` is false when the sink wanted no more or decoding failed, and then nothing is
  // drained.
  if (reading) {
    // A null packet puts the codec into draining mode, so receiveFrames gets the frames it held
    // back. The resampler is drained after that, because those last frames pass through it first.
    if (api_->avcodec_send_packet(codecContext_, nullptr) < 0) {
      LOG(ERROR) << "Error submitting a packet for decoding";
    } else if (receiveFrames(sink) && resampler_ != nullptr) {
      resampleInto(sink, nullptr, 0);
    }
  }
  return !streamFailed_;
}

bool FFmpegAudioDecoder::followFrameFormat(DecodeSink& sink) {
  const int channels = frame_->ch_layout.nb_channels;
  if (channels == inputChannels_ && frame_->sample_rate == inputSampleRate_ &&
      frame_->format == inputSampleFormat_) {
    return true;
  }
  if (channels <= 0 || frame_->sample_rate <= 0 || frame_->format < 0) {
    LOG(ERROR) << "Error during decoding: a frame of " << channels << " channels at "
               << frame_->sample_rate << " Hz";
    return false;
  }
  // The drain comes before makeResampler, which frees the old converter and overwrites
  // inputSampleRate_, the rate resampleInto measures the delay by.
  if (resampler_ != nullptr && !resampleInto(sink, nullptr, 0)) {
    return false;
  }
  if (!makeResampler(channels, frame_->sample_rate, frame_->format)) {
    LOG(ERROR) << "Error during decoding: cannot convert " << channels << " channels at "
               << frame_->sample_rate << " Hz";
    return false;
  }
  return true;
}

// Asks the sink for room, converts straight into its planes, then commits with take. If the sink
// offers less than wanted, the remainder stays inside the resampler and comes out with later
// frames or the final drain.
bool FFmpegAudioDecoder::resampleInto(DecodeSink& sink, const std::uint8_t** input,
                                      int inputFrames) {
  for (;;) {
    // The delay is counted in input samples, so it can be added to inputFrames. With 16 held and
    // 1024 new at 44100 Hz, 48000 Hz output needs 1040 × 48000 / 44100 = 1131.97, rounded up to
    // 1132.
    const std::int64_t delay = api_->swr_get_delay(resampler_, inputSampleRate_);
    const std::int64_t wanted =
        api_->av_rescale_rnd(delay + inputFrames, sampleRate_, inputSampleRate_, AV_ROUND_UP);
    const int room = sink.offer(
        static_cast<int>(std::clamp<std::int64_t>(wanted, 0, std::numeric_limits<int>::max())));
    const int converted = api_->swr_convert(resampler_, sink.planes(), room, input, inputFrames);
    if (converted < 0) {
      // A frame the resampler refuses is skipped, as a packet the decoder refuses is.
      return true;
    }
    if (!sink.take(converted)) {
      return false;
    }
    // Input is taken whole on the first call; only a drain loops until the resampler is empty.
    if (input != nullptr || converted == 0) {
      return true;
    }
  }
}

// Copies in as many passes as the sink's room requires: a frame of 1152 samples against room for
// 1000 goes in as 1000 and then 152. The planes are fetched anew in each pass, after offer.
bool FFmpegAudioDecoder::copyFrame(DecodeSink& sink) {
  const bool planar = sampleFormat_ == audio::sample_format::kFloatPlanar;
  const int planes = planar ? channels_ : 1;
  // Bytes per sample step within one plane: 4 for planar, 8 for interleaved stereo.
  const std::size_t frameBytes = sizeof(float) * static_cast<std::size_t>(planar ? 1 : channels_);
  for (int done = 0; done < frame_->nb_samples;) {
    const int room = sink.offer(frame_->nb_samples - done);
    if (room <= 0) {
      return false;
    }
    std::uint8_t** output = sink.planes();
    for (int plane = 0; plane < planes; ++plane) {
      // extended_data is used because `data` has just eight pointers, too few for planar audio
      // with more channels.
      std::memcpy(output[plane], frame_->extended_data[plane] + frameBytes * done,
                  frameBytes * static_cast<std::size_t>(room));
    }
    if (!sink.take(room)) {
      return false;
    }
    done += room;
  }
  return true;
}

bool FFmpegAudioDecoder::takeFrame(DecodeSink& sink) {
  // Counted before the sink is asked, so a sink that is already full does not make readAll report
  // that no audio decoded.
  ++framesDecoded_;
  if (sink.full()) {
    return false;
  }
  if (!followFrameFormat(sink)) {
    streamFailed_ = true;
    return false;
  }
  if (resampler_ != nullptr) {
    // The cast adds const only; swr_convert does not write to its input.
    return resampleInto(sink, const_cast<const std::uint8_t**>(frame_->extended_data),
                        frame_->nb_samples);
  }
  return copyFrame(sink);
}

bool FFmpegAudioDecoder::receiveFrames(DecodeSink& sink) {
  for (;;) {
    const int result = api_->avcodec_receive_frame(codecContext_, frame_);
    // EAGAIN means the codec needs another packet, and EOF that it is fully drained. Neither ends
    // the read, so both return true.
    if (result == AVERROR(EAGAIN) || result == AVERROR_EOF) {
      return true;
    }
    if (result < 0) {
      LOG(ERROR) << "Error during decoding";
      return false;
    }
    FrameUnref release{*api_, frame_};
    if (!takeFrame(sink)) {
      return false;
    }
  }
}

void FFmpegAudioDecoder::close() {
  // Until FFmpeg is loaded, nothing of it was made.
  if (api_ != nullptr) {
    // FFmpeg's free functions take the address of the pointer, accept null and leave null behind,
    // so a second close() finds nothing to free.
    api_->av_frame_free(&frame_);
    api_->av_packet_free(&packet_);
    api_->swr_free(&resampler_);
    api_->avcodec_free_context(&codecContext_);
    // A custom input stays open here; it is released below.
    api_->avformat_close_input(&format_);
    if (memoryInput_ != nullptr) {
      // The buffer is freed through the context, which may have swapped it for another, and before
      // the context that points to it.
      api_->av_freep(&memoryInput_->buffer);
      api_->avio_context_free(&memoryInput_);
    }
    // Still set only when an open failed before the I/O context took the buffer over.
    api_->av_freep(&inputBuffer_);
  }
  codec_ = nullptr;
  inputChannels_ = 0;
  inputSampleRate_ = 0;
  inputSampleFormat_ = -1;
  memoryStart_ = nullptr;
  memoryLength_ = 0;
  memoryCursor_ = nullptr;
  memoryLeft_ = 0;
  streamIndex_ = -1;
}

}  // namespace media
