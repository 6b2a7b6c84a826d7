#pragma once

#include <QList>
#include <QString>
#include <cstdint>
#include <memory>

namespace cantiva {

// One note, silence or bend continuation of a seconds-based score.
class QuantifiedNote {
 public:
  static constexpr int kMaxKey = 95;

  // The key is clamped to at most kMaxKey; there is no lower bound.
  QuantifiedNote(int key, double duration, QString lyric, QString pronouncing);

  int key_index() const { return key_index_; }
  // Stores the key unclamped.
  void set_key_index(int key) { key_index_ = key; }
  double duration() const { return duration_; }
  void set_duration(double duration) { duration_ = duration; }
  const QString& lyric() const { return lyric_; }
  void set_lyric(const QString& lyric) { lyric_ = lyric; }
  const QString& pronouncing() const { return pronouncing_; }
  void set_pronouncing(const QString& pronouncing) { pronouncing_ = pronouncing; }
  int64_t note_id() const { return note_id_; }
  void set_note_id(int64_t id) { note_id_ = id; }
  double consonant_time() const { return consonant_time_; }
  void set_consonant_time(double time) { consonant_time_ = time; }
  double breath_time() const { return breath_time_; }
  void set_breath_time(double time) { breath_time_ = time; }
  double silent_time() const { return silent_time_; }
  void set_silent_time(double time) { silent_time_ = time; }

  // Lyric and pronunciation both empty: a silence.
  bool Empty() const;
  // The lyric or the pronunciation begins with "-": the note continues the syllable.
  bool IsBendNote() const;

  // Rap timing and pitch, read and written directly by score and feature building.
  float start_time_in_sec_ = 0;
  float end_time_in_sec_ = 0;
  int tone_ = 1;
  float left_pitch_ = -1;
  float right_pitch_ = -1;

 private:
  int key_index_;
  double duration_;
  QString lyric_;
  QString pronouncing_;
  int64_t note_id_ = 0;
  double consonant_time_ = 0;
  double breath_time_ = 0;
  double silent_time_ = 0;
};

// One sung syllable (a head note and the bend notes that continue it) or one silence.
// Every per-syllable question is answered by the head note.
class QuantifiedSyllable {
 public:
  double Duration() const;
  bool Empty() const;
  int64_t node_id() const;
  double consonant_time() const;
  double breath_time() const;
  double silent_time() const;

  QList<std::shared_ptr<QuantifiedNote>> notes_;
};

}  // namespace cantiva
