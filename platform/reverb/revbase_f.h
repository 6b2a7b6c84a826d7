// Common frame of every reverberation model: sample rate and room-size factor, pre-delay,
// dry and wet levels, stereo width, output filters and the block loop.
#pragma once

#include <array>
#include <vector>

#include "delay_f.h"
#include "fv3_common.h"
#include "iir_1st_f.h"

namespace fv3 {

class revbase_f {
 public:
  virtual ~revbase_f() = default;
  revbase_f(const revbase_f&) = delete;
  revbase_f& operator=(const revbase_f&) = delete;

  // Renders n frames: out = dry x in + the wet signal spread by the width. The inputs may be
  // the outputs.
  void processreplace(const float* inputL, const float* inputR, float* outputL, float* outputR,
                      long frames);
  // Clears every delay and filter state.
  virtual void mute();

  void setSampleRate(double fs);
  double getSampleRate() const { return sampleRate_; }
  // Scales every delay length of the model (the apparent size of the space).
  void setRSFactor(double factor);
  void setPreDelay(double ms);
  void setwet(double dB);
  void setwetr(double linear);
  void setdryr(double linear);
  // 1 keeps the channels apart, 0 sums them to mono, negative values swap them.
  void setwidth(double width);
  // When set, a change of delay lengths clears the state instead of letting it play on.
  void setMuteOnChange(bool mute) { muteOnChange_ = mute; }
  // Output low-pass and high-pass on the wet signal, in Hz; the high-pass is off at 0 and
  // the low-pass at half the rate or above.
  void setoutputlpf(double hz);
  void setoutputhpf(double hz);
  // A frequency clamped to [0, half the sample rate].
  double limFs2(double hz) const;

 protected:
  revbase_f(double minRsFactor, double maxRsFactor);

  // Recomputes every length and coefficient from the rate and the size factor.
  virtual void setFsFactors();
  // Renders the wet signal of at most kBlockFrames frames of pre-delayed input; the input
  // buffers are the model's scratch and may be overwritten.
  virtual void processloop2(long count, float* inputL, float* inputR, float* outputL,
                            float* outputR) = 0;
  long lengthOf(double ms) const { return msToSamples(ms, rsFactor_, sampleRate_); }
  // Applies setFsFactors and, when asked for, clears the state.
  void lengthsChanged();

 private:
  void updateOutputFilters();
  void processChunk(const float* inputL, const float* inputR, float* outputL, float* outputR,
                    long frames);

  double sampleRate_ = kDefaultSampleRate;
  double rsFactor_ = 1.0;
  double minRsFactor_;
  double maxRsFactor_;
  double preDelayMs_ = 0.0;
  long preDelaySamples_ = 0;
  double wet_ = 1.0;
  double dry_ = 0.0;
  double width_ = 1.0;
  bool muteOnChange_ = true;
  double outputLpfHz_ = kMaxSampleRate;
  double outputHpfHz_ = 0.0;
  bool lpfOn_ = false;
  bool hpfOn_ = false;
  std::array<iir_1st_f, 2> outputLpf_;
  std::array<iir_1st_f, 2> outputHpf_;
  delay_f preDelayL_;
  delay_f preDelayR_;
  std::vector<float> scratchInL_;
  std::vector<float> scratchInR_;
  std::vector<float> scratchWetL_;
  std::vector<float> scratchWetR_;
};

}  // namespace fv3
