/*
 * Builds new track, pattern and note objects from existing ones, for pasting, splitting and
 * similar edits. Copying runs from the top down: a track copies its shared settings and then each
 * pattern, and a singing pattern copies each of its notes. The general functions pick the typed
 * one by run-time type. Positions are kept as they are, so a caller that wants the copy elsewhere
 * moves it afterwards.
 */
#include "view/undo/clipboard/cv_clip_board.h"

namespace cantiva {

// Returns null for a track that is neither kind, and also for a null track, because casting a null
// pointer gives null. The typed functions expect a non-null argument.
std::shared_ptr<Track> CvClipBoard::CopyTrack(const std::shared_ptr<const Track>& track) {
  if (const auto singing = std::dynamic_pointer_cast<const SingTrack>(track)) {
    return CopySingTrack(singing);
  }
  if (const auto audio = std::dynamic_pointer_cast<const AudioTrack>(track)) {
    return CopyAudioTrack(audio);
  }
  return nullptr;
}

namespace {

// Covers what both kinds of track share except the colour, which a singing track takes in its
// constructor and an audio track through its setter.
void CopyMixer(const Track& source, Track& copy) {
  copy.set_solo(source.solo());
  copy.set_mute(source.mute());
  copy.set_pan(source.pan());
  copy.set_volume(source.volume());
  copy.set_name(source.name());
}

void CopyPatterns(const PatternTrack& source, PatternTrack& copy) {
  for (const auto& pattern : source.patterns()) {
    // A pattern of an unknown kind has no copy and is left out, so the new track can hold fewer
    // patterns than the source.
    if (const auto pattern_copy = CvClipBoard::CopyPattern(pattern)) copy.AddPattern(pattern_copy);
  }
}

}  // namespace

std::shared_ptr<SingTrack> CvClipBoard::CopySingTrack(
    const std::shared_ptr<const SingTrack>& track) {
  auto copy = std::make_shared<SingTrack>(track->color(), track->singer_id());
  copy->set_reverb_db(track->reverb_db());
  copy->set_reverb_type(track->reverb_type());
  copy->set_reverb_open(track->reverb_is_open());
  CopyMixer(*track, *copy);
  copy->set_rap_track(track->is_rap_track());
  CopyPatterns(*track, *copy);
  return copy;
}

std::shared_ptr<AudioTrack> CvClipBoard::CopyAudioTrack(
    const std::shared_ptr<const AudioTrack>& track) {
  auto copy = std::make_shared<AudioTrack>();
  copy->set_color(track->color());
  CopyMixer(*track, *copy);
  CopyPatterns(*track, *copy);
  return copy;
}

// Works like CopyTrack: null in or an unknown kind gives null out. Callers that dereference the
// result must pass a singing or an audio pattern.
std::shared_ptr<Pattern> CvClipBoard::CopyPattern(const std::shared_ptr<const Pattern>& pattern) {
  if (const auto singing = std::dynamic_pointer_cast<const SingPattern>(pattern)) {
    return CopySingPattern(singing);
  }
  if (const auto audio = std::dynamic_pointer_cast<const AudioPattern>(pattern)) {
    return CopyAudioPattern(audio);
  }
  return nullptr;
}

std::shared_ptr<SingPattern> CvClipBoard::CopySingPattern(
    const std::shared_ptr<const SingPattern>& pattern) {
  auto copy =
      std::make_shared<SingPattern>(pattern->name(), pattern->real_pos(), pattern->real_dur(),
                                    pattern->play_pos(), pattern->play_dur());
  copy->set_singer_id(pattern->singer_id());
  copy->set_mute(pattern->mute());
  copy->CopyFrom(pattern);
  copy->set_rap_type(pattern->rap_type());
  // Each note gets its own object, so editing or moving one in the copy leaves the source
  // pattern's note alone.
  for (const auto& note : pattern->notes()) copy->AddNote(CopyNote(note));
  return copy;
}

// An audio pattern holds its place in ticks and its times separately, and both are carried over,
// so the copy matches the source until PlaceAudio derives new ticks. The source track index isn't
// set on the copy; PastePattern reads it from the held pattern.
std::shared_ptr<AudioPattern> CvClipBoard::CopyAudioPattern(
    const std::shared_ptr<const AudioPattern>& pattern) {
  auto copy =
      std::make_shared<AudioPattern>(pattern->file_path(), pattern->name(), pattern->real_pos(),
                                     pattern->real_dur(), pattern->play_pos(), pattern->play_dur());
  copy->set_init_wave(pattern->is_init_wave());
  copy->set_init_data(pattern->is_init_data());
  copy->set_start_time(pattern->start_time());
  copy->set_dur_time(pattern->dur_time());
  copy->set_play_time(pattern->play_time());
  copy->set_play_dur_time(pattern->play_dur_time());
  copy->set_waveform(pattern->waveform());
  copy->set_pitch(pattern->pitch());
  copy->set_mute(pattern->mute());
  copy->set_dirty(pattern->dirty());
  copy->set_sample_rate(pattern->sample_rate());
  return copy;
}

// The position is relative to the pattern, not to the song, so a copy is valid in another pattern
// only after set_pos. PasteNote and SplitNote both do this.
std::shared_ptr<Note> CvClipBoard::CopyNote(const std::shared_ptr<const Note>& note) {
  auto copy = std::make_shared<Note>(note->pos(), note->dur(), note->pitch());
  copy->set_lyric(note->lyric());
  copy->set_pronouncing(note->pronouncing());
  copy->set_user_consonant_len(note->user_consonant_len());
  copy->set_server_consonant_len(note->server_consonant_len());
  copy->CopyVibrato(note);
  copy->set_user_sp_len(note->user_sp_len());
  copy->set_left_pitch(note->left_pitch());
  copy->set_right_pitch(note->right_pitch());
  copy->set_tone(note->tone());
  return copy;
}

// Tempo entries are placed by position, whereas the beats and tones below are placed by bar index.
// All three expect a non-null argument.
std::shared_ptr<Tempo> CvClipBoard::CopyTempo(const std::shared_ptr<Tempo>& tempo) {
  return std::make_shared<Tempo>(tempo->pos(), tempo->tempo());
}

std::shared_ptr<Beat> CvClipBoard::CopyBeat(const std::shared_ptr<Beat>& beat) {
  return std::make_shared<Beat>(beat->bar_index(), beat->x(), beat->y());
}

std::shared_ptr<Tone> CvClipBoard::CopyTone(const std::shared_ptr<Tone>& tone) {
  return std::make_shared<Tone>(tone->bar_index(), tone->tone());
}

// Leaves the deep copy to the song's own Clone and, unlike the typed copies above, accepts null
// and returns null for it.
std::shared_ptr<Work> CvClipBoard::CopyWork(const std::shared_ptr<const Work>& work) {
  return work ? work->Clone() : nullptr;
}

}  // namespace cantiva
