/*
 * Turns a song into a Standard MIDI File and answers beforehand whether that file would hold a
 * note. Both entry points pick patterns through ExportedPatterns, which builds on ChosenTracks,
 * and test notes with InsidePlayWindow, so a change to either rule reaches the export and the
 * check together. A pattern whose notes all fall outside its window still gets a track, though the
 * check counts nothing for it.
 */
#include "works/midi/midi_song_writer.h"

#include "midi_file.h"
#include "works/bean/track/sing_track.h"
#include "works/midi/midi_constants.h"

namespace cantiva {

namespace {

// Two passes are needed, because whether mutes count at all depends on a solo that may sit on the
// last track. With A muted and B and C plain, B and C are chosen; once A is also soloed, A alone
// is.
QList<std::shared_ptr<const SingTrack>> ChosenTracks(const Work& work) {
  QList<std::shared_ptr<const SingTrack>> sing_tracks;
  bool any_solo = false;
  for (const auto& track : work.GetAllSingTrack()) {
    auto sing_track = std::dynamic_pointer_cast<const SingTrack>(track);
    if (!sing_track) continue;
    any_solo = any_solo || sing_track->solo();
    sing_tracks.append(sing_track);
  }
  QList<std::shared_ptr<const SingTrack>> chosen;
  for (const auto& track : sing_tracks) {
    if (any_solo ? track->solo() : !track->mute()) chosen.append(track);
  }
  return chosen;
}

// The singing patterns the file gets, in song order: those of the chosen tracks that are
// neither muted nor empty.
QList<std::shared_ptr<const SingPattern>> ExportedPatterns(const Work& work) {
  QList<std::shared_ptr<const SingPattern>> exported;
  for (const auto& track : ChosenTracks(work)) {
    for (const auto& pattern : track->patterns()) {
      auto sing_pattern = std::dynamic_pointer_cast<const SingPattern>(pattern);
      if (sing_pattern && !sing_pattern->IsEmpty() && !sing_pattern->mute()) {
        exported.append(sing_pattern);
      }
    }
  }
  return exported;
}

// Only a note wholly inside the pattern's play window is heard whole, so only such a note is
// written; one ending exactly at the window's end is inside.
bool InsidePlayWindow(const SingPattern& pattern, const Note& note) {
  // Widened to 64 bits before adding, so positions near the int limit cannot wrap. With real_pos
  // 1000, play_pos 240 and play_dur 480 the window is 1240 to 1720: a note at pos 480 lasting 240
  // ends on 1720 and passes, one lasting 241 does not.
  const int64_t window_start = int64_t{pattern.real_pos()} + pattern.play_pos();
  const int64_t window_end = window_start + pattern.play_dur();
  const int64_t start = int64_t{pattern.real_pos()} + note.pos();
  return start >= window_start && start + note.dur() <= window_end;
}

void WritePatternNotes(smf::MidiFile& file, int track, const SingPattern& pattern) {
  for (const auto& note : pattern.notes()) {
    if (!InsidePlayWindow(pattern, *note)) continue;
    const int64_t start = int64_t{pattern.real_pos()} + note->pos();
    const int64_t end = start + note->dur();
    const QString& text = note->pronouncing().isEmpty() ? note->lyric() : note->pronouncing();
    file.addLyric(track, static_cast<int>(start), text.toStdString());
    file.addNoteOn(track, static_cast<int>(start), midi::kChannel, note->pitch(), midi::kVelocity);
    file.addNoteOff(track, static_cast<int>(end), midi::kChannel, note->pitch());
  }
}

void WriteTempos(smf::MidiFile& file, int track, const Work& work) {
  for (int i = 0; i < work.TempoSize(); ++i) {
    const auto tempo = work.GetTempoByIndex(i);
    file.addTempo(track, tempo->pos(), tempo->tempo());
  }
}

}  // namespace

bool WriteSongAsMidi(const Work& work, const std::string& path) {
  smf::MidiFile file;
  file.setTicksPerQuarterNote(midi::kExportTicksPerQuarter);
  bool tempos_written = false;
  for (const auto& pattern : ExportedPatterns(work)) {
    const int midi_track = file.addTrack();
    file.addTrackName(midi_track, 0, pattern->name().toStdString());
    file.addTimbre(midi_track, 0, midi::kChannel, midi::kProgram);
    WritePatternNotes(file, midi_track, *pattern);
    if (!tempos_written) WriteTempos(file, midi_track, work);
    tempos_written = true;
  }
  // Tempos are appended after all notes of their track, so its ticks run backwards there; the file
  // stores the time between neighbouring events, which needs them in tick order.
  file.sortTracks();
  return file.write(path);
}

bool HasNotesToExport(const Work& work) {
  for (const auto& pattern : ExportedPatterns(work)) {
    for (const auto& note : pattern->notes()) {
      if (InsidePlayWindow(*pattern, *note)) return true;
    }
  }
  return false;
}

}  // namespace cantiva
