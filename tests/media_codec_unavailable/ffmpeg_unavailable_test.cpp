/*
 * Checks how the media codec layer behaves when the avutil library it finds lacks
 * av_audio_fifo_alloc. Loading must give no function table, and the decoder and encoder must turn
 * that same load error into a failed open and a logged line, so both tests compare against one
 * expected text.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

#include "audio_fixtures.h"
#include "log_capture.h"
#include "media/codec/ffmpeg_api.h"
#include "media/codec/ffmpeg_audio_decoder.h"
#include "media/codec/ffmpeg_audio_encoder.h"
#include "wav_bytes.h"

namespace {

std::string ExpectedReason() {
  return std::string(media::InstalledFFmpegLibraries().avutil) +
         " has no function av_audio_fifo_alloc";
}

TEST(FFmpegUnavailable, TheLoadGivesNoTableAndTheReason) {
  std::string error;
  EXPECT_EQ(media::LoadFFmpeg(&error), nullptr);
  EXPECT_EQ(error, ExpectedReason());
}

// Every open fails with the reason in the log, each time it is tried, and the objects close
// and go as unopened ones do.
TEST(FFmpegUnavailable, OpensFailWithTheReasonLogged) {
  const int rate = 8000;
  const auto wav = cantiva::test::MakeWavBytes(cantiva::test::Sine(440.0, rate, rate), rate);
  const cantiva::test::FixtureFolder folder;
  const audio::AudioProperties stereo{2, rate, audio::sample_format::kFloat};
  // A second round shows that the reason is still given after the first failure; the log capture
  // is made anew each time, so an earlier line cannot satisfy it.
  for (int attempt = 0; attempt < 2; ++attempt) {
    cantiva::test::LogCapture log;
    media::FFmpegAudioDecoder decoder;
    EXPECT_FALSE(decoder.OpenFromMemory(wav.data(), wav.size(), nullptr));
    EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Cannot decode audio: " + ExpectedReason()));
    float* values = nullptr;
    EXPECT_EQ(decoder.readAllFrame(&values), 0u);
    EXPECT_EQ(values, nullptr);

    media::FFmpegAudioEncoder encoder;
    const auto path = folder.path() / "take.wav";
    EXPECT_FALSE(encoder.open(path.string(), stereo, stereo));
    EXPECT_TRUE(log.Contains(google::GLOG_ERROR, "Cannot encode audio: " + ExpectedReason()));
    EXPECT_FALSE(encoder.isOpen());
    EXPECT_FALSE(encoder.close());
    // A refused open must not leave an output file behind.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

}  // namespace
