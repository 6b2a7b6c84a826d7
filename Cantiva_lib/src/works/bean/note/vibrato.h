#pragma once

#include <memory>

namespace cantiva {

// The nine numbers that describe a note's vibrato; all 0 by default (no vibrato).
class Vibrato {
 public:
  Vibrato() = default;
  Vibrato(float start_percent, float end_percent, float freq, float amp, float phase,
          float attack_len, float attack_vol, float release_len, float release_vol);
  // All 0, then the values of `other` when it is not null.
  explicit Vibrato(const std::shared_ptr<const Vibrato>& other);

  // Takes the nine values of `other`; nothing changes when it is null.
  void Copy(const std::shared_ptr<const Vibrato>& other);
  void SetParams(float start_percent, float end_percent, float freq, float amp, float phase,
                 float attack_len, float attack_vol, float release_len, float release_vol);

  // Where the vibrato begins and ends, as fractions of the note's length.
  float start_percent() const { return start_percent_; }
  void set_start_percent(float value) { start_percent_ = value; }
  float end_percent() const { return end_percent_; }
  void set_end_percent(float value) { end_percent_ = value; }
  // Rate of the oscillation.
  float freq() const { return freq_; }
  void set_freq(float value) { freq_ = value; }
  // Depth in semitones from trough to crest.
  float amp() const { return amp_; }
  void set_amp(float value) { amp_ = value; }
  // Start phase in units of pi.
  float phase() const { return phase_; }
  void set_phase(float value) { phase_ = value; }
  // Fade-in part (fraction of the vibrato's span) and its depth factor.
  float attack_len() const { return attack_len_; }
  void set_attack_len(float value) { attack_len_ = value; }
  float attack_vol() const { return attack_vol_; }
  void set_attack_vol(float value) { attack_vol_ = value; }
  // Fade-out part (fraction of the vibrato's span) and its depth factor.
  float release_len() const { return release_len_; }
  void set_release_len(float value) { release_len_ = value; }
  float release_vol() const { return release_vol_; }
  void set_release_vol(float value) { release_vol_ = value; }

  // Logs the nine values on one line.
  void Dump() const;

 private:
  float start_percent_ = 0;
  float end_percent_ = 0;
  float freq_ = 0;
  float amp_ = 0;
  float phase_ = 0;
  float attack_len_ = 0;
  float attack_vol_ = 0;
  float release_len_ = 0;
  float release_vol_ = 0;
};

}  // namespace cantiva
