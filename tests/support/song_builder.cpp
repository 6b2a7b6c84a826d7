/*
 * Builds small songs from the top down: a work with its tempos, beat and key, then tracks, then
 * patterns with their notes. The Add functions return the same shared pointer they hand to the
 * parent, and MakeSingSong chains them for the common case of one track and one pattern.
 */
#include "song_builder.h"

namespace cantiva::test {

std::shared_ptr<Work> MakeWork(std::initializer_list<std::pair<int, float>> tempos) {
  auto work = std::make_shared<Work>();
  for (const auto& [tick, bpm] : tempos) work->AddTempo(tick, bpm);
  work->AddBeat(0, 4, 4);
  work->AddTone(0, QStringLiteral("C大调"));
  return work;
}

std::shared_ptr<Note> MakeNote(const NoteFields& fields) {
  auto note = std::make_shared<Note>(fields.pos, fields.dur, fields.pitch);
  note->set_lyric(fields.lyric);
  return note;
}

std::shared_ptr<SingTrack> AddSingTrack(Work& work, const QString& singer_id) {
  auto track = std::make_shared<SingTrack>(QStringLiteral("#FF8800"), singer_id);
  work.AddTrack(track);
  return track;
}

std::shared_ptr<AudioTrack> AddAudioTrack(Work& work) {
  auto track = std::make_shared<AudioTrack>();
  work.AddTrack(track);
  return track;
}

std::shared_ptr<SingPattern> AddSingPattern(SingTrack& track, int real_pos, int real_dur,
                                            const QList<NoteFields>& notes) {
  auto pattern = std::make_shared<SingPattern>(real_pos, real_dur);
  // The notes go in before the pattern joins the track, so the track receives it complete.
  for (const NoteFields& fields : notes) pattern->AddNote(MakeNote(fields));
  track.AddPattern(pattern);
  return pattern;
}

std::shared_ptr<AudioPattern> AddAudioPattern(AudioTrack& track, int real_pos, int real_dur,
                                              const QString& file_path) {
  auto pattern =
      std::make_shared<AudioPattern>(file_path, QString(), real_pos, real_dur, 0, real_dur);
  track.AddPattern(pattern);
  return pattern;
}

// The single tempo at tick 0 holds for the whole song. The default length of 19200 ticks is ten
// 4/4 bars of 1920, which last 20 seconds at 120 BPM.
SingSong MakeSingSong(const QList<NoteFields>& notes, int real_pos, int real_dur, float bpm) {
  SingSong song;
  song.work = MakeWork({{0, bpm}});
  song.track = AddSingTrack(*song.work);
  song.pattern = AddSingPattern(*song.track, real_pos, real_dur, notes);
  return song;
}

}  // namespace cantiva::test
