#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "audio/data_source.h"

namespace media {
class FFmpegAudioDecoder;
}

namespace audio {

// A whole encoded file or memory stream decoded into interleaved float values. The factories
// open, read in full and close a decoder; they return null when decoding fails or yields nothing.
class FileDataSource : public DataSource {
 public:
  ~FileDataSource() override;

  FileDataSource(const FileDataSource&) = delete;
  FileDataSource& operator=(const FileDataSource&) = delete;

  // Decodes to `properties`; null properties decode as newFromCompressedAssetUsingDefault.
  static std::unique_ptr<FileDataSource> newFromCompressedAsset(const std::string& path,
                                                                const AudioProperties* properties);
  // The source's channel count at 44100 Hz in interleaved float.
  static std::unique_ptr<FileDataSource> newFromCompressedAssetUsingDefault(
      const std::string& path);
  // The source's channel count at `sampleRate` in interleaved float.
  static std::unique_ptr<FileDataSource> newFromCompressedAssetUsingSampleRate(
      const std::string& path, int sampleRate);
  // Decodes encoded bytes to `properties`; null properties give null.
  static std::unique_ptr<FileDataSource> newFromMemory(const std::uint8_t* bytes,
                                                       std::size_t length,
                                                       const AudioProperties* properties);

  std::uint64_t getSize() const override { return size_; }
  AudioProperties getProperties() const override { return properties_; }
  const float* getData() const override { return data_; }
  std::uint64_t frames() const {
    return properties_.channels > 0 ? size_ / properties_.channels : 0;
  }

 private:
  // Reads an opened decoder in full and closes it; null when the read yields nothing.
  static std::unique_ptr<FileDataSource> readAll(media::FFmpegAudioDecoder& decoder);

  FileDataSource(float* data, std::uint64_t size, AudioProperties properties)
      : data_(data), size_(size), properties_(properties) {}

  float* data_;
  std::uint64_t size_;
  AudioProperties properties_;
};

}  // namespace audio
