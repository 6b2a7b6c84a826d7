/*
 * Builds a whole Work in memory from a SongShape. Song-wide settings come first, then the singing
 * tracks, whose patterns lie end to end because each starts at its index times the pattern length,
 * and last the audio track when a file is named. Field values are constants or come from loop
 * indexes, with no random source, so equal shapes give equal content.
 */
#include "song_generator.h"

#include <algorithm>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/time_base.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

namespace {

const char* const kLyrics[] = {"你", "好", "世", "界", "-"};
const char* const kPronunciations[] = {"ni", "hao", "shi", "jie", "-"};

std::shared_ptr<SingPattern> GeneratePattern(int index, int real_pos, const SongShape& shape) {
  const int notes = shape.notes_per_pattern;
  const int note_ticks = shape.note_ticks;
  // With the default 240 ticks the gap is 20 and a note lasts 220; the floor of 1 keeps a gap for
  // notes shorter than 12 ticks.
  const int gap = std::max(1, note_ticks / 12);
  const int length = notes * note_ticks;
  auto pattern = std::make_shared<SingPattern>(QStringLiteral("pattern %1").arg(index), real_pos,
                                               length, 0, length);
  pattern->set_sing_method_id(QStringLiteral("method-%1").arg(index % 3));
  for (int i = 0; i < notes; ++i) {
    // Keys run 48, 55, 62, 69, 52 and so on within 48 to 71; as 7 and 24 share no factor, they
    // repeat only after 24 notes.
    auto note = std::make_shared<Note>(i * note_ticks, note_ticks - gap, 48 + (i * 7) % 24);
    note->set_lyric(QString::fromUtf8(kLyrics[i % 5]));
    note->set_pronouncing(QString::fromUtf8(kPronunciations[i % 5]));
    note->set_user_consonant_len(i % 4 == 0 ? 30 : 0);
    note->set_user_sp_len(i % 6 == 0 ? 60 : 0);
    note->set_tone(1 + i % 4);
    note->set_left_pitch(i % 2 == 0 ? 60.5f : -1.0f);
    note->set_right_pitch(i % 2 == 0 ? 62.0f : -1.0f);
    pattern->AddNote(note);
  }
  // Every tick of every note is edited, with a gap between notes that ends each run.
  for (int i = 0; i <= length; ++i) {
    // The loop bound is inclusive: at i == length the remainder is 0, so the tick at the pattern's
    // end is edited too.
    if (i % note_ticks >= note_ticks - gap) continue;
    pattern->SetCurveValue(CurveType::kPitch, i, 55.0f + static_cast<float>(i % 240) / 24.0f);
    pattern->SetCurveValue(CurveType::kPower, i, static_cast<float>(i % 100) / 100.0f);
    pattern->SetCurveValue(CurveType::kVolume, i, static_cast<float>(i % 200) / 100.0f);
  }
  return pattern;
}

}  // namespace

std::shared_ptr<Work> GenerateSong(const SongShape& shape) {
  auto work = std::make_shared<Work>();
  const int pattern_ticks = shape.notes_per_pattern * shape.note_ticks;
  // One whole note is left after the last pattern, so the song outlasts its singing.
  const int song_ticks = pattern_ticks * shape.patterns_per_track + kTicksPerWholeNote;
  work->set_duration(song_ticks);
  work->set_loop_start(0);
  work->set_loop_end(song_ticks / 2);
  work->set_is_loop(true);
  work->AddTempo(0, 120.0f);
  work->AddTempo(song_ticks / 3, 98.5f);
  work->AddBeat(0, 4, 4);
  work->AddBeat(8, 3, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  work->AddTone(16, QStringLiteral("G大调"));
  work->AddMark(0, QStringLiteral("开始"));
  work->AddMark(song_ticks / 2, QStringLiteral("副歌"));
  for (int t = 0; t < shape.sing_tracks; ++t) {
    auto track = std::make_shared<SingTrack>(QStringLiteral("#EC8E59"),
                                             QStringLiteral("singer-%1").arg(t % 4));
    track->set_name(QStringLiteral("track %1").arg(t));
    // The last of each five tracks is a rap track, so rap needs at least five singing tracks.
    track->set_rap_track(t % 5 == 4);
    track->set_reverb_open(t % 2 == 0);
    track->set_reverb_type(t % 6);
    for (int p = 0; p < shape.patterns_per_track; ++p) {
      auto pattern = GeneratePattern(p, p * pattern_ticks, shape);
      pattern->set_rap_type(track->is_rap_track() ? 1 : -1);
      track->AddPattern(pattern);
    }
    work->AddTrack(track);
  }
  if (!shape.audio_file.isEmpty()) {
    auto audio = std::make_shared<AudioTrack>();
    audio->set_name(QStringLiteral("伴奏"));
    audio->AddPattern(std::make_shared<AudioPattern>(shape.audio_file, QStringLiteral("bgm"), 0,
                                                     song_ticks, 0, song_ticks));
    work->AddTrack(audio);
  }
  return work;
}

}  // namespace cantiva
