#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

#include "works/bean/pattern/pattern.h"

namespace cantiva {

// A pattern that plays an audio file. The audio bridge fills the times (seconds through
// the tempo map) and the decoded waveform.
class AudioPattern : public Pattern {
 public:
  // Note the order: file path first, then name.
  AudioPattern(QString file_path, const QString& name, int real_pos, int real_dur, int play_pos,
               int play_dur);

  int type() const override { return static_cast<int>(PatternType::kAudio); }
  std::shared_ptr<Pattern> Clone() const override;

  const QString& file_path() const { return file_path_; }
  void set_file_path(const QString& path) { file_path_ = path; }
  // Transposition in semitones.
  float pitch() const { return pitch_; }
  void set_pitch(float pitch) { pitch_ = pitch; }
  double start_time() const { return start_time_; }
  void set_start_time(double seconds) { start_time_ = seconds; }
  double dur_time() const { return dur_time_; }
  void set_dur_time(double seconds) { dur_time_ = seconds; }
  double play_time() const { return play_time_; }
  void set_play_time(double seconds) { play_time_ = seconds; }
  double play_dur_time() const { return play_dur_time_; }
  void set_play_dur_time(double seconds) { play_dur_time_ = seconds; }

  // Decoded samples, one list per channel.
  int channels() const;
  // Takes over the given lists and counts up the revision.
  void set_waveform(QList<QList<float>>&& waveform);
  // Tells one set of samples from the next (a transposed or reloaded file), so a drawing of
  // them can be reused only while they stay the same.
  int64_t waveform_revision() const { return waveform_revision_; }
  QList<QList<float>> waveform() const { return waveform_; }
  const QList<QList<float>>& waveform_ref() const { return waveform_; }

  bool is_init_wave() const { return init_wave_; }
  void set_init_wave(bool init) { init_wave_ = init; }
  bool is_init_data() const { return init_data_; }
  void set_init_data(bool init) { init_data_ = init; }
  int sample_rate() const { return sample_rate_; }
  void set_sample_rate(int rate) { sample_rate_ = rate; }

 private:
  QString file_path_;
  float pitch_ = 0;
  int64_t waveform_revision_ = 0;
  double start_time_ = 0;
  double dur_time_ = 0;
  double play_time_ = 0;
  double play_dur_time_ = 0;
  QList<QList<float>> waveform_;
  bool init_data_ = false;
  bool init_wave_ = false;
  int sample_rate_ = 0;
};

}  // namespace cantiva
