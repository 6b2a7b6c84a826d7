/*
 * Makes real audio files for decoding tests by running ffmpeg, and inspects them with ffprobe or
 * as raw bytes. A ToneFile is turned into a sine expression per channel, which ffmpeg synthesises
 * and encodes, so both programs must be available. FixtureFolder provides the place to write and
 * deletes it with its contents.
 */
#include "audio_fixtures.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <fstream>
#include <iterator>

#include "program_run.h"

namespace cantiva::test {

namespace {

// Joins one expression per channel with "|". With three channels and frequencies 440 and 550, the
// indexes are 0, 1 and 1, so the last channel repeats 550. The list needs at least one frequency.
std::string ChannelExpressions(const ToneFile& tone) {
  std::string expressions;
  for (int channel = 0; channel < tone.channels; ++channel) {
    const std::size_t index =
        std::min<std::size_t>(static_cast<std::size_t>(channel), tone.frequencies.size() - 1);
    if (channel > 0) {
      expressions += "|";
    }
    expressions += "0.5*sin(2*PI*" + std::to_string(tone.frequencies[index]) + "*t)";
  }
  return expressions;
}

}  // namespace

std::vector<ToneFile> StandardToneFiles(double seconds) {
  return {
      {"mono.wav", 1, 44100, seconds, {440.0}, ""},
      {"stereo.wav", 2, 48000, seconds, {440.0, 660.0}, ""},
      {"three.wav", 3, 44100, seconds, {440.0, 550.0, 660.0}, ""},
      {"stereo.mp3", 2, 44100, seconds, {440.0, 660.0}, "libmp3lame"},
      {"stereo.m4a", 2, 44100, seconds, {440.0, 660.0}, "aac"},
      {"stereo.flac", 2, 44100, seconds, {440.0, 660.0}, "flac"},
      {"stereo.ogg", 2, 44100, seconds, {440.0, 660.0}, "libvorbis"},
  };
}

std::filesystem::path MakeToneFile(const std::filesystem::path& folder, const ToneFile& tone) {
  const std::filesystem::path path = folder / tone.name;
  const QString source = QString::fromStdString("aevalsrc=" + ChannelExpressions(tone) +
                                                ":s=" + std::to_string(tone.sample_rate) +
                                                ":d=" + std::to_string(tone.seconds));
  QStringList arguments = {"-v", "error", "-y", "-f", "lavfi", "-i", source};
  // Without a codec the option is left out, and ffmpeg chooses by the file suffix.
  if (!tone.codec.empty()) {
    arguments << "-c:a" << QString::fromStdString(tone.codec);
  }
  arguments << QString::fromStdString(path.string());
  const ProgramRun run = RunProgram("ffmpeg", arguments);
  if (run.exit_code != 0) {
    // This failure does not stop the test, so callers go on with an empty path.
    ADD_FAILURE() << "ffmpeg could not make " << tone.name << ": " << run.err.toStdString();
    return {};
  }
  return path;
}

std::string ProbeCodecName(const std::filesystem::path& file) {
  // The output format drops section wrappers and keys, leaving the bare name and a line end that
  // trimmed() removes.
  const ProgramRun run = RunProgram(
      "ffprobe", {"-v", "error", "-select_streams", "a:0", "-show_entries", "stream=codec_name",
                  "-of", "default=nw=1:nk=1", QString::fromStdString(file.string())});
  if (run.exit_code != 0) {
    return {};
  }
  return run.out.trimmed().toStdString();
}

std::vector<unsigned char> ReadBytes(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

FixtureFolder::FixtureFolder() {
  QTemporaryDir dir(QDir::tempPath() + "/audio-fixture-XXXXXX");
  // The QTemporaryDir is local and would delete the folder when the constructor returns; the
  // destructor takes over that duty.
  dir.setAutoRemove(false);
  path_ = dir.path().toStdString();
}

FixtureFolder::~FixtureFolder() {
  // The error_code overload reports failure without throwing, which suits a destructor.
  std::error_code ignored;
  std::filesystem::remove_all(path_, ignored);
}

}  // namespace cantiva::test
