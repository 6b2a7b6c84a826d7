/*
 * Runs the transcode program as a separate process and judges it by exit code, error text and the
 * files it leaves. Inputs are tones made in a FixtureFolder; outputs are probed for their codec or
 * decoded again through FileDataSource and measured. Two of the later tests make a run fail or
 * stop midway, then compare the folder listing and the bytes of an earlier output, which must
 * survive.
 */
#include <gtest/gtest.h>

#include <QProcess>
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <span>
#include <thread>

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
  // The default decode gives 44100 frames per second although the input has 48000. The margin of
  // 0.06 s, 2646 frames, leaves room for the padding that lossy codecs add.
  EXPECT_NEAR(static_cast<double>(decoded->frames()) / 44100.0, 1.0, 0.06);
  std::vector<float> left;
  // Samples are interleaved, so steps of 2 from an even index pick the left channel, the 440 Hz
  // one. Index 8820 is frame 4410: the half second measured runs from 0.1 s to 0.6 s, clear of
  // both ends of the tone.
  for (std::uint64_t i = 8820; i < 8820 + 2 * 22050; i += 2) {
    left.push_back(decoded->getData()[i]);
  }
  EXPECT_NEAR(cantiva::test::EstimateFrequency(left, 44100), 440.0, 1.0);
}

// Without --bits a WAV is 16-bit; 32 selects float samples, not integers.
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
    // IN stands for the input made here, and OUT plus a name for a path in the folder, so OUTa.wav
    // becomes a.wav there. Anything else is passed as it is.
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

// Exit code 2 is for a command line that cannot be used, 1 for a conversion that fails. --bits 8
// is a number, so it gets past the parser and is refused at the output; OUTmissing.wav serves as
// an input that does not exist.
INSTANTIATE_TEST_SUITE_P(
    Arguments, TranscodeRefusalTest,
    ::testing::Values(RefusedCase{{"IN"}, 2, "usage: cantiva-transcode"},
                      RefusedCase{{"--bits", "x", "IN", "OUTa.wav"}, 2, "--bits needs"},
                      RefusedCase{{"IN", "OUTa.WAV"}, 1, "cannot write"},
                      RefusedCase{{"--bits", "8", "IN", "OUTa.wav"}, 1, "cannot write"},
                      RefusedCase{{"OUTmissing.wav", "OUTa.wav"}, 1, "cannot decode"}));

// Names of the files in `folder`, sorted.
std::vector<std::string> FolderFiles(const FixtureFolder& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets the lists be compared with fixed ones.
  std::sort(names.begin(), names.end());
  return names;
}

QString Text(const std::filesystem::path& path) { return QString::fromStdString(path.string()); }

// A write that fails (a file-size limit, a device that takes nothing) exits 1 with the write
// failure; an earlier complete output stays byte for byte, and no temporary file is left.
TEST(Transcode, AFailedWriteExitsOneAndKeepsTheEarlierOutput) {
  FixtureFolder folder;
  const auto input =
      cantiva::test::MakeToneFile(folder.path(), {"in.flac", 2, 48000, 1.0, {440.0}, ""});
  const auto output = folder / "out.wav";
  ASSERT_EQ(
      cantiva::test::RunProgram(CANTIVA_TRANSCODE_PATH, {Text(input), Text(output)}).exit_code, 0);
  const auto earlier = cantiva::test::ReadBytes(output);
  // More than the 65536 bytes the limited run below may write, so that run is sure to hit its
  // limit.
  ASSERT_GT(earlier.size(), 100000u);

  // bash counts ulimit -f in units of 1024 bytes, so 64 is 65536 bytes. exec puts the program in
  // the shell's place, so the exit code is its own. Passing the limit raises SIGXFSZ, which kills
  // a process by default; exit code 1 needs that signal ignored or handled.
  const auto limited =
      cantiva::test::RunProgram("bash", {"-c", "ulimit -f 64 && exec \"$0\" \"$1\" \"$2\"",
                                         CANTIVA_TRANSCODE_PATH, Text(input), Text(output)});
  EXPECT_EQ(limited.exit_code, 1);
  EXPECT_NE(limited.err.indexOf("cannot write"), -1) << limited.err.toStdString();
  EXPECT_EQ(cantiva::test::ReadBytes(output), earlier);
  EXPECT_EQ(FolderFiles(folder), (std::vector<std::string>{"in.flac", "out.wav"}));

  for (const std::string suffix : {"wav", "mp3", "m4a"}) {
    const auto device = folder / ("full." + suffix);
    std::filesystem::create_symlink("/dev/full", device);
    const auto full =
        cantiva::test::RunProgram(CANTIVA_TRANSCODE_PATH, {Text(input), Text(device)});
    EXPECT_EQ(full.exit_code, 1) << suffix;
    EXPECT_NE(full.err.indexOf("cannot write"), -1) << full.err.toStdString();
    // The output path was a link to the device; the run must not have replaced or removed what it
    // points to.
    EXPECT_TRUE(std::filesystem::is_character_file("/dev/full"));
    std::filesystem::remove(device);
  }
  EXPECT_EQ(FolderFiles(folder), (std::vector<std::string>{"in.flac", "out.wav"}));
}

// SIGTERM while the output is being written ends the run by that signal and removes the
// temporary file; the earlier output stays as it was.
TEST(Transcode, AnInterruptedRunLeavesNoFileAndTheEarlierOutput) {
  FixtureFolder folder;
  // 300 seconds of audio keep the run busy long enough for the signal to land while it writes.
  const auto input =
      cantiva::test::MakeToneFile(folder.path(), {"in.flac", 2, 44100, 300.0, {440.0}, ""});
  const auto output = folder / "out.mp3";
  { std::ofstream(output) << "earlier"; }
  const auto earlier = cantiva::test::ReadBytes(output);
  QProcess run;
  run.start(CANTIVA_TRANSCODE_PATH, {Text(input), Text(output)});
  ASSERT_TRUE(run.waitForStarted());
  const auto temporaryAppeared = [&] {
    const auto names = FolderFiles(folder);
    return std::any_of(names.begin(), names.end(), [](const std::string& name) {
      return name.find(".partial") != std::string::npos;
    });
  };
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (!temporaryAppeared() && run.state() == QProcess::Running &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  ASSERT_TRUE(temporaryAppeared()) << "the run ended before writing";
  run.terminate();
  ASSERT_TRUE(run.waitForFinished(30000));
  // QProcess reports death by a signal as CrashExit; a program that caught SIGTERM and then called
  // exit() would show NormalExit.
  EXPECT_EQ(run.exitStatus(), QProcess::CrashExit);
  EXPECT_EQ(cantiva::test::ReadBytes(output), earlier);
  EXPECT_EQ(FolderFiles(folder), (std::vector<std::string>{"in.flac", "out.mp3"}));
}

// A stream whose channel count changes halfway converts whole.
TEST(Transcode, AStreamThatTurnsMonoHalfwayConverts) {
  FixtureFolder folder;
  auto joined = cantiva::test::ReadBytes(
      cantiva::test::MakeToneFile(folder.path(), {"a.mp3", 2, 44100, 0.5, {440.0}, "libmp3lame"}));
  const auto mono = cantiva::test::ReadBytes(
      cantiva::test::MakeToneFile(folder.path(), {"b.mp3", 1, 44100, 0.5, {440.0}, "libmp3lame"}));
  // MP3 frames carry their own headers, so two files joined byte by byte read as one stream, 0.5 s
  // stereo then 0.5 s mono.
  joined.insert(joined.end(), mono.begin(), mono.end());
  const auto input = folder / "joined.mp3";
  // The temporary stream closes at the end of this statement, so the file is complete before the
  // program reads it.
  std::ofstream(input, std::ios::binary)
      .write(reinterpret_cast<const char*>(joined.data()),
             static_cast<std::streamsize>(joined.size()));
  const auto output = folder / "out.wav";
  const auto run = cantiva::test::RunProgram(CANTIVA_TRANSCODE_PATH, {Text(input), Text(output)});
  ASSERT_EQ(run.exit_code, 0) << run.err.toStdString();
  const auto decoded = audio::FileDataSource::newFromCompressedAssetUsingDefault(output.string());
  ASSERT_NE(decoded, nullptr);
  // Two halves of 0.5 s make 44100 frames, with 4096 allowed for codec padding; losing the mono
  // half would leave about 22050.
  EXPECT_NEAR(static_cast<double>(decoded->frames()), 44100.0, 4096.0);
}

}  // namespace
