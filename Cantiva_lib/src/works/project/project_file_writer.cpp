/*
 * Builds the protobuf messages a song is saved as and runs the save. CreateWorkModel fills the
 * song-wide fields, then packs one message per track, in song order, into the model's track list.
 * A track message is a head with the settings plus its patterns; a singing pattern is likewise a
 * head with the notes plus three curves turned into nodes. WriteWorkFile handles the file itself
 * and leaves producing the bytes to WriteWorkFileBytes. The song is only read, while message lists
 * are appended to, so a message has to come in empty or its entries double.
 */
#include <QDebug>
#include <QSaveFile>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/audio_track.h"
#include "works/bean/track/sing_track.h"
#include "works/project/curve_nodes.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_file_version.h"
#include "works/project/project_limits.h"
#include "works/project/project_message_parts.h"

namespace cantiva {

namespace {

// Protobuf strings must be UTF-8, which toStdString() gives whatever the system's locale.
std::string Utf8(const QString& text) { return text.toStdString(); }

// The fields every track kind stores alike.
template <typename TrackMessage>
void FillTrackHead(const Track& track, proto::TrackType type, TrackMessage* message) {
  message->set_volume(track.volume());
  message->set_pan(track.pan());
  message->set_mute(track.mute());
  message->set_name(Utf8(track.name()));
  message->set_solo(track.solo());
  message->set_color(Utf8(track.color()));
  message->set_type(type);
}

// A template because the generated pattern messages have setters of the same names but no base
// class that declares them.
template <typename PatternMessage>
void FillPatternPlacement(const Pattern& pattern, proto::PatternType type,
                          PatternMessage* message) {
  message->set_name(Utf8(pattern.name()));
  message->set_type(type);
  message->set_real_pos(pattern.real_pos());
  message->set_real_dur(pattern.real_dur());
  message->set_play_pos(pattern.play_pos());
  message->set_play_dur(pattern.play_dur());
  message->set_is_mute(pattern.mute());
}

// Vibrato is not stored here: HandleVersionDiff adds that of 3.0.0 songs into the pitch curve,
// which is saved with the pattern.
void FillNote(const Note& note, proto::Note* message) {
  // Counted from the pattern's real_pos, not from the song's start: 480 in a pattern at 1920 is
  // song tick 2400.
  message->set_start_pos(note.pos());
  message->set_width_pos(note.dur());
  message->set_key_index(note.pitch());
  message->set_lyric(Utf8(note.lyric()));
  message->set_pronouncing(Utf8(note.pronouncing()));
  message->set_user_consonant_len(note.user_consonant_len());
  message->set_user_sp_len(note.user_sp_len());
  message->set_tone(note.tone());
  message->set_left_pitch(note.left_pitch());
  message->set_right_pitch(note.right_pitch());
}

}  // namespace

namespace project_parts {

void FillSingPatternHead(const SingPattern& pattern, proto::SingingPattern* message) {
  FillPatternPlacement(pattern, proto::Singing_Pattern, message);
  message->set_rap_type(pattern.rap_type());
  message->set_sing_method_id(Utf8(pattern.sing_method_id()));
  for (const auto& note : pattern.notes()) FillNote(*note, message->add_note_list());
}

void FillSingPattern(const SingPattern& pattern, proto::SingingPattern* message) {
  FillSingPatternHead(pattern, message);
  // Curves hold one value per tick from the pattern's start, so real_pos goes along to place index
  // 0 in the song.
  AppendCurveNodes(pattern.GetCurve(CurveType::kPitch), pattern.real_pos(), CurveType::kPitch,
                   message->mutable_edited_pitch_line());
  AppendCurveNodes(pattern.GetCurve(CurveType::kPower), pattern.real_pos(), CurveType::kPower,
                   message->mutable_edited_energy_value_line());
  AppendCurveNodes(pattern.GetCurve(CurveType::kVolume), pattern.real_pos(), CurveType::kVolume,
                   message->mutable_edited_volume_line());
}

proto::SingingTrack SingTrackHead(const SingTrack& track) {
  proto::SingingTrack message;
  FillTrackHead(track, proto::Singing_Track, &message);
  message.set_ai_singer_id(Utf8(track.singer_id()));
  message.set_is_reverb_open(track.reverb_is_open());
  message.set_reverb_type(track.reverb_type());
  message.set_reverb_db(track.reverb_db());
  message.set_is_rap_track(track.is_rap_track());
  return message;
}

proto::SingingTrack SingTrackMessage(const SingTrack& track) {
  proto::SingingTrack message = SingTrackHead(track);
  for (const auto& pattern : track.patterns()) {
    // The unchecked cast relies on a singing track holding SingPattern objects alone. The pattern
    // is filled in place, which spares a copy of its notes and curve nodes.
    FillSingPattern(static_cast<const SingPattern&>(*pattern), message.add_pattern_list());
  }
  return message;
}

proto::AudioTrack AudioTrackMessage(const AudioTrack& track) {
  proto::AudioTrack message;
  FillTrackHead(track, proto::Audio_Track, &message);
  for (const auto& pattern : track.patterns()) {
    const auto& audio = static_cast<const AudioPattern&>(*pattern);
    proto::AudioPattern* clip = message.add_pattern_list();
    FillPatternPlacement(audio, proto::Audio_Pattern, clip);
    clip->set_rising_falling_tone(audio.pitch());
    // The project refers to the audio by path; the samples are not stored in it.
    clip->set_audio_file_path(Utf8(audio.file_path()));
  }
  return message;
}

void FillModelHead(const Work& work, const std::string& path, proto::AppModel* model) {
  // Written even when the song came from an older file. HandleVersionDiff skips its upgrades for
  // 3.0.3, so they must have run before the save, or a rap style 2 would stay 2 on later openings.
  model->set_version(Utf8(kProjectFileVersion.toString()));
  model->set_project_file_path(path);
  model->set_duration(work.duration());
  model->mutable_master()->set_volume(work.master().volume());
  model->set_piano_cells(work.piano_cells());
  model->set_loop_start(work.loop_start());
  model->set_loop_end(work.loop_end());
  model->set_is_open_adsorb(work.is_adsorb());
  model->set_is_triplets(work.is_triplets());
  model->set_is_loop(work.is_loop_open());
  model->set_is_last_play(work.is_last_play());
  for (int i = 0; i < work.MarkSize(); ++i) {
    const auto mark = work.GetMarkByIndex(i);
    proto::SongMark* message = model->add_mark_list();
    message->set_pos(mark->pos());
    message->set_mark(Utf8(mark->mark()));
  }
  for (int i = 0; i < work.TempoSize(); ++i) {
    const auto tempo = work.GetTempoByIndex(i);
    proto::SongTempo* message = model->add_tempo_list();
    message->set_pos(tempo->pos());
    // Single precision as the model keeps it: 120.5 gives 12050, 99.999 gives 9999.
    message->set_tempo(TruncToInt(tempo->tempo() * 100.0f));
  }
  for (int i = 0; i < work.BeatSize(); ++i) {
    const auto beat = work.GetBeatByIndex(i);
    proto::SongBeat* message = model->add_beat_list();
    // A bar index, although the field is called pos as in the mark and tempo lists, which store
    // pos() instead. The tone list below counts in bars too.
    message->set_pos(beat->bar_index());
    message->mutable_beat_size()->set_numerator(beat->x());
    message->mutable_beat_size()->set_denominator(beat->y());
  }
  for (int i = 0; i < work.ToneSize(); ++i) {
    const auto tone = work.GetToneByIndex(i);
    proto::SongTone* message = model->add_tone_list();
    message->set_pos(tone->bar_index());
    message->set_tone(Utf8(tone->tone()));
  }
}

}  // namespace project_parts

void ProjectFileManager::CreateWorkModel(const std::shared_ptr<const Work>& work,
                                         const std::string& path, proto::AppModel* model) const {
  project_parts::FillModelHead(*work, path, model);
  for (int i = 0; i < work->TrackSize(); ++i) {
    const auto track = work->GetTrackByIndex(i);
    google::protobuf::Any* packed = model->add_track_list();
    // Whatever is not kSing is cast to AudioTrack unchecked, so a further kind of track needs a
    // branch of its own. PackFrom stores the type name beside the bytes, which lets a reader tell
    // the kinds apart.
    if (track->type() == static_cast<int>(TrackType::kSing)) {
      packed->PackFrom(project_parts::SingTrackMessage(static_cast<const SingTrack&>(*track)));
    } else {
      packed->PackFrom(project_parts::AudioTrackMessage(static_cast<const AudioTrack&>(*track)));
    }
  }
}

bool ProjectFileManager::WriteWorkFile(const std::shared_ptr<const Work>& work,
                                       const QString& path) const {
  // The old file is replaced only after the new content is complete on disk.
  QSaveFile file(path);
  // The order matters: commit() is reached only when opening and writing succeeded. Without it
  // QSaveFile drops its temporary file on destruction, and a project already at the path stays as
  // it was.
  const bool written =
      file.open(QIODevice::WriteOnly) && WriteWorkFileBytes(work, path, file) && file.commit();
  if (!written) qWarning() << "Failed to serialize to ostream: " << path;
  return written;
}

}  // namespace cantiva
