#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <utility>

#include "util/shared_block_pool.h"
#include "works/bean/note/vibrato.h"

namespace cantiva {

// A lyric or pronunciation that begins with "-" continues the syllable before. Inline, as
// QString::startsWith is not: score building asks it of every note.
inline bool BeginsWithBendMark(const QString& text) {
  return !text.isEmpty() && text.front() == u'-';
}

// One sung note of a singing pattern. Positions are ticks relative to the pattern's
// real_pos. The note owns exactly one vibrato object; its identity (id()) is unique
// among all notes ever created in the process and is never written to a file.
class Note {
 public:
  // Validity code set by the song's note check; only valid notes are sung.
  enum InvalidType : int32_t {
    kLengthOutOfRange = 0,
    kOutsidePlayRange = 1,
    kOverlap = 2,
    kPitchOutOfRange = 3,
    kNotExamined = 4,
    kValid = 5,
  };

  Note(int pos, int dur, int pitch);
  // Only Clone() can name the key: a copy of a note is made through it alone.
  class CloneKey {
    friend class Note;
    CloneKey() = default;
  };
  // The copy that Clone() makes, with the vibrato object it is given.
  Note(CloneKey, const Note& other, std::shared_ptr<Vibrato> vibrato);

  // A deep copy (own vibrato object) that keeps this note's identity, for copies of a
  // whole song that are saved rather than edited.
  std::shared_ptr<Note> Clone() const;
  // As Clone(), the copy and its vibrato object made in the pools' blocks: a pattern's notes
  // copied at once cost a few allocations instead of two for each note.
  std::shared_ptr<Note> Clone(SharedBlockPool<Note>& notes,
                              SharedBlockPool<Vibrato>& vibratos) const;

  int64_t id() const { return id_; }

  int pos() const { return pos_; }
  void set_pos(int pos) { pos_ = pos; }
  int dur() const { return dur_; }
  void set_dur(int dur) { dur_ = dur; }
  int pitch() const { return pitch_; }
  void set_pitch(int pitch) { pitch_ = pitch; }

  // "-" or a text beginning with "-" continues the previous syllable.
  const QString& lyric() const { return lyric_; }
  void set_lyric(const QString& lyric) { lyric_ = lyric; }
  const QString& pronouncing() const { return pronouncing_; }
  void set_pronouncing(const QString& pronouncing) { pronouncing_ = pronouncing; }

  int user_consonant_len() const { return user_consonant_len_; }
  // A new user consonant length makes the service's rap pair stale, so it is reset.
  void set_user_consonant_len(int len);
  bool UserSetConsonant() const { return user_consonant_len_ > 0; }
  int server_consonant_len() const { return server_consonant_len_; }
  void set_server_consonant_len(int len) { server_consonant_len_ = len; }
  // The user's consonant length when above 0, else the service's.
  int actual_consonant_len() const;

  int user_sp_len() const { return user_sp_len_; }
  void set_user_sp_len(int len) { user_sp_len_ = len; }
  int ai_sp_len() const { return ai_sp_len_; }
  void set_ai_sp_len(int len) { ai_sp_len_ = len; }
  // The user's breath length when not 0, else the automatic one.
  int actual_sp_len() const;

  // The note's own vibrato (never null): const on a const note, changed in place through a
  // writable one.
  std::shared_ptr<const Vibrato> vibrato() const { return vibrato_.object; }
  const std::shared_ptr<Vibrato>& vibrato() { return vibrato_.object; }
  bool HasVibrato() const;
  // Takes the nine vibrato values of `other`'s vibrato; nothing when `other` is null.
  void CopyVibrato(const std::shared_ptr<const Note>& other);
  // The pitch at `tick` (relative to the pattern) with the vibrato applied; 0 outside
  // the vibrato's span.
  float VibratoValue(int tick) const;

  // The piano roll's selection, mirrored on the note for the parameter panel: the roll's own
  // mark beside the song content, as the pattern's dirty flag is (never saved, no change of the
  // song), so the roll sets it on the const notes it shows.
  bool is_selected() const { return selected_; }
  void set_select(bool selected) const { selected_ = selected; }

  InvalidType invalid_type() const { return invalid_type_; }
  // The validity check's verdict, worked out again from the song after each change (never
  // saved, no change of the song), so the check marks const notes as well.
  void set_invalid_type(InvalidType type) const { invalid_type_ = type; }
  bool is_valid() const { return invalid_type_ == kValid; }

  // Values used by rap patterns.
  int tone() const { return tone_; }
  void set_tone(int tone) { tone_ = tone; }
  float left_pitch() const { return left_pitch_; }
  void set_left_pitch(float pitch) { left_pitch_ = pitch; }
  float right_pitch() const { return right_pitch_; }
  void set_right_pitch(float pitch) { right_pitch_ = pitch; }
  int rap_pitch() const { return rap_pitch_; }
  void set_rap_pitch(int pitch) { rap_pitch_ = pitch; }
  const std::pair<float, float>& rap_ctrl_info() const { return rap_ctrl_info_; }
  void set_rap_ctrl_info(const std::pair<float, float>& info) { rap_ctrl_info_ = info; }
  void ResetRapCtrlInfo();

  // Both lyric and pronunciation are empty.
  bool IsEmptyNote() const;
  // The note continues the previous syllable ("-" or a leading "-").
  bool IsBendNote() const;

  // Logs lyric, position, length, pitch and pronunciation on one line.
  void Dump() const;

 private:
  // Holds the note's vibrato object. A copied holder starts empty, so that copying a note's
  // values never touches the original's object: Clone() hands the copy one of its own.
  struct VibratoHolder {
    VibratoHolder() = default;
    explicit VibratoHolder(std::shared_ptr<Vibrato> vibrato) : object(std::move(vibrato)) {}
    VibratoHolder(const VibratoHolder&) {}
    VibratoHolder& operator=(const VibratoHolder&) = delete;
    std::shared_ptr<Vibrato> object;
  };

  // Every value but the vibrato object.
  Note(const Note& other) = default;

  int64_t id_;
  int pos_;
  int dur_;
  int pitch_;
  QString lyric_ = QStringLiteral("啦");
  QString pronouncing_ = QStringLiteral("la");
  int user_consonant_len_ = 0;
  int server_consonant_len_ = 0;
  int user_sp_len_ = 0;
  int ai_sp_len_ = 0;
  VibratoHolder vibrato_;
  mutable bool selected_ = false;
  mutable InvalidType invalid_type_ = kNotExamined;
  int tone_ = 1;
  float left_pitch_ = -1.0f;
  float right_pitch_ = -1.0f;
  int rap_pitch_ = -1;
  std::pair<float, float> rap_ctrl_info_{-1.0f, -1.0f};
};

}  // namespace cantiva
