// Look-ahead peak limiter: the output is the input delayed by the look-ahead, scaled down in
// time for every peak and never beyond the threshold. The window maximum comes from a ring
// cut into about sqrt(look-ahead) sections, so each frame costs O(sqrt(look-ahead)).
#pragma once

#include <vector>

class PeakLimiter {
 public:
  // Returned by a setter that refuses its value; nothing is changed then.
  static constexpr int kRefused = -98;

  PeakLimiter(float attackMs, float releaseMs, float threshold, int channels, int sampleRate);
  ~PeakLimiter();
  PeakLimiter(const PeakLimiter&) = delete;
  PeakLimiter& operator=(const PeakLimiter&) = delete;

  int destroyLimiter();
  int resetLimiter();
  int applyLimiter(const float** in, float** out, int frames);
  int applyLimiter_I(float** buffer, int frames);
  int applyLimiter_E(const float* in, float* out, int frames);
  int applyLimiter_E_I(float* buffer, int frames);

  int getLimiterDelay() const { return lookahead; }
  float getLimiterAttack() const { return attackMs; }
  float getLimiterRelease() const { return releaseMs; }
  int getLimiterSampleRate() const { return rate; }
  float getLimiterThreshold() const { return threshold; }
  float getLimiterMaxGainReduction() const;
  float getAttackCoeff() const { return attackCoeff; }
  float getReleaseCoeff() const { return releaseCoeff; }

  int setLimiterNChannels(int n);
  int setLimiterSampleRate(int r);
  int setLimiterAttack(float ms);
  int setLimiterRelease(float ms);
  int setLimiterThreshold(float t);

 private:
  static int lookaheadFor(int sampleRate, float attack);
  static float releaseCoeffFor(int sampleRate, float release);
  void configure(int sampleRate, float attack);
  // Limits one frame whose sample of channel j sits at frame[j * stride].
  void limitFrame(float* frame, int stride);
  float windowPeak(float framePeak);

  int lookahead;
  float attackCoeff;
  float releaseCoeff;
  float attackMs;
  float releaseMs;
  float attackLimitMs;
  float threshold;
  int channelCount;
  int channelCapacity;
  int rate;
  int rateCapacity;
  float gainAim = 1.0f;
  std::vector<float> peakRing;
  std::vector<float> sectionPeaks;
  std::vector<float> delayLine;
  int peakWrite = 0;
  int sectionIndex = 0;
  int delayWrite = 0;
  int sectionLength = 1;
  int sectionCount = 1;
  int sectionBase = 0;
  int sectionFill = 0;
  float gain = 1.0f;
  float restPeak = 0.0f;
  float sectionRunPeak = 0.0f;
  int restPeakSection = 0;
  std::vector<int> sectionPeakPos;
};
