#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace cantiva::test {

// An audio file to make with ffmpeg: one sine per channel at half scale.
struct ToneFile {
  // File name inside the fixture folder; its suffix picks the container.
  std::string name;
  int channels = 2;
  int sample_rate = 44100;
  double seconds = 1.0;
  // One per channel; missing channels repeat the last frequency.
  std::vector<double> frequencies = {440.0};
  // ffmpeg's codec name, or empty for the container's default.
  std::string codec;
};

// The formats every decoding test runs through: mono, stereo and 3-channel WAV, MP3, M4A, FLAC
// and OGG.
std::vector<ToneFile> StandardToneFiles(double seconds);

// Makes `tone` inside `folder`; returns its path, or an empty path (with a test failure) when
// ffmpeg fails. Suites run under ThreadSanitizer should write their files with MakeWavBytes
// instead: the way Qt starts the child process leaves ThreadSanitizer blind to what the
// starting thread synchronises afterwards, and it then reports races that are not there.
std::filesystem::path MakeToneFile(const std::filesystem::path& folder, const ToneFile& tone);

// The codec name of the first audio stream, as ffprobe reports it; empty when unreadable.
std::string ProbeCodecName(const std::filesystem::path& file);

// Every byte of `file`; empty when unreadable.
std::vector<unsigned char> ReadBytes(const std::filesystem::path& file);

// A fresh folder under the test process's temporary folder, removed when the object dies.
class FixtureFolder {
 public:
  FixtureFolder();
  ~FixtureFolder();
  FixtureFolder(const FixtureFolder&) = delete;
  FixtureFolder& operator=(const FixtureFolder&) = delete;

  const std::filesystem::path& path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }

 private:
  std::filesystem::path path_;
};

}  // namespace cantiva::test
