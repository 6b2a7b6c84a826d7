/*
 * Carries the song's tracks, patterns and mix into the audio engine and keeps them in step. Adding
 * a track or pattern stores the id the engine returns in the model object, and the later calls
 * address the engine through that id, so adding must come first. Each add ends by running the
 * matching Modify method, which keeps the first setup and later changes on one path. An id of -1
 * means that the engine does not hold the pattern, and such a pattern gets no engine calls until
 * it is added again.
 */
#include "view/edit/audio/song_engine_mirror.h"

#include <QFileInfo>
#include <vector>

#include "models/util/model_log.h"
#include "view/edit/audio/decibels.h"
#include "view/edit/audio/engine_calls.h"
#include "view/edit/audio/pattern_times.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

bool IsSinging(const Track& track) { return track.type() == static_cast<int>(TrackType::kSing); }
bool IsSinging(const Pattern& pattern) {
  return pattern.type() == static_cast<int>(PatternType::kSing);
}

// An audio clip keeps its bounds in seconds as well, so that a tempo change can keep them.
void StoreSeconds(AudioPattern& pattern, const PatternTimes& times) {
  // The start is a song time, but the play time counts from the clip's start: bounds 10 to 18 s
  // with playback from 12 to 15 s are stored as 10, 8, 2 and 3.
  pattern.set_start_time(times.real_start);
  pattern.set_dur_time(times.real_end - times.real_start);
  pattern.set_play_time(times.play_start - times.real_start);
  pattern.set_play_dur_time(times.play_end - times.play_start);
}

}  // namespace

// Tracks are added with solo and mute left out, because ModifySoloOrMute addresses every track of
// the song and would meet tracks that have no engine id yet. One pass at the end settles them all.
void SongEngineMirror::MirrorWork(Work& work) {
  for (int index = 0; index < work.TrackSize(); ++index) {
    AddTrack(work, work.GetTrackByIndex(index), false);
  }
  work.ComputeNoteRapPitch();
  ModifyMasterVolume(work);
  ModifySoloOrMute(work);
}

// The track must already be in `work`: AddPattern finds the owning track there by id and skips a
// pattern whose track is not found.
void SongEngineMirror::AddTrack(Work& work, const std::shared_ptr<Track>& track,
                                bool apply_solo_mute) {
  if (!track) return;
  // The id has to be stored before the calls below, as both the mix and the patterns are sent
  // under it.
  track->set_audio_track_id(EngineCalls::instance()->AddTrack(
      IsSinging(*track) ? audio::kAISingerNodeType : audio::kRawAudioNodeType));
  ModifyTrack(track);
  if (const auto patterns = std::dynamic_pointer_cast<PatternTrack>(track)) {
    for (const auto& pattern : patterns->patterns()) AddPattern(work, pattern);
  }
  if (apply_solo_mute) ModifySoloOrMute(work);
}

// The song should have let go of the track before this call. Solo and mute are then worked out
// over the tracks that remain, so removing the only solo track makes the others audible again.
void SongEngineMirror::RemoveTrack(const Work& work, const std::shared_ptr<Track>& track) {
  if (!track) return;
  EngineCalls::instance()->RemoveTrack(track->audio_track_id());
  ModifySoloOrMute(work);
}

void SongEngineMirror::ModifyTrack(const std::shared_ptr<Track>& track) {
  ModifyVolumeAndPan(track);
  ModifyReverbParams(track);
  ModifyReverbOpen(track);
}

void SongEngineMirror::ModifyVolumeAndPan(const std::shared_ptr<Track>& track) {
  if (!track) return;
  EngineCalls* engine = EngineCalls::instance();
  const int id = track->audio_track_id();
  // Track volumes are decibels and the engine takes gain factors, so each one is converted on its
  // way out.
  const float gain = DecibelsToGain(track->volume());
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    engine->SetSingerUserVolume(id, gain);
    const auto singer = SingerCenter::instance()->GetSingerById(singing->singer_id());
    // A singer that is unknown or has no metadata leaves the source volume in the engine as it
    // was; the track's own volume and pan are still sent.
    if (singer && singer->getMetadataPtr()) {
      engine->SetSingerSourceVolume(id, DecibelsToGain(singer->getMetadataPtr()->getVolume()));
    }
    engine->SetSingerPanorama(id, track->pan());
  } else {
    engine->SetAudioUserVolume(id, gain);
    engine->SetAudioPanorama(id, track->pan());
  }
}

void SongEngineMirror::ModifyReverbParams(const std::shared_ptr<Track>& track) {
  // The cast gives null for a null track as well as for one that does not sing, so both are
  // ignored.
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    ModifyReverbParams(singing->audio_track_id(), singing->reverb_type(), singing->reverb_db());
  }
}

void SongEngineMirror::ModifyReverbParams(int track_id, int type, float db) {
  EngineCalls::instance()->InitPresetReverb(track_id, type, db);
}

void SongEngineMirror::ModifyReverbOpen(const std::shared_ptr<Track>& track) {
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    EngineCalls::instance()->SetPresetReverbSwitch(singing->audio_track_id(),
                                                   singing->reverb_is_open());
  }
}

void SongEngineMirror::ModifyMasterVolume(const Work& work) {
  const float volume = work.master().volume();
  EngineCalls::instance()->SetMasterVolume(DecibelsToGain(volume));
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge set master volume: " << volume;
}

// Two passes are needed, since a solo on the last track decides about the first. With A solo, B
// plain and C both solo and muted, A is heard, B is silenced by A's solo, and C stays silent
// through its own mute. The mute flags in the song are not touched, so B is heard again once no
// track is solo.
void SongEngineMirror::ModifySoloOrMute(const Work& work) {
  bool any_solo = false;
  for (int index = 0; index < work.TrackSize(); ++index) {
    any_solo = any_solo || work.GetTrackByIndex(index)->solo();
  }
  for (int index = 0; index < work.TrackSize(); ++index) {
    const std::shared_ptr<const Track> track = work.GetTrackByIndex(index);
    const bool silenced = any_solo && !track->solo();
    EngineCalls::instance()->SetTrackMute(track->audio_track_id(), silenced || track->mute());
  }
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge apply solo or mute";
}

// The object's class picks the engine call. A null pattern, one whose track the song does not
// hold, or one of another class is left alone.
void SongEngineMirror::AddPattern(Work& work, const std::shared_ptr<Pattern>& pattern) {
  if (!pattern) return;
  const std::shared_ptr<const Track> track = work.GetTrack(pattern->pattern_id().track_id);
  if (!track) return;
  if (const auto singing = std::dynamic_pointer_cast<SingPattern>(pattern)) {
    AddSingPattern(work, singing, track->audio_track_id());
  } else if (const auto audio = std::dynamic_pointer_cast<AudioPattern>(pattern)) {
    AddAudioPattern(work, audio, track->audio_track_id());
  }
}

void SongEngineMirror::AddSingPattern(Work& work, const std::shared_ptr<SingPattern>& pattern,
                                      int track_id) {
  EngineCalls* engine = EngineCalls::instance();
  const PatternTimes times = PatternTimes::Of(*pattern, work.tempo_map());
  const long id = engine->AddSingPattern(track_id, times.real_start, times.real_end,
                                         times.play_start, times.play_end);
  // The ids are stored even when the engine refuses: the -1 is what makes ModifyPattern and
  // RemovePattern skip their engine calls.
  pattern->pattern_id().audio_track_id = track_id;
  pattern->pattern_id().audio_pattern_id = id;
  if (id == -1) return;
  work.MarkNotes(pattern);
  const std::shared_ptr<AudioFragment> curve = pattern->GetCurveToAudio(work, CurveType::kVolume);
  const qsizetype runs = curve ? curve->values.size() : 0;
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Volume size " << runs;
  // The volume curve comes as separate runs, each with its own offset, and is sent run by run. A
  // null curve counts as no runs.
  for (qsizetype run = 0; run < runs; ++run) {
    const QList<float>& values = curve->values.at(run);
    engine->SetVolumeCurve(track_id, id, curve->offsets.at(run),
                           std::vector<float>(values.begin(), values.end()));
  }
  // The add call carries only the range; this sends the mute state as well.
  ModifyPattern(work, pattern);
}

void SongEngineMirror::AddAudioPattern(const Work& work,
                                       const std::shared_ptr<AudioPattern>& pattern, int track_id) {
  const PatternTimes times = PatternTimes::Of(*pattern, work.tempo_map());
  // Stored before the file is looked for, so that a clip whose file is missing still has its
  // seconds.
  StoreSeconds(*pattern, times);
  if (!QFileInfo::exists(pattern->file_path())) {
    // A missing file ends the add here: the clip is flagged, listeners are told, and no engine
    // call is made.
    pattern->set_init_data(false);
    emit AudioClipStateChanged(pattern);
    return;
  }
  const long id = EngineCalls::instance()->AddAudioPattern(
      track_id, times.real_start, times.real_end, times.play_start, times.play_end,
      pattern->file_path().toStdString());
  pattern->pattern_id().audio_track_id = track_id;
  pattern->pattern_id().audio_pattern_id = id;
  if (id == -1) return;
  pattern->set_init_data(true);
  emit AudioClipStateChanged(pattern);
  // Mute and pitch are not part of the add call. They are applied before AudioClipEntered, so its
  // listeners meet a finished clip.
  ModifyPattern(work, pattern);
  emit AudioClipEntered(pattern, track_id, id);
}

void SongEngineMirror::ModifyPattern(const Work& work, const std::shared_ptr<Pattern>& pattern) {
  if (!pattern) return;
  EngineCalls* engine = EngineCalls::instance();
  const PatternTimes times = PatternTimes::Of(*pattern, work.tempo_map());
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "modify: " << pattern->name()
             << " real pos: " << pattern->real_pos() << " play pos: " << pattern->play_pos()
             << " real dur: " << pattern->real_dur() << " play dur: " << pattern->play_dur()
             << " seconds: " << times.real_start << " " << times.real_end << " " << times.play_start
             << " " << times.play_end;
  const PatternID& ids = pattern->pattern_id();
  // Both ids are needed to address a pattern, so one of them at -1 is enough to count as absent.
  const bool in_engine = ids.audio_track_id != -1 && ids.audio_pattern_id != -1;
  if (IsSinging(*pattern)) {
    if (!in_engine) return;
    engine->SetSingPatternRange(ids.audio_track_id, ids.audio_pattern_id, times.real_start,
                                times.real_end, times.play_start, times.play_end);
    engine->MuteSingPattern(ids.audio_track_id, ids.audio_pattern_id, pattern->mute());
    return;
  }
  // The unchecked cast relies on every pattern that is not of the singing type being an
  // AudioPattern; a third kind would need its own branch before this line.
  auto& audio = static_cast<AudioPattern&>(*pattern);
  // The clip's seconds follow the edit even while the engine does not hold it, which is why the
  // check comes after.
  StoreSeconds(audio, times);
  if (!in_engine) return;
  engine->SetAudioPatternRange(ids.audio_track_id, ids.audio_pattern_id, times.real_start,
                               times.real_end, times.play_start, times.play_end);
  engine->MuteAudioPattern(ids.audio_track_id, ids.audio_pattern_id, audio.mute());
  engine->SetAudioPatternPitch(ids.audio_track_id, ids.audio_pattern_id, audio.pitch());
}

// Clearing the ids at the end makes a second removal of the same pattern do nothing.
void SongEngineMirror::RemovePattern(const std::shared_ptr<Pattern>& pattern) {
  if (!pattern) return;
  // A reference, so the reset below reaches the pattern's own id and not a copy.
  PatternID& ids = pattern->pattern_id();
  if (ids.audio_track_id == -1 || ids.audio_pattern_id == -1) return;
  if (IsSinging(*pattern)) {
    EngineCalls::instance()->RemoveSingPattern(ids.audio_track_id, ids.audio_pattern_id);
  } else {
    EngineCalls::instance()->RemoveAudioPattern(ids.audio_track_id, ids.audio_pattern_id);
  }
  // The engine may hand the freed id to a later pattern; a stale copy here would address it.
  ids.audio_track_id = -1;
  ids.audio_pattern_id = -1;
}

}  // namespace cantiva
