/*
 * Decodes a whole file or memory stream into one float buffer that the object owns. Each factory
 * opens a local decoder with its own choice of output format and hands it to readAll, which takes
 * the buffer, notes its properties and closes the decoder. A failed open or an empty read gives
 * null.
 */
#include "audio/file_data_source.h"

#include <cstdlib>

#include "media/codec/ffmpeg_audio_decoder.h"

namespace audio {

// The buffer comes from the decoder's readAllFrame and is released with free, so it must not be
// swapped for one made with new[].
FileDataSource::~FileDataSource() { std::free(data_); }

std::unique_ptr<FileDataSource> FileDataSource::readAll(media::FFmpegAudioDecoder& decoder) {
  float* data = nullptr;
  const std::uint64_t size = decoder.readAllFrame(&data);
  // Taken before close, while the decoder still describes the open stream.
  const AudioProperties properties = decoder.outputProperties();
  decoder.close();
  if (size == 0) {
    // Covers a buffer allocated for a read that yielded no values; free accepts null.
    std::free(data);
    return nullptr;
  }
  // The constructor is private, so make_unique could not call it.
  return std::unique_ptr<FileDataSource>(new FileDataSource(data, size, properties));
}

std::unique_ptr<FileDataSource> FileDataSource::newFromCompressedAsset(
    const std::string& path, const AudioProperties* properties) {
  if (properties == nullptr) {
    return newFromCompressedAssetUsingDefault(path);
  }
  media::FFmpegAudioDecoder decoder;
  return decoder.open(path, properties) ? readAll(decoder) : nullptr;
}

std::unique_ptr<FileDataSource> FileDataSource::newFromCompressedAssetUsingDefault(
    const std::string& path) {
  media::FFmpegAudioDecoder decoder;
  return decoder.open(path, nullptr) ? readAll(decoder) : nullptr;
}

std::unique_ptr<FileDataSource> FileDataSource::newFromCompressedAssetUsingSampleRate(
    const std::string& path, int sampleRate) {
  media::FFmpegAudioDecoder decoder;
  return decoder.open(path, sampleRate) ? readAll(decoder) : nullptr;
}

std::unique_ptr<FileDataSource> FileDataSource::newFromMemory(const std::uint8_t* bytes,
                                                              std::size_t length,
                                                              const AudioProperties* properties) {
  if (properties == nullptr) {
    return nullptr;
  }
  media::FFmpegAudioDecoder decoder;
  return decoder.OpenFromMemory(bytes, length, properties) ? readAll(decoder) : nullptr;
}

}  // namespace audio
