/*
 * Drives media::FFmpegAudioEncoder through real files and checks what open() accepts, how samples
 * are counted and what close() leaves on disk. ToneBlock supplies planar float blocks; the encoder
 * gathers them into codec frames, so frameCounter() moves in whole frames until a block marked
 * final pushes out the rest. The order in use is open(), then WriteAudioSampleBuffer() or
 * writeFrame(), then close(), with setUserBreak() before close(). The last suite repeats the
 * export against /dev/full, where the return values must carry the failure.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "audio_fixtures.h"
#include "log_capture.h"
#include "media/codec/ffmpeg_audio_encoder.h"

extern "C" {
#include <libavutil/channel_layout.h>
#include <libavutil/frame.h>
}

namespace {

using audio::AudioProperties;
using cantiva::test::FixtureFolder;
namespace fmt = audio::sample_format;

// A 440 Hz sine at half amplitude, the same in each channel, sampled at 44100. first_frame is the
// block's place in the whole tone, so a block from 256 carries on the phase where frames 0 to 255
// ended.
juce::AudioBuffer<float> ToneBlock(int channels, int frames, int first_frame) {
  juce::AudioBuffer<float> block(channels, frames);
  for (int c = 0; c < channels; ++c) {
    for (int f = 0; f < frames; ++f) {
      block.setSample(c, f,
                      0.5f * std::sin(2.0f * 3.14159265f * 440.0f * (first_frame + f) / 44100.0f));
    }
  }
  return block;
}

// The input side is the same in all cases, stereo planar float at 44100; only the file name and
// the output format vary. An empty message skips the log check.
struct OpenCase {
  std::string name;
  AudioProperties output;
  bool opens;
  std::string message;
};

class EncoderOpenTest : public ::testing::TestWithParam<OpenCase> {};

// The file is created before any check, so it exists even when the open fails.
TEST_P(EncoderOpenTest, OpensByExtensionAndFormat) {
  FixtureFolder folder;
  const auto path = folder / GetParam().name;
  cantiva::test::LogCapture capture;
  media::FFmpegAudioEncoder encoder;
  EXPECT_EQ(encoder.open(path.string(), {2, 44100, fmt::kFloatPlanar}, GetParam().output),
            GetParam().opens);
  EXPECT_EQ(encoder.isOpen(), GetParam().opens);
  EXPECT_TRUE(std::filesystem::exists(path));
  if (!GetParam().message.empty()) {
    EXPECT_TRUE(capture.Contains(google::GLOG_ERROR, GetParam().message));
  }
}

// The suffix is matched with its case: S16 opens as .wav in the tests below but not as .WAV. WAV
// takes S16 and S32 and refuses planar float, while M4A takes planar float, here with a rate
// change from 44100 to 48000.
INSTANTIATE_TEST_SUITE_P(
    Files, EncoderOpenTest,
    ::testing::Values(
        OpenCase{"a.WAV", {2, 44100, fmt::kS16}, false, "Could not open output codec"},
        OpenCase{"a.wav", {2, 44100, fmt::kFloatPlanar}, false, "Could not open output codec"},
        OpenCase{"a.wav", {2, 44100, fmt::kS32}, true, ""},
        OpenCase{"a.ogg", {2, 44100, fmt::kFloatPlanar}, false, "Could not open output codec"},
        OpenCase{"a.m4a", {2, 48000, fmt::kFloatPlanar}, true, ""}));

// The log names a format by its number, 3 for packed float and 8 for planar float. One capture
// spans both opens, so the last check shows that the stereo open, whose format is kept, added no
// such warning.
TEST(Encoder, AnMp3FormatTheEncoderDoesNotListIsReplacedByItsFirst) {
  FixtureFolder folder;
  cantiva::test::LogCapture capture;
  media::FFmpegAudioEncoder mono;
  ASSERT_TRUE(mono.open((folder / "mono.mp3").string(), {1, 44100, fmt::kFloatPlanar},
                        {1, 44100, fmt::kFloat}));
  // The open goes on with another format, so this is a warning, not an error.
  EXPECT_TRUE(capture.Contains(google::GLOG_WARNING, "Could not support sampleFormat 3"));
  EXPECT_NE(mono.outputProperties().sampleFormat, fmt::kFloat);
  media::FFmpegAudioEncoder stereo;
  ASSERT_TRUE(stereo.open((folder / "stereo.mp3").string(), {2, 44100, fmt::kFloatPlanar},
                          {2, 44100, fmt::kFloatPlanar}));
  EXPECT_EQ(stereo.outputProperties().sampleFormat, fmt::kFloatPlanar);
  EXPECT_FALSE(capture.Contains(google::GLOG_WARNING, "Could not support sampleFormat 8"));
}

// 256 * 48000 / 44100 is 278.6, and the capacity is rounded up to 279; 278 could leave no room for
// the last converted sample.
TEST(Encoder, ABlockOf256At44100AsksFor279SamplesAt48000) {
  FixtureFolder folder;
  media::FFmpegAudioEncoder encoder;
  ASSERT_TRUE(encoder.open((folder / "a.wav").string(), {2, 44100, fmt::kFloatPlanar},
                           {2, 48000, fmt::kS16}));
  encoder.WriteAudioSampleBuffer(ToneBlock(2, 256, 0), false);
  EXPECT_EQ(encoder.conversionCapacity(), 279);
}

// MP3 frames hold 1152 samples: four and a half blocks of 256 make one; the final block encodes
// the partial rest, while flush() alone leaves it waiting.
TEST(Encoder, WholeFramesAreEncodedAndTheFinalBlockTakesTheRest) {
  FixtureFolder folder;
  media::FFmpegAudioEncoder encoder;
  ASSERT_TRUE(encoder.open((folder / "a.mp3").string(), {2, 44100, fmt::kFloatPlanar},
                           {2, 44100, fmt::kFloatPlanar}));
  EXPECT_EQ(encoder.getFrameSamples(), 1152);
  // Four blocks make 1024 samples, 128 short of a frame, so nothing is counted; the fifth brings
  // 1280, of which 1152 are encoded and 128 wait.
  for (int block = 0; block < 4; ++block) {
    encoder.WriteAudioSampleBuffer(ToneBlock(2, 256, block * 256), false);
  }
  EXPECT_EQ(encoder.frameCounter(), 0);
  encoder.WriteAudioSampleBuffer(ToneBlock(2, 256, 1024), false);
  EXPECT_EQ(encoder.frameCounter(), 1152);
  encoder.flush();
  EXPECT_EQ(encoder.frameCounter(), 1152);
  media::FFmpegAudioEncoder finished;
  ASSERT_TRUE(finished.open((folder / "b.mp3").string(), {2, 44100, fmt::kFloatPlanar},
                            {2, 44100, fmt::kFloatPlanar}));
  // Six blocks are 1536 samples: one full frame of 1152 and a rest of 384, which the final flag on
  // the last block sends to the codec.
  for (int block = 0; block < 6; ++block) {
    finished.WriteAudioSampleBuffer(ToneBlock(2, 256, block * 256), block == 5);
  }
  EXPECT_EQ(finished.frameCounter(), 1536);
  finished.close();
  EXPECT_EQ(cantiva::test::ProbeCodecName(folder / "b.mp3"), "mp3");
}

TEST(Encoder, TwoEncodersFedAlternatelyCountTheirOwnSamples) {
  FixtureFolder folder;
  media::FFmpegAudioEncoder first;
  media::FFmpegAudioEncoder second;
  const AudioProperties in{2, 44100, fmt::kFloatPlanar};
  ASSERT_TRUE(first.open((folder / "1.wav").string(), in, {2, 44100, fmt::kS16}));
  ASSERT_TRUE(second.open((folder / "2.wav").string(), in, {2, 44100, fmt::kS16}));
  // Holds pairs of (first, second), counted in frames of 1024: after the first round 512 samples
  // give (0, 1024), then come (1024, 1024), (1024, 2048) and (2048, 2048). A counter shared by the
  // two objects would break these pairs.
  std::vector<std::int64_t> counts;
  for (int block = 0; block < 4; ++block) {
    first.WriteAudioSampleBuffer(ToneBlock(2, 512, block * 512), false);
    if (block % 2 == 0) {
      second.WriteAudioSampleBuffer(ToneBlock(2, 1024, block * 512), false);
    }
    counts.push_back(first.frameCounter());
    counts.push_back(second.frameCounter());
  }
  EXPECT_EQ(counts, (std::vector<std::int64_t>{0, 1024, 1024, 1024, 1024, 2048, 2048, 2048}));
}

// Without the trailer the WAV header keeps its placeholder sizes.
TEST(Encoder, ACancelledExportClosesWithoutTheTrailer) {
  FixtureFolder folder;
  for (const bool cancelled : {false, true}) {
    const auto path = folder / (cancelled ? "cancelled.wav" : "finished.wav");
    media::FFmpegAudioEncoder encoder;
    ASSERT_TRUE(encoder.open(path.string(), {1, 44100, fmt::kFloatPlanar}, {1, 44100, fmt::kS16}));
    encoder.WriteAudioSampleBuffer(ToneBlock(1, 4410, 0), true);
    // close() is where the trailer is written or left out, so the flag must be set before it.
    encoder.setUserBreak(cancelled);
    encoder.close();
    const auto bytes = cantiva::test::ReadBytes(path);
    ASSERT_GT(bytes.size(), 44u);
    // Bytes 4 to 7 of a RIFF file hold, low byte first, the file size less 8. The top byte is made
    // unsigned before the shift, since 24 places could carry it into the sign bit of an int.
    const std::uint32_t riff_size = bytes[4] | (bytes[5] << 8) | (bytes[6] << 16) |
                                    (static_cast<std::uint32_t>(bytes[7]) << 24);
    if (cancelled) {
      EXPECT_NE(riff_size, bytes.size() - 8);
    } else {
      EXPECT_EQ(riff_size, bytes.size() - 8);
    }
  }
}

}  // namespace

namespace {

// Whole frames handed over by a caller are numbered by the same counter; a null frame drains.
TEST(Encoder, WriteFrameEncodesWholeFramesAndANullFrameDrains) {
  FixtureFolder folder;
  const auto path = folder / "frames.wav";
  media::FFmpegAudioEncoder encoder;
  ASSERT_TRUE(encoder.open(path.string(), {1, 44100, fmt::kFloatPlanar}, {1, 44100, fmt::kS16}));
  // av_frame_get_buffer() sizes the buffer from the format, channel layout and nb_samples, so
  // these are set first. The test owns the frame throughout: it hands the same one to writeFrame()
  // three times and frees it after the drain.
  AVFrame* frame = av_frame_alloc();
  frame->format = AV_SAMPLE_FMT_FLTP;
  av_channel_layout_default(&frame->ch_layout, 1);
  frame->sample_rate = 44100;
  frame->nb_samples = 1024;
  ASSERT_GE(av_frame_get_buffer(frame, 0), 0);
  for (int block = 0; block < 3; ++block) {
    auto* samples = reinterpret_cast<float*>(frame->data[0]);
    for (int i = 0; i < 1024; ++i) {
      samples[i] = 0.5f * std::sin(2.0f * 3.14159265f * 440.0f * (block * 1024 + i) / 44100.0f);
    }
    encoder.writeFrame(frame);
  }
  encoder.writeFrame(nullptr);
  av_frame_free(&frame);
  EXPECT_EQ(encoder.frameCounter(), 3 * 1024);
  encoder.close();
  const auto bytes = cantiva::test::ReadBytes(path);
  EXPECT_GE(bytes.size(), 44u + 2u * 3u * 1000u);
}

}  // namespace

class EncoderFullDiskTest : public ::testing::TestWithParam<std::string> {};

// Every format reports a device that takes no byte: the open, a write, the flush or the close
// fails, and
// close() never calls the file complete. The same export into a folder succeeds.
TEST_P(EncoderFullDiskTest, AFailedWriteIsReportedUpToTheClose) {
  FixtureFolder folder;
  const AudioProperties input{2, 44100, fmt::kFloatPlanar};
  // WAV refuses planar float, as the open cases above show, so it gets S16.
  const AudioProperties output{2, 44100, GetParam() == "wav" ? fmt::kS16 : fmt::kFloatPlanar};
  const auto block = ToneBlock(2, 44100, 0);
  for (const bool full : {true, false}) {
    // The device is named by a link whose suffix picks the format.
    const auto link = folder / ("full." + GetParam());
    const auto path = full ? link : folder / ("ok." + GetParam());
    if (full) std::filesystem::create_symlink("/dev/full", link);
    media::FFmpegAudioEncoder encoder;
    // A format that writes more than its header first may fail already here.
    if (!encoder.open(path.string(), input, output)) {
      EXPECT_TRUE(full) << path;
      continue;
    }
    bool written = true;
    // The call stands before && so that all four blocks are written, and close() runs, even after
    // a failure; the other way round, a false value would skip them.
    for (int i = 0; i < 4; ++i) written = encoder.WriteAudioSampleBuffer(block, i == 3) && written;
    written = encoder.close() && written;
    EXPECT_EQ(written, !full) << path;
    // failed() reads false once the encoder is closed, even after the full device, so here the
    // failure shows in the return values alone.
    EXPECT_FALSE(encoder.failed());
  }
}

INSTANTIATE_TEST_SUITE_P(Formats, EncoderFullDiskTest, ::testing::Values("wav", "mp3", "m4a"));
