#include "view/edit/audio/audio_bridge.h"

#include <QFileInfo>
#include <QThreadPool>
#include <list>
#include <vector>

#include "audio/context_bridge.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/module/undo_module_service.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/common/clock/ui_clock.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/audio/decibels.h"
#include "view/edit/audio/pattern_times.h"
#include "view/edit/audio/piano_sample_loader.h"
#include "view/edit/audio/song_change_follower.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/singer_center.h"
#include "works/bean/tempo_retime.h"
#include "works/bean/time_base.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

constexpr float kDefaultTempo = 120.0f;
constexpr int kDefaultBeatNumerator = 4;
constexpr int kDefaultBeatDenominator = 4;
constexpr char kNoKey[] = "-";

std::shared_ptr<Work> CurrentWork() { return UserWorkCenter::instance()->GetCurWork(); }

bool IsSinging(const Track& track) { return track.type() == static_cast<int>(TrackType::kSing); }
bool IsSinging(const Pattern& pattern) {
  return pattern.type() == static_cast<int>(PatternType::kSing);
}

QList<QList<float>> ToWaveform(std::list<std::vector<float>>&& channels) {
  QList<QList<float>> waveform;
  for (auto& channel : channels) waveform.append(QList<float>(channel.begin(), channel.end()));
  return waveform;
}

}  // namespace

AudioBridge* AudioBridge::instance() { return SingleInstance<AudioBridge>::Get(); }

AudioBridge::AudioBridge() : params_request_timer_(UiClock::instance()->CreateTimer(this)) {
  params_request_timer_->setSingleShot(true);
  connect(params_request_timer_, &UiTimer::timeout, this,
          [] { AudioControl::instance()->TryGetParams(true); });
  // The engine reports a new output rate on its message thread; the song is marked there
  // only through this thread's event loop.
  ContextBridge::mSampleRateHandler = [this] {
    QMetaObject::invokeMethod(this, &AudioBridge::MarkSingPatternsDirty, Qt::QueuedConnection);
  };
  connect(&SongSession::instance()->edits(), &SongEdits::Changed, this,
          &AudioBridge::FollowSongChange);
}

AudioBridge::~AudioBridge() { Release(); }

bool AudioBridge::CreateAudioSdk() const {
  if (ContextBridge::exist()) return true;
  if (!ContextBridge::create()) return false;
  if (!ContextBridge::start()) {
    ContextBridge::destroy();
    return false;
  }
  if (ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupPreferences,
                                                     settings::kPreferencesPeakLimiter, false)) {
    ContextBridge::PeakLimiterSwitch(true);
  }
  StartPianoSampleLoader();
  return true;
}

void AudioBridge::DestroyAudioSdk() {
  if (!ContextBridge::exist()) return;
  ContextBridge::stop();
  ContextBridge::destroy();
}

void AudioBridge::Release() {
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "release audio bridge";
  ContextBridge::mSampleRateHandler = nullptr;
}

void AudioBridge::InitCurWorks() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  if (work->TempoSize() == 0) work->AddTempo(0, kDefaultTempo);
  if (work->BeatSize() == 0) work->AddBeat(0, kDefaultBeatNumerator, kDefaultBeatDenominator);
  if (work->ToneSize() == 0) work->AddTone(0, kNoKey);
  if (work->loop_end() < work->loop_start()) {
    const int start = work->loop_start();
    work->set_loop_start(work->loop_end());
    work->set_loop_end(start);
  }
  ModelProvider* hub = ModelProvider::instance();
  // Listening first: the pipeline answers from its own thread and may do so before the request
  // is sent on here.
  connect(hub, &ModelProvider::SnRepRenderingByWorkRendering, this, &AudioBridge::StartInitWorks,
          Qt::UniqueConnection);
  emit hub->SnReqRenderingByWorkRendering(
      WorkRenderingRequestEvent(WorkRenderingRequestEvent::Release));
}

void AudioBridge::StartInitWorks(const WorkRenderingResponseEvent& event) {
  if (event.getType() != WorkRenderingResponseEvent::Released) return;
  disconnect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
             &AudioBridge::StartInitWorks);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge start init works";
  emit UndoModuleService::instance()->ClearUndoStack();
  ContextBridge::Clear();
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  work->set_is_last_play(ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupPreferences, settings::kPreferencesLastPlay, false));
  for (int index = 0; index < work->TrackSize(); ++index) {
    AddTrack(work->GetTrackByIndex(index), false);
  }
  work->ComputeNoteRapPitch();
  ModifyMasterVolume();
  ModifySoloOrMute();
  AudioControl::instance()->Seek(0);
  params_request_timer_->start(kParamsRequestDelayMs);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge finish init works";
}

void AudioBridge::AddTrack(const std::shared_ptr<Track>& track, bool apply_solo_mute) {
  if (!track) return;
  track->set_audio_track_id(ContextBridge::addTrack(IsSinging(*track) ? audio::kAISingerNodeType
                                                                      : audio::kRawAudioNodeType));
  ModifyVolumeAndPan(track);
  ModifyReverbParams(track);
  ModifyReverbOpen(track);
  if (const auto patterns = std::dynamic_pointer_cast<PatternTrack>(track)) {
    for (const auto& pattern : patterns->patterns()) AddPattern(pattern);
  }
  if (apply_solo_mute) ModifySoloOrMute();
}

void AudioBridge::RemoveTrack(const std::shared_ptr<Track>& track) {
  if (!track) return;
  ContextBridge::removeTrack(track->audio_track_id());
  ModifySoloOrMute();
}

void AudioBridge::ModifyTrack(const std::shared_ptr<Track>& track) {
  ModifyVolumeAndPan(track);
  ModifyReverbParams(track);
  ModifyReverbOpen(track);
}

void AudioBridge::ModifyVolumeAndPan(const std::shared_ptr<Track>& track) {
  if (!track) return;
  const int id = track->audio_track_id();
  const float gain = DecibelsToGain(track->volume());
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    ContextBridge::SetAISingerUserVolume(id, gain);
    const auto singer = SingerCenter::instance()->GetSingerById(singing->singer_id());
    if (singer && singer->getMetadataPtr()) {
      ContextBridge::SetAISingerSourceVolume(id,
                                             DecibelsToGain(singer->getMetadataPtr()->getVolume()));
    }
    ContextBridge::setAISingerPanorama(id, track->pan());
  } else {
    ContextBridge::setRawAudioUserVolume(id, gain);
    ContextBridge::setRawAudioPanorama(id, track->pan());
  }
}

void AudioBridge::ModifyReverbParams(const std::shared_ptr<Track>& track) {
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    ModifyReverbParams(singing->audio_track_id(), singing->reverb_type(), singing->reverb_db());
  }
}

void AudioBridge::ModifyReverbParams(int track_id, int type, float db) {
  ContextBridge::InitPresetReverbParams(track_id, type, db);
}

void AudioBridge::ModifyReverbOpen(const std::shared_ptr<Track>& track) {
  if (const auto singing = std::dynamic_pointer_cast<SingTrack>(track)) {
    ContextBridge::SetPresetReverbSwitch(singing->audio_track_id(), singing->reverb_is_open());
  }
}

void AudioBridge::ModifyMasterVolume() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  const float volume = work->master().volume();
  ContextBridge::setMasterVolume(DecibelsToGain(volume));
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge set master volume: " << volume;
}

void AudioBridge::ModifySoloOrMute() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  bool any_solo = false;
  for (int index = 0; index < work->TrackSize(); ++index) {
    any_solo = any_solo || work->GetTrackByIndex(index)->solo();
  }
  for (int index = 0; index < work->TrackSize(); ++index) {
    const std::shared_ptr<Track> track = work->GetTrackByIndex(index);
    const bool silenced = any_solo && !track->solo();
    ContextBridge::setTrackMute(track->audio_track_id(), silenced || track->mute());
  }
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge apply solo or mute";
}

void AudioBridge::AddPattern(const std::shared_ptr<Pattern>& pattern) {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work || !pattern) return;
  const std::shared_ptr<Track> track = work->GetTrack(pattern->pattern_id().track_id);
  if (!track) return;
  if (const auto singing = std::dynamic_pointer_cast<SingPattern>(pattern)) {
    AddSingPattern(*work, singing, track->audio_track_id());
  } else if (const auto audio = std::dynamic_pointer_cast<AudioPattern>(pattern)) {
    AddAudioPattern(*work, audio, track);
  }
}

void AudioBridge::AddSingPattern(Work& work, const std::shared_ptr<SingPattern>& pattern,
                                 int track_id) {
  const PatternTimes times = PatternTimes::Of(*pattern, work.tempo_map());
  const long id = ContextBridge::addAISingerPattern(track_id, times.real_start, times.real_end,
                                                    times.play_start, times.play_end);
  pattern->pattern_id().audio_track_id = track_id;
  pattern->pattern_id().audio_pattern_id = id;
  if (id == -1) return;
  work.MarkNotes(pattern);
  const std::shared_ptr<AudioFragment> curve = pattern->GetCurveToAudio(work, CurveType::kVolume);
  const qsizetype runs = curve ? curve->values.size() : 0;
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "Volume size " << runs;
  for (qsizetype run = 0; run < runs; ++run) {
    const QList<float>& values = curve->values.at(run);
    ContextBridge::SetVolumeCurve(track_id, id, curve->offsets.at(run),
                                  std::vector<float>(values.begin(), values.end()));
  }
  ModifyPattern(pattern);
}

void AudioBridge::AddAudioPattern(Work& work, const std::shared_ptr<AudioPattern>& pattern,
                                  const std::shared_ptr<Track>& track) {
  const PatternTimes times = PatternTimes::Of(*pattern, work.tempo_map());
  pattern->set_start_time(times.real_start);
  pattern->set_dur_time(times.real_end - times.real_start);
  pattern->set_play_time(times.play_start - times.real_start);
  pattern->set_play_dur_time(times.play_end - times.play_start);
  if (!QFileInfo::exists(pattern->file_path())) {
    pattern->set_init_data(false);
    emit RefreshAudioPatternResult(pattern);
    return;
  }
  const int track_id = track->audio_track_id();
  const long id = ContextBridge::addRawAudioPattern(track_id, times.real_start, times.real_end,
                                                    times.play_start, times.play_end,
                                                    pattern->file_path().toStdString());
  pattern->pattern_id().audio_track_id = track_id;
  pattern->pattern_id().audio_pattern_id = id;
  if (id == -1) return;
  pattern->set_init_data(true);
  emit RefreshAudioPatternResult(pattern);
  ModifyPattern(pattern);
  StartWaveformJob(pattern, track_id, id);
}

void AudioBridge::StartWaveformJob(const std::shared_ptr<AudioPattern>& pattern, int track_id,
                                   long pattern_id) {
  if (pattern->is_init_wave()) {
    emit RefreshAudioPatternResult(pattern);
    return;
  }
  // The engine is read on the pool; the pattern is written back on this thread only.
  QThreadPool::globalInstance()->start([this, pattern, track_id, pattern_id] {
    MODEL_LOG(INFO, LOG_CAT_CREATE)
        << "音频的真是长度 " << ContextBridge::getRawAudioPatternRealDuration(track_id, pattern_id);
    double duration = 0;
    int sample_rate = 0;
    auto channels = std::make_shared<QList<QList<float>>>(ToWaveform(
        ContextBridge::GetAudioInformation(track_id, pattern_id, duration, sample_rate)));
    QMetaObject::invokeMethod(
        this,
        [this, pattern, channels, sample_rate] {
          pattern->set_waveform(std::move(*channels));
          pattern->set_sample_rate(sample_rate);
          pattern->set_init_wave(true);
          emit RefreshAudioPatternResult(pattern);
        },
        Qt::QueuedConnection);
  });
}

void AudioBridge::ModifyPattern(const std::shared_ptr<Pattern>& pattern) {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work || !pattern) return;
  const PatternTimes times = PatternTimes::Of(*pattern, work->tempo_map());
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "modify: " << pattern->name()
             << " real pos: " << pattern->real_pos() << " play pos: " << pattern->play_pos()
             << " real dur: " << pattern->real_dur() << " play dur: " << pattern->play_dur()
             << " seconds: " << times.real_start << " " << times.real_end << " " << times.play_start
             << " " << times.play_end;
  const PatternID& ids = pattern->pattern_id();
  const bool in_engine = ids.audio_track_id != -1 && ids.audio_pattern_id != -1;
  if (IsSinging(*pattern)) {
    if (!in_engine) return;
    ContextBridge::setAISingerPatternRange(ids.audio_track_id, ids.audio_pattern_id,
                                           times.real_start, times.real_end, times.play_start,
                                           times.play_end);
    ContextBridge::MuteAISingerPattern(ids.audio_track_id, ids.audio_pattern_id, pattern->mute());
    return;
  }
  auto& audio = static_cast<AudioPattern&>(*pattern);
  audio.set_start_time(times.real_start);
  audio.set_dur_time(times.real_end - times.real_start);
  audio.set_play_time(times.play_start - times.real_start);
  audio.set_play_dur_time(times.play_end - times.play_start);
  if (!in_engine) return;
  ContextBridge::setRawAudioPatternRange(ids.audio_track_id, ids.audio_pattern_id, times.real_start,
                                         times.real_end, times.play_start, times.play_end, true);
  ContextBridge::MuteRawAudioPattern(ids.audio_track_id, ids.audio_pattern_id, audio.mute());
  ContextBridge::SetRawAudioPatternPitch(ids.audio_track_id, ids.audio_pattern_id, audio.pitch());
}

void AudioBridge::RemovePattern(const std::shared_ptr<Pattern>& pattern) {
  if (!pattern) return;
  PatternID& ids = pattern->pattern_id();
  if (ids.audio_track_id == -1 || ids.audio_pattern_id == -1) return;
  if (IsSinging(*pattern)) {
    ContextBridge::removeAISingerPattern(ids.audio_track_id, ids.audio_pattern_id);
  } else {
    ContextBridge::removeRawAudioPattern(ids.audio_track_id, ids.audio_pattern_id);
  }
  // The engine may hand the freed id to a later pattern; a stale copy here would address it.
  ids.audio_track_id = -1;
  ids.audio_pattern_id = -1;
}

void AudioBridge::ModifyAllPatternForTempoChanged() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  RetimePatternsForTempo(*work);
  ApplyTempoChange();
}

void AudioBridge::ApplyTempoChange() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  for (int index = 0; index < work->TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<PatternTrack>(work->GetTrackByIndex(index));
    if (!track) continue;
    for (const auto& pattern : track->patterns()) {
      if (IsSinging(*pattern)) {
        ModifyPattern(pattern);
      } else {
        emit SnModifyPatternToExpand(
            ClampToInt(SaturatingAdd(pattern->real_pos(), pattern->real_dur())));
      }
    }
  }
}

void AudioBridge::MarkSingPatternsDirty() {
  const std::shared_ptr<Work> work = CurrentWork();
  if (!work) return;
  for (const auto& pattern : work->GetAllSingPattern()) pattern->set_dirty(true);
}

void AudioBridge::FollowSongChange(const SongChange& change) {
  if (const std::shared_ptr<Work> work = CurrentWork()) {
    FollowSongInEngine(*this, *AudioControl::instance(), *work, change);
  }
}

int AudioBridge::master_track_id() const { return ContextBridge::getMasterTrackID(); }

double AudioBridge::GetAudioFileDuration(const QString& path) const {
  return ContextBridge::GetAudioFileDuration(path.toStdString(), nullptr);
}

void AudioBridge::PlayPitch(int key) { ContextBridge::PlayPitch(key); }

}  // namespace cantiva
