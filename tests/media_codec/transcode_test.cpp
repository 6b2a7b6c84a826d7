#include <gtest/gtest.h>

#include <span>

#include "audio/file_data_source.h"
#include "audio_fixtures.h"
#include "program_run.h"
#include "signal_measures.h"

namespace {

using cantiva::test::FixtureFolder;

struct ExportCase {
  std::string output;
  QStringList options;
  std::string codec;
};

class TranscodeTest : public ::testing::TestWithParam<ExportCase> {};

// Each export format is written with its codec and decodes back to the same tone and length.
TEST_P(TranscodeTest, WritesTheCodecOfTheExportFormat) {
  FixtureFolder folder;
  const auto input =
      cantiva::test::MakeToneFile(folder.path(), {"in.flac", 2, 48000, 1.0, {440.0, 660.0}, ""});
  const auto output = folder / GetParam().output;
  QStringList arguments = GetParam().options;
  arguments << QString::fromStdString(input.string()) << QString::fromStdString(output.string());
  const auto run = cantiva::test::RunProgram(CANTIVA_TRANSCODE_PATH, arguments);
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  EXPECT_EQ(cantiva::test::ProbeCodecName(output), GetParam().codec);
  const auto decoded = audio::FileDataSource::newFromCompressedAssetUsingDefault(output.string());
  ASSERT_NE(decoded, nullptr);
  EXPECT_EQ(decoded->getProperties().channels, 2);
  EXPECT_NEAR(static_cast<double>(decoded->frames()) / 44100.0, 1.0, 0.06);
  std::vector<float> left;
  for (std::uint64_t i = 8820; i < 8820 + 2 * 22050; i += 2) {
    left.push_back(decoded->getData()[i]);
  }
  EXPECT_NEAR(cantiva::test::EstimateFrequency(left, 44100), 440.0, 1.0);
}

INSTANTIATE_TEST_SUITE_P(Formats, TranscodeTest,
                         ::testing::Values(ExportCase{"out.wav", {}, "pcm_s16le"},
                                           ExportCase{"out.wav", {"--bits", "24"}, "pcm_s24le"},
                                           ExportCase{"out.wav", {"--bits", "32"}, "pcm_f32le"},
                                           ExportCase{"out.mp3", {"--bitrate", "128000"}, "mp3"},
                                           ExportCase{"out.m4a", {}, "aac"}));

struct RefusedCase {
  QStringList arguments;
  int exit_code;
  std::string message;
};

class TranscodeRefusalTest : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(TranscodeRefusalTest, ExplainsWhatItCannotDo) {
  FixtureFolder folder;
  const auto input =
      cantiva::test::MakeToneFile(folder.path(), {"in.wav", 1, 44100, 0.2, {440.0}, ""});
  QStringList arguments;
  for (const QString& argument : GetParam().arguments) {
    arguments << (argument == "IN" ? QString::fromStdString(input.string())
                  : argument.startsWith("OUT")
                      ? QString::fromStdString((folder / argument.mid(3).toStdString()).string())
                      : argument);
  }
  const auto run = cantiva::test::RunProgram(CANTIVA_TRANSCODE_PATH, arguments);
  EXPECT_EQ(run.exit_code, GetParam().exit_code);
  EXPECT_NE(run.err.indexOf(QByteArray::fromStdString(GetParam().message)), -1)
      << run.err.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Arguments, TranscodeRefusalTest,
    ::testing::Values(RefusedCase{{"IN"}, 2, "usage: cantiva-transcode"},
                      RefusedCase{{"--bits", "x", "IN", "OUTa.wav"}, 2, "--bits needs"},
                      RefusedCase{{"IN", "OUTa.WAV"}, 1, "cannot write"},
                      RefusedCase{{"--bits", "8", "IN", "OUTa.wav"}, 1, "cannot write"},
                      RefusedCase{{"OUTmissing.wav", "OUTa.wav"}, 1, "cannot decode"}));

}  // namespace
