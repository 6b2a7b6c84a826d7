#pragma once

#include <QString>

namespace cantiva {

// A tempo change: from tick `pos` the song runs at `tempo` beats per minute.
// coefficient() is ticks per second (tempo / 60 * 480, in single precision); time() is
// seconds from the song start to `pos`, written only by Work::ResetTempoTime.
class Tempo {
 public:
  Tempo(int pos, float tempo);

  int pos() const { return pos_; }
  void set_pos(int pos) { pos_ = pos; }
  float tempo() const { return tempo_; }
  // Also recomputes the coefficient.
  void set_tempo(float tempo);
  double time() const { return time_; }
  void set_time(double time) { time_ = time; }
  double coefficient() const { return coefficient_; }
  void CalculateCoe();

 private:
  int pos_;
  float tempo_;
  double time_ = 0;
  double coefficient_ = 0;
};

// A time signature x/y starting at bar `bar_index`. Numerator and denominator are kept
// at 1 or more (smaller values are raised to 1), so bar arithmetic never divides by 0.
class Beat {
 public:
  Beat(int bar_index, int x, int y);

  int bar_index() const { return bar_index_; }
  void set_bar_index(int bar_index) { bar_index_ = bar_index; }
  // Numerator.
  int x() const { return x_; }
  void set_x(int x);
  // Denominator.
  int y() const { return y_; }
  void set_y(int y);

 private:
  int bar_index_;
  int x_;
  int y_;
};

// A key change at bar `bar_index`, named like "C大调"; "-" means no key.
class Tone {
 public:
  Tone(int bar_index, QString tone);

  int bar_index() const { return bar_index_; }
  void set_bar_index(int bar_index) { bar_index_ = bar_index; }
  const QString& tone() const { return tone_; }
  void set_tone(const QString& tone) { tone_ = tone; }

 private:
  int bar_index_;
  QString tone_;
};

// A text mark at tick `pos`.
class SongMark {
 public:
  SongMark(int pos, QString mark);

  int pos() const { return pos_; }
  void set_pos(int pos) { pos_ = pos; }
  const QString& mark() const { return mark_; }
  void set_mark(const QString& mark) { mark_ = mark; }

 private:
  int pos_;
  QString mark_;
};

// The master section of the mixer.
class Master {
 public:
  float volume() const { return volume_; }
  void set_volume(float volume) { volume_ = volume; }

 private:
  float volume_ = 1.0f;
};

}  // namespace cantiva
