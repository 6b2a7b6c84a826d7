/*
 * Exports half a second in each supported combination listed below and asks ffprobe, an
 * independent reader, what was really written. The answer is compared as one line of text, so
 * codec, sample format, rate and channel count must all match.
 */
#include <gtest/gtest.h>

#include "export_fixture.h"
#include "log_capture.h"
#include "program_run.h"

namespace cantiva::test {
namespace {

struct FormatCase {
  std::string file;
  int channels;
  int sampleRate;
  // The sample depth for WAV; the MP3 and M4A cases pass a bit rate such as 192000 in the same
  // place.
  int bits;
  // What ffprobe reports of the written stream (for MP3 and M4A the decoder's format).
  std::string codec;
  std::string sampleFormat;
};

std::string Probe(const std::filesystem::path& file) {
  const ProgramRun run =
      RunProgram("ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries",
                             "stream=codec_name,sample_fmt,sample_rate,channels", "-of",
                             "compact=p=0", QString::fromStdString(file.string())});
  // A failed run gives an empty string, which matches no expected line, so the test fails there.
  // Trimming drops the newline after ffprobe's output.
  return run.exit_code == 0 ? run.out.trimmed().toStdString() : std::string();
}

class ExportFormatTest : public ExportTest, public ::testing::WithParamInterface<FormatCase> {};

TEST_P(ExportFormatTest, WritesTheCodecRateAndDepthOfItsFormat) {
  const FormatCase& c = GetParam();
  const auto target = folder_ / c.file;
  // Created before the export starts, so that it also catches what is logged while the request is
  // set up.
  LogCapture log;
  ASSERT_TRUE(ContextBridge::ExportAudio({master()}, {target.string()}, c.channels, c.sampleRate,
                                         c.bits, 0.0, 0.5));
  ASSERT_TRUE(waitForEnd());
  EXPECT_EQ(Probe(target), "codec_name=" + c.codec + "|sample_fmt=" + c.sampleFormat +
                               "|sample_rate=" + std::to_string(c.sampleRate) +
                               "|channels=" + std::to_string(c.channels));
  // A newcomer reads an error line as a failed export.
  for (const LogCapture::Record& record : log.records()) {
    EXPECT_LT(record.severity, google::GLOG_ERROR) << record.text;
  }
}

// FFmpeg has no packed 24-bit sample format and reports 24-bit PCM as `s32`; the codec name tells
// the depth.
INSTANTIATE_TEST_SUITE_P(
    Formats, ExportFormatTest,
    ::testing::Values(FormatCase{"s16.wav", 2, 44100, 16, "pcm_s16le", "s16"},
                      FormatCase{"s24.wav", 2, 48000, 24, "pcm_s24le", "s32"},
                      FormatCase{"f32.wav", 1, 22050, 32, "pcm_f32le", "flt"},
                      FormatCase{"stereo.mp3", 2, 44100, 192000, "mp3", "fltp"},
                      FormatCase{"mono.mp3", 1, 48000, 128000, "mp3", "fltp"},
                      FormatCase{"stereo.m4a", 2, 48000, 128000, "aac", "fltp"}));

}  // namespace
}  // namespace cantiva::test
