/*
 * Quiets the logs for the decoder fuzzers and checks a decoded length against the longest duration
 * the decoder allows.
 */
#include "decoded_bounds.h"

#include <glog/logging.h>

extern "C" {
#include <libavutil/log.h>
}

#include <cstdio>
#include <cstdlib>

#include "media/codec/ffmpeg_audio_decoder.h"

namespace cantiva::fuzz {

void SilenceDecoderLogs() {
  av_log_set_level(AV_LOG_QUIET);
  FLAGS_minloglevel = google::GLOG_FATAL;
}

void CheckDecodedLength(std::uint64_t count) {
  // The bound counts values, not frames, hence the channel factor: one channel at 8000 Hz allows
  // 8000 values for each second of the limit.
  const auto bound = static_cast<std::uint64_t>(kFuzzOutput.channels * kFuzzOutput.sampleRate *
                                                media::FFmpegAudioDecoder::kMaxDecodedSeconds);
  if (count > bound || count % kFuzzOutput.channels != 0) {
    std::fprintf(stderr, "decoded %llu values, beyond the bound of %llu\n",
                 static_cast<unsigned long long>(count), static_cast<unsigned long long>(bound));
    std::abort();
  }
}

}  // namespace cantiva::fuzz
