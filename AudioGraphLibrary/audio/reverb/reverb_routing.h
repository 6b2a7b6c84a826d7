// Routing shared by the engines: the set-up of early reflections and late models, the send of
// the early reflections into the late model, the level mix and the input filters.
#pragma once

#include <array>

#include "earlyref_f.h"
#include "iir_1st_f.h"
#include "revbase_f.h"

namespace audio {

void setUpEarlyReflections(fv3::earlyref_f& early, double sampleRate);
void setUpLateModel(fv3::revbase_f& late, double sampleRate);

// lateIn = early x send + input, per channel.
void sendEarlyToLate(float send, const float* const early[2], const float* const input[2],
                     float* const lateIn[2], unsigned frames);

struct EarlyLateLevels {
  float dry;
  float early;
  float late;
};
// out = dry x input, plus early x early output when the early level is above 0, plus late x
// late output when the late level is above 0.
void mixEarlyLate(const EarlyLateLevels& levels, const float* const input[2],
                  const float* const early[2], const float* const late[2], float* const out[2],
                  unsigned frames);

// High-pass then low-pass per channel; cut-offs are clamped to [0, half the rate].
class InputFilters {
 public:
  InputFilters();
  void setRate(double rate) { rate_ = rate; }
  void setHighPass(float hz);
  void setLowPass(float hz);
  void process(const float* const input[2], float* const output[2], unsigned frames);

 private:
  float clampCutoff(float hz) const;

  double rate_ = 44100.0;
  std::array<fv3::iir_1st_f, 2> lowPass_;
  std::array<fv3::iir_1st_f, 2> highPass_;
};

}  // namespace audio
