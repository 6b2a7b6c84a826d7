#pragma once

#include <string>

namespace audio {

// The output sample format (codec library numbering) of an exported file, the master file and
// every track file alike: chosen by the path's extension (the text after its last "."), the
// channel count and the bit setting; -1 when the extension or the WAV width has none.
int exportSampleFormat(const std::string& path, int channels, int bits);

// Whether the bit setting of an export to `path` is the encoder's bit rate (MP3 and M4A) rather
// than the WAV sample width.
bool exportTakesBitRate(const std::string& path);

}  // namespace audio
