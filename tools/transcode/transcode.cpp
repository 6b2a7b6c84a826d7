/*
 * Turns the command line into Options, then decodes the input at the wanted rate and feeds it to
 * the encoder block by block. The encoder writes to a staged file, which takes the output's place
 * only after the encoder has closed without error. Both public functions report failure as text
 * and leave the printing to the caller.
 */
#include "transcode.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "audio/export_files.h"
#include "audio/file_data_source.h"
#include "media/codec/ffmpeg_audio_encoder.h"

namespace cantiva::transcode {

namespace {

constexpr int kBlockFrames = 1024;

// The whole text must be a number: "16x" stops before the end and a value too large for int sets
// an error code. Refused text such as "16x" may still have changed value, so callers must stop on
// false.
bool ParseNumber(const char* text, int& value) {
  const char* end = text + std::strlen(text);
  const auto result = std::from_chars(text, end, value);
  return result.ec == std::errc() && result.ptr == end && value > 0;
}

// The output layout the way an export picks it: WAV by sample size, compressed formats planar.
int OutputSampleFormat(const std::string& output, int bits) {
  // The text after the last dot decides. A name without a dot takes the planar branch, where bits
  // plays no part.
  const auto dot = output.rfind('.');
  const std::string extension = dot == std::string::npos ? "" : output.substr(dot + 1);
  if (extension != "wav") {
    return audio::sample_format::kFloatPlanar;
  }
  switch (bits) {
    case 16:
      return audio::sample_format::kS16;
    case 24:
      return audio::sample_format::kS32;
    case 32:
      return audio::sample_format::kFloat;
    default:
      // ParseNumber lets a depth such as 20 through; -1 marks here that WAV has no format for it.
      return -1;
  }
}

}  // namespace

bool ParseArguments(int argc, char** argv, Options& options, std::string& error) {
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    const std::string argument = argv[i];
    // A word that is not one of the three options counts as a file name, so a mistyped option
    // shows up as a wrong file count. A repeated option keeps its last value.
    int* target = argument == "--rate"      ? &options.sample_rate
                  : argument == "--bits"    ? &options.bits
                  : argument == "--bitrate" ? &options.bit_rate
                                            : nullptr;
    if (target != nullptr) {
      if (i + 1 >= argc || !ParseNumber(argv[i + 1], *target)) {
        error = argument + " needs a positive whole number";
        return false;
      }
      // Steps over the number just read, which would otherwise be taken for a file.
      ++i;
    } else {
      files.push_back(argument);
    }
  }
  if (files.size() != 2) {
    error = kUsage;
    error.pop_back();  // the caller adds the line break
    return false;
  }
  options.input = files[0];
  options.output = files[1];
  return true;
}

std::string Transcode(const Options& options) {
  const auto source = audio::FileDataSource::newFromCompressedAssetUsingSampleRate(
      options.input, options.sample_rate);
  if (source == nullptr) {
    return "cannot decode " + options.input;
  }
  const int channels = source->getProperties().channels;
  const audio::AudioProperties input{channels, options.sample_rate,
                                     audio::sample_format::kFloatPlanar};
  const audio::AudioProperties output{channels, options.sample_rate,
                                      OutputSampleFormat(options.output, options.bits)};
  // Written under a temporary name beside the output and moved over it only when complete, so
  // a failed or interrupted run leaves an earlier output as it was.
  audio::ExportFiles files;
  media::FFmpegAudioEncoder encoder;
  encoder.setBitRate(options.bit_rate);
  if (!encoder.open(files.stage(options.output), input, output)) {
    return "cannot write " + options.output;
  }
  const auto frames = static_cast<int>(source->frames());
  const float* values = source->getData();
  juce::AudioBuffer<float> block(channels, kBlockFrames);
  bool written = true;
  for (int first = 0; written && first < frames; first += kBlockFrames) {
    // The last block is short: 2500 frames go out as 1024, 1024 and 452.
    const int count = std::min(kBlockFrames, frames - first);
    // The final true keeps the allocation when the block shrinks; the old contents need not be
    // kept, since every sample is overwritten below.
    block.setSize(channels, count, false, false, true);
    for (int c = 0; c < channels; ++c) {
      float* plane = block.getWritePointer(c);
      for (int f = 0; f < count; ++f) {
        // The source is interleaved and the block planar: in stereo, frame 2 of channel 1 is
        // values[5]. The cast keeps the product out of int range limits.
        plane[f] = values[static_cast<std::size_t>(first + f) * channels + c];
      }
    }
    // The flag marks the block that reaches the end. With no frames the loop does not run, and
    // close() alone decides the result.
    written = encoder.WriteAudioSampleBuffer(block, first + count >= frames);
  }
  // close() stands first so that it runs even after a failed write; the other order would skip it.
  // Its result counts too, and commit() must wait for it.
  written = encoder.close() && written;
  if (!written || !files.commit()) {
    return "cannot write " + options.output;
  }
  return {};
}

}  // namespace cantiva::transcode
