/*
 * Builds and clones audio patterns and takes in their decoded samples. Clone() constructs a new
 * pattern, then overwrites the base fields and its own one by one, so a newly added field must be
 * listed there too.
 */
#include "works/bean/pattern/audio_pattern.h"

#include <utility>

namespace cantiva {

AudioPattern::AudioPattern(QString file_path, const QString& name, int real_pos, int real_dur,
                           int play_pos, int play_dur)
    : Pattern(name, real_pos, real_dur, play_pos, play_dur), file_path_(std::move(file_path)) {}

std::shared_ptr<Pattern> AudioPattern::Clone() const {
  auto copy = std::make_shared<AudioPattern>(file_path_, QString(), real_pos(), real_dur(),
                                             play_pos(), play_dur());
  // Replaces the fresh id, the empty name and the initially set flags with this pattern's.
  copy->CopyPatternFields(*this);
  copy->pitch_ = pitch_;
  copy->start_time_ = start_time_;
  copy->dur_time_ = dur_time_;
  copy->play_time_ = play_time_;
  copy->play_dur_time_ = play_dur_time_;
  copy->waveform_ = waveform_;
  copy->init_data_ = init_data_;
  copy->init_wave_ = init_wave_;
  copy->sample_rate_ = sample_rate_;
  return copy;
}

int AudioPattern::channels() const { return static_cast<int>(waveform_.size()); }

void AudioPattern::set_waveform(QList<QList<float>>&& waveform) {
  // Moves the samples without copying them and leaves the caller's list empty.
  waveform_ = std::exchange(waveform, {});
  ++waveform_revision_;
}

}  // namespace cantiva
