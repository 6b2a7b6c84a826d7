// Look-ahead peak limiter: the output is the input delayed by the look-ahead, scaled down in
// time for every peak and never beyond the threshold_. The window maximum comes from a ring
// cut into about sqrt(look-ahead) sections, so each frame costs O(sqrt(look-ahead)).
#pragma once

#include <vector>

class PeakLimiter {
 public:
  // Returned by a setter that refuses its value; nothing is changed then.
  static constexpr int kRefused = -98;

  PeakLimiter(float attack, float release, float limit, int channels, int sampleRate);
  ~PeakLimiter();
  PeakLimiter(const PeakLimiter&) = delete;
  PeakLimiter& operator=(const PeakLimiter&) = delete;

  int destroyLimiter();
  int resetLimiter();
  int applyLimiter(const float** in, float** out, int frames);
  int applyLimiter_I(float** buffer, int frames);
  int applyLimiter_E(const float* in, float* out, int frames);
  int applyLimiter_E_I(float* buffer, int frames);

  int getLimiterDelay() const { return lookahead_; }
  float getLimiterAttack() const { return attackMs_; }
  float getLimiterRelease() const { return releaseMs_; }
  int getLimiterSampleRate() const { return rate_; }
  float getLimiterThreshold() const { return threshold_; }
  float getLimiterMaxGainReduction() const;
  float getAttackCoeff() const { return attackCoeff_; }
  float getReleaseCoeff() const { return releaseCoeff_; }

  int setLimiterNChannels(int n);
  int setLimiterSampleRate(int r);
  int setLimiterAttack(float ms);
  int setLimiterRelease(float ms);
  int setLimiterThreshold(float t);

 private:
  static int lookaheadFor(int sampleRate, float attack);
  static float releaseCoeffFor(int sampleRate, float release);
  void configure(int sampleRate, float attack);
  // Limits one interleaved frame in place.
  void limitFrame(float* frame);
  float windowPeak(float framePeak);

  int lookahead_;
  float attackCoeff_;
  float releaseCoeff_;
  float attackMs_;
  float releaseMs_;
  float attackLimitMs_;
  float threshold_;
  int channelCount_;
  int channelCapacity_;
  int rate_;
  int rateCapacity_;
  float gainAim_ = 1.0f;
  std::vector<float> peakRing_;
  std::vector<float> sectionPeaks_;
  std::vector<float> delayLine_;
  int peakWrite_ = 0;
  int sectionIndex_ = 0;
  int delayWrite_ = 0;
  int sectionLength_ = 1;
  int sectionCount_ = 1;
  int sectionBase_ = 0;
  int sectionFill_ = 0;
  float gain_ = 1.0f;
  float restPeak_ = 0.0f;
  float sectionRunPeak_ = 0.0f;
  int restPeakSection_ = 0;
  std::vector<int> sectionPeakPos_;
};
