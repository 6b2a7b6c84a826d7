/*
 * Stores and logs the nine vibrato values. They are kept exactly as given, with no range check or
 * ordering of start and end, so code that computes with them has to cope with any float.
 */
#include "works/bean/note/vibrato.h"

#include <glog/logging.h>

namespace cantiva {

Vibrato::Vibrato(float start_percent, float end_percent, float freq, float amp, float phase,
                 float attack_len, float attack_vol, float release_len, float release_vol) {
  SetParams(start_percent, end_percent, freq, amp, phase, attack_len, attack_vol, release_len,
            release_vol);
}

// The members' default initializers run before Copy(), so a null `other` leaves nine zeros, not
// unset values.
Vibrato::Vibrato(const std::shared_ptr<const Vibrato>& other) { Copy(other); }

void Vibrato::Copy(const std::shared_ptr<const Vibrato>& other) {
  // Assigns the values, so the two objects stay independent afterwards.
  if (other) *this = *other;
}

void Vibrato::SetParams(float start_percent, float end_percent, float freq, float amp, float phase,
                        float attack_len, float attack_vol, float release_len, float release_vol) {
  start_percent_ = start_percent;
  end_percent_ = end_percent;
  freq_ = freq;
  amp_ = amp;
  phase_ = phase;
  attack_len_ = attack_len;
  attack_vol_ = attack_vol;
  release_len_ = release_len;
  release_vol_ = release_vol;
}

void Vibrato::Dump() const {
  LOG(INFO) << "Vibrato: start_percent_ " << start_percent_ << ", end_percent " << end_percent_
            << ", freq_ " << freq_ << ", amp_ " << amp_ << ", phase_ " << phase_ << ", attack_len_ "
            << attack_len_ << ", attack_vol_ " << attack_vol_ << ", release_len_ " << release_len_
            << ", release_vol_ " << release_vol_;
}

}  // namespace cantiva
