/*
 * Turns a loaded song into one nested JSON object. SongToJson reads the song-wide lists by index
 * and hands each track to TrackToJson, which passes each pattern to PatternToJson, which in turn
 * calls NoteToJson and CurveSummary. The detail level travels down unchanged and takes effect in
 * the two innermost functions and in SongToJson. The song is only read, and no state is shared
 * between calls. QJsonObject keeps its keys sorted, so the order in which keys are set here does
 * not affect the output.
 */
#include "song_json.h"

#include <QJsonArray>
#include <array>

#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/track/sing_track.h"

namespace cantiva {

namespace {

// How many ticks of a curve hold a value (unset ticks are negative), where they lie and
// the range of their values.
QJsonObject CurveSummary(const QList<float>& curve, SongDetail detail) {
  // For the curve -1, 60, 62, -1, 61 the result is first_tick 1, last_tick 4, ticks 5, set_ticks
  // 3, min 60 and max 62. The stretch from first_tick to last_tick can hold unset ticks, as tick 3
  // does here.
  QJsonObject summary;
  if (detail == SongDetail::kFull) {
    QJsonArray values;
    for (const float value : curve) values.append(value);
    summary["full"] = values;
  }
  int count = 0;
  float low = 0;
  float high = 0;
  for (qsizetype i = 0; i < curve.size(); ++i) {
    const float value = curve[i];
    // The negated test also counts NaN as unset, since comparing it gives false; value < 0 would
    // let it through.
    if (!(value >= 0.0f)) continue;
    // The first set value seeds both bounds. Starting from the zeros above would report a minimum
    // of 0 for a curve that stays higher.
    if (count == 0) {
      summary["first_tick"] = static_cast<qint64>(i);
      low = high = value;
    }
    low = std::min(low, value);
    high = std::max(high, value);
    summary["last_tick"] = static_cast<qint64>(i);
    ++count;
  }
  summary["ticks"] = static_cast<qint64>(curve.size());
  summary["set_ticks"] = count;
  // A curve with no set tick has no first_tick, last_tick, min or max key, so a reader must look
  // at set_ticks first.
  if (count > 0) {
    summary["min"] = low;
    summary["max"] = high;
  }
  return summary;
}

QJsonObject NoteToJson(const Note& note, SongDetail detail) {
  QJsonObject object{
      {"pos", note.pos()},
      {"dur", note.dur()},
      {"pitch", note.pitch()},
      {"lyric", note.lyric()},
      {"pronouncing", note.pronouncing()},
      {"user_consonant_len", note.user_consonant_len()},
      {"user_sp_len", note.user_sp_len()},
      {"tone", note.tone()},
      {"left_pitch", note.left_pitch()},
      {"right_pitch", note.right_pitch()},
      {"invalid_type", static_cast<int>(note.invalid_type())},
  };
  // Full detail reads the vibrato without asking HasVibrato, so vibrato() must point at a value
  // even for a note that has none. The nine numbers carry no keys, so their order is part of the
  // format.
  if (detail == SongDetail::kFull || note.HasVibrato()) {
    const Vibrato& vibrato = *note.vibrato();
    object["vibrato"] =
        QJsonArray{vibrato.start_percent(), vibrato.end_percent(), vibrato.freq(),
                   vibrato.amp(),           vibrato.phase(),       vibrato.attack_len(),
                   vibrato.attack_vol(),    vibrato.release_len(), vibrato.release_vol()};
  }
  return object;
}

QJsonObject PatternToJson(const Pattern& pattern, SongDetail detail) {
  QJsonObject object{
      {"name", pattern.name()},         {"real_pos", pattern.real_pos()},
      {"real_dur", pattern.real_dur()}, {"play_pos", pattern.play_pos()},
      {"play_dur", pattern.play_dur()}, {"mute", pattern.mute()},
  };
  // The type number alone decides the casts, which are unchecked: whatever is not audio is read as
  // a SingPattern. Audio patterns return early and have no notes or curves key.
  if (pattern.type() == static_cast<int>(PatternType::kAudio)) {
    const auto& audio = static_cast<const AudioPattern&>(pattern);
    object["file_path"] = audio.file_path();
    object["pitch"] = audio.pitch();
    return object;
  }
  const auto& sing = static_cast<const SingPattern&>(pattern);
  object["singer_id"] = sing.singer_id();
  object["rap_type"] = sing.rap_type();
  object["sing_method_id"] = sing.sing_method_id();
  QJsonArray notes;
  for (const auto& note : sing.notes()) notes.append(NoteToJson(*note, detail));
  object["notes"] = notes;
  object["curves"] = QJsonObject{
      {"pitch", CurveSummary(sing.GetCurve(CurveType::kPitch), detail)},
      {"power", CurveSummary(sing.GetCurve(CurveType::kPower), detail)},
      {"volume", CurveSummary(sing.GetCurve(CurveType::kVolume), detail)},
  };
  return object;
}

QJsonObject TrackToJson(const Track& track, SongDetail detail) {
  const bool sing = track.type() == static_cast<int>(TrackType::kSing);
  QJsonObject object{
      {"kind", sing ? "singing" : "audio"},
      {"name", track.name()},
      {"volume", track.volume()},
      {"pan", track.pan()},
      {"mute", track.mute()},
      {"solo", track.solo()},
      {"color", track.color()},
  };
  if (sing) {
    const auto& sing_track = static_cast<const SingTrack&>(track);
    object["singer_id"] = sing_track.singer_id();
    object["reverb_open"] = sing_track.reverb_is_open();
    object["reverb_type"] = sing_track.reverb_type();
    object["reverb_db"] = sing_track.reverb_db();
    object["rap_track"] = sing_track.is_rap_track();
  }
  QJsonArray patterns;
  // Both kinds of track are read through PatternTrack by an unchecked cast, so a track of another
  // class must not get here.
  for (const auto& pattern : static_cast<const PatternTrack&>(track).patterns()) {
    patterns.append(PatternToJson(*pattern, detail));
  }
  object["patterns"] = patterns;
  return object;
}

}  // namespace

QJsonObject SongToJson(const Work& work, SongDetail detail) {
  QJsonArray tempos;
  for (int i = 0; i < work.TempoSize(); ++i) {
    const auto tempo = work.GetTempoByIndex(i);
    tempos.append(QJsonObject{{"pos", tempo->pos()}, {"bpm", tempo->tempo()}});
  }
  QJsonArray beats;
  for (int i = 0; i < work.BeatSize(); ++i) {
    const auto beat = work.GetBeatByIndex(i);
    beats.append(QJsonObject{{"bar", beat->bar_index()}, {"x", beat->x()}, {"y", beat->y()}});
  }
  QJsonArray tones;
  for (int i = 0; i < work.ToneSize(); ++i) {
    const auto tone = work.GetToneByIndex(i);
    tones.append(QJsonObject{{"bar", tone->bar_index()}, {"tone", tone->tone()}});
  }
  QJsonArray marks;
  for (int i = 0; i < work.MarkSize(); ++i) {
    const auto mark = work.GetMarkByIndex(i);
    marks.append(QJsonObject{{"pos", mark->pos()}, {"mark", mark->mark()}});
  }
  QJsonArray tracks;
  for (int i = 0; i < work.TrackSize(); ++i) {
    tracks.append(TrackToJson(*work.GetTrackByIndex(i), detail));
  }
  QJsonObject song{
      {"version", work.version_number().toString()},
      {"duration", work.duration()},
      {"master_volume", work.master().volume()},
      {"piano_cells", work.piano_cells()},
      {"loop_start", work.loop_start()},
      {"loop_end", work.loop_end()},
      {"loop", work.is_loop_open()},
      {"adsorb", work.is_adsorb()},
      {"triplets", work.is_triplets()},
      {"last_play", work.is_last_play()},
      {"tempos", tempos},
      {"beats", beats},
      {"tones", tones},
      {"marks", marks},
      {"tracks", tracks},
  };
  if (detail == SongDetail::kFull) song["project_file_path"] = work.project_file_path();
  return song;
}

}  // namespace cantiva
