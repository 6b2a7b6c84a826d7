/*
 * Checks the path of FFmpeg's own messages into the application log: av_log() output at error
 * level arrives as a warning marked "FFmpeg: ", and lower severities are dropped by default. The
 * second test lets warnings through and decodes sample files to show that none is given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "media/codec/ffmpeg_api.h"

extern "C" {
#include <libavutil/log.h>
}

#include "audio_fixtures.h"
#include "log_capture.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace {

// Looks at records of any severity, so a message logged at an unexpected level is found too.
bool LoggedFfmpeg(const cantiva::test::LogCapture& log) {
  for (const auto& record : log.records()) {
    if (record.text.find("FFmpeg: ") != std::string::npos) return true;
  }
  return false;
}

TEST(FfmpegLog, ErrorsReachOurLogAsWarningsAndTheRestIsDropped) {
  ASSERT_NE(media::LoadFFmpeg(nullptr), nullptr);
  cantiva::test::LogCapture log;
  av_log(nullptr, AV_LOG_WARNING, "a warning\n");
  av_log(nullptr, AV_LOG_INFO, "a notice\n");
  EXPECT_FALSE(LoggedFfmpeg(log));
  av_log(nullptr, AV_LOG_ERROR, "cannot write %d bytes\n", 7);
  EXPECT_TRUE(log.Contains(google::GLOG_WARNING, "FFmpeg: cannot write 7 bytes"));
  EXPECT_FALSE(log.Contains(google::GLOG_ERROR, "cannot write"));
}

// The piano samples are decoded from memory at start-up: none of them may give FFmpeg cause
// to warn, even with its warnings let through.
TEST(FfmpegLog, ThePianoSamplesDecodeFromMemoryWithoutAWarning) {
  ASSERT_NE(media::LoadFFmpeg(nullptr), nullptr);
  // The level belongs to the whole process, so it is put back after the loop.
  const int level = av_log_get_level();
  av_log_set_level(AV_LOG_WARNING);
  int samples = 0;
  for (const auto& entry : std::filesystem::directory_iterator(CANTIVA_PIANO_SAMPLES_DIR)) {
    const auto bytes = cantiva::test::ReadBytes(entry.path());
    cantiva::test::LogCapture log;
    media::FFmpegAudioDecoder decoder;
    const audio::AudioProperties stereo{2, 48000, audio::sample_format::kFloat};
    ASSERT_TRUE(decoder.OpenFromMemory(bytes.data(), bytes.size(), &stereo)) << entry.path();
    float* data = nullptr;
    EXPECT_GT(decoder.readAllFrame(&data), 0u) << entry.path();
    std::free(data);
    EXPECT_FALSE(LoggedFfmpeg(log)) << entry.path();
    ++samples;
  }
  av_log_set_level(level);
  // With an empty folder the loop would check nothing and still pass; the count rules that out.
  EXPECT_EQ(samples, 72);
}

}  // namespace
