#pragma once

#include <string>

namespace cantiva::transcode {

inline constexpr char kUsage[] =
    "usage: cantiva-transcode [--rate HZ] [--bits 16|24|32] [--bitrate BPS] IN OUT\n";

struct Options {
  std::string input;
  std::string output;
  // Output rate; the input is decoded at this rate.
  int sample_rate = 44100;
  // WAV sample size: 16, 24 or 32 (float).
  int bits = 16;
  // Bits per second for MP3 and M4A.
  int bit_rate = 192000;
};

// Reads the options from the command line; false with a message on error.
bool ParseArguments(int argc, char** argv, Options& options, std::string& error);

// Decodes the input in full and encodes it into the output; empty on success, else the reason.
std::string Transcode(const Options& options);

}  // namespace cantiva::transcode
