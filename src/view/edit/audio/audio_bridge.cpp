/*
 * Loads the current song into the audio engine and passes later edits on to it. An opened work
 * goes in two steps: InitCurWorks asks the rendering pipeline to let go, and its answer starts
 * StartInitWorks, which clears the engine, mirrors the work and schedules a parameter request.
 * Edits then arrive through FollowSongChange or direct calls, and most are handed to mirror_.
 * Waveforms are read on the thread pool and posted back, so the song's patterns are written on
 * this object's thread.
 */
#include "view/edit/audio/audio_bridge.h"

#include <QThreadPool>
#include <list>
#include <vector>

#include "audio/context_bridge.h"
#include "audio/freed_memory.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "models/util/model_log.h"
#include "models/work/user_work_center.h"
#include "util/single_instance.h"
#include "view/common/clock/ui_clock.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/audio/song_change_follower.h"
#include "view/edit/audio/volume_curve_gains.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_opening.h"
#include "view/edit/session/song_session.h"
#include "works/bean/pattern/audio_pattern.h"
#include "works/bean/tempo_retime.h"
#include "works/bean/time_base.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

bool IsSinging(const Pattern& pattern) {
  return pattern.type() == static_cast<int>(PatternType::kSing);
}

// One inner list per channel, in the engine's order. The samples are copied, and no channels give
// an empty waveform.
QList<QList<float>> ToWaveform(std::list<std::vector<float>>&& channels) {
  QList<QList<float>> waveform;
  for (auto& channel : channels) waveform.append(QList<float>(channel.begin(), channel.end()));
  return waveform;
}

}  // namespace

// May be null, so every caller checks the result. Code that needs only a const Work takes it from
// SongSession instead.
std::shared_ptr<Work> AudioBridge::EditableWork() {
  return UserWorkCenter::instance()->EditableCurWork(SongWriteKey());
}

AudioBridge* AudioBridge::instance() { return SingleInstance<AudioBridge>::Get(); }

AudioBridge::AudioBridge()
    : params_request_timer_(UiClock::instance()->CreateTimer(this)),
      freed_memory_(&audio::ReturnFreedMemory) {
  // One request per start, not a repeating one.
  params_request_timer_->setSingleShot(true);
  connect(params_request_timer_, &UiTimer::timeout, this,
          [] { AudioControl::instance()->TryGetParams(true); });
  // Signal to signal: the mirror's report is passed on to this class's listeners unchanged.
  connect(&mirror_, &SongEngineMirror::AudioClipStateChanged, this,
          &AudioBridge::RefreshAudioPatternResult);
  connect(&mirror_, &SongEngineMirror::AudioClipEntered, this, &AudioBridge::StartWaveformJob);
  // The engine reports a new output rate on its message thread; the song is marked there
  // only through this thread's event loop.
  ContextBridge::mSampleRateHandler = [this] {
    QMetaObject::invokeMethod(this, &AudioBridge::MarkSingPatternsDirty, Qt::QueuedConnection);
  };
  connect(&SongSession::instance()->edits(), &SongEdits::Changed, this,
          &AudioBridge::FollowSongChange);
  connect(SongOpening::instance(), &SongOpening::Opened, this, &AudioBridge::InitCurWorks);
}

AudioBridge::~AudioBridge() { Release(); }

// An existing engine returns before the limiter step, so calling this again does not apply a
// changed preference.
bool AudioBridge::CreateAudioSdk() const {
  if (ContextBridge::exist()) return true;
  if (!ContextBridge::create()) return false;
  if (!ContextBridge::start()) {
    // Left in place, an engine that failed to start would make the next call return true at the
    // exist() check.
    ContextBridge::destroy();
    return false;
  }
  // Off when the preference was never stored, and nothing is sent to the engine in that case.
  if (ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupPreferences,
                                                     settings::kPreferencesPeakLimiter, false)) {
    ContextBridge::PeakLimiterSwitch(true);
  }
  return true;
}

void AudioBridge::DestroyAudioSdk() {
  if (!ContextBridge::exist()) return;
  ContextBridge::stop();
  ContextBridge::destroy();
}

// The handler captures this object, so it has to be emptied before the bridge goes away. The
// engine itself keeps running until DestroyAudioSdk. The destructor calls this again, which only
// assigns null once more.
void AudioBridge::Release() {
  DLOG(INFO) << MODEL_LOG_PREFIX(LOG_CAT_CREATE) << "release audio bridge";
  ContextBridge::mSampleRateHandler = nullptr;
}

// The unique connection matters when works are opened in quick succession: a second call before
// the answer adds no second listener, so one answer cannot mirror the work twice.
void AudioBridge::InitCurWorks() {
  ModelProvider* hub = ModelProvider::instance();
  // Listening first: the pipeline answers from its own thread and may do so before the request
  // is sent on here.
  connect(hub, &ModelProvider::SnRepRenderingByWorkRendering, this, &AudioBridge::StartInitWorks,
          Qt::UniqueConnection);
  emit hub->SnReqRenderingByWorkRendering(
      WorkRenderingRequestEvent(WorkRenderingRequestEvent::Release));
}

void AudioBridge::StartInitWorks(const WorkRenderingResponseEvent& event) {
  // Other answers leave the connection in place, so the wait goes on until the release is
  // reported.
  if (event.getType() != WorkRenderingResponseEvent::Released) return;
  // Without this, a later release that belongs to some other request would rebuild the engine's
  // content.
  disconnect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
             &AudioBridge::StartInitWorks);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge start init works";
  // Must come before mirroring, or the old song's tracks would stay beside the new ones. It also
  // runs when no work is open, which leaves the engine empty.
  ContextBridge::Clear();
  // What the closed work freed goes back once the close's own work has ended, so that opening
  // another work leaves the memory of a fresh start.
  freed_memory_.Request();
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  mirror_.MirrorWork(*work);
  // The literal picks the int overload, tick 0. That one is not forced, so it does nothing while
  // the transport reports that it cannot operate.
  AudioControl::instance()->Seek(0);
  params_request_timer_->start(kParamsRequestDelayMs);
  MODEL_LOG(INFO, LOG_CAT_CREATE) << "bridge finish init works";
}

void AudioBridge::AddTrack(const std::shared_ptr<Track>& track, bool apply_solo_mute) {
  if (const std::shared_ptr<Work> work = EditableWork()) {
    mirror_.AddTrack(*work, track, apply_solo_mute);
  }
}

void AudioBridge::RemoveTrack(const std::shared_ptr<Track>& track) {
  if (const std::shared_ptr<const Work> work = SongSession::instance()->work())
    mirror_.RemoveTrack(*work, track);
}

// Passed on without looking up the current work, unlike ModifyMasterVolume and ModifySoloOrMute,
// which need the whole song.
void AudioBridge::ModifyTrack(const std::shared_ptr<Track>& track) { mirror_.ModifyTrack(track); }

void AudioBridge::ModifyVolumeAndPan(const std::shared_ptr<Track>& track) {
  mirror_.ModifyVolumeAndPan(track);
}

void AudioBridge::ModifyReverbParams(const std::shared_ptr<Track>& track) {
  mirror_.ModifyReverbParams(track);
}

void AudioBridge::ModifyReverbParams(int track_id, int type, float db) {
  mirror_.ModifyReverbParams(track_id, type, db);
}

void AudioBridge::ModifyReverbOpen(const std::shared_ptr<Track>& track) {
  mirror_.ModifyReverbOpen(track);
}

void AudioBridge::ModifyMasterVolume() {
  if (const std::shared_ptr<const Work> work = SongSession::instance()->work())
    mirror_.ModifyMasterVolume(*work);
}

void AudioBridge::ModifySoloOrMute() {
  if (const std::shared_ptr<const Work> work = SongSession::instance()->work())
    mirror_.ModifySoloOrMute(*work);
}

void AudioBridge::AddPattern(const std::shared_ptr<Pattern>& pattern) {
  if (const std::shared_ptr<Work> work = EditableWork()) mirror_.AddPattern(*work, pattern);
}

void AudioBridge::StartWaveformJob(const std::shared_ptr<AudioPattern>& pattern, int track_id,
                                   long pattern_id) {
  // A pattern that already has its waveform is not read again; its listeners are only told to
  // refresh.
  if (pattern->is_init_wave()) {
    emit RefreshAudioPatternResult(pattern);
    return;
  }
  // The engine is read on the pool; the pattern is written back on this thread only.
  QThreadPool::globalInstance()->start([this, pattern, track_id, pattern_id] {
    // The task shares ownership of the pattern, so the pattern outlives its removal from the song.
    // The bridge is held by plain pointer and must outlive the task.
    MODEL_LOG(INFO, LOG_CAT_CREATE)
        << "音频的真是长度 " << ContextBridge::getRawAudioPatternRealDuration(track_id, pattern_id);
    double duration = 0;
    int sample_rate = 0;
    // Fills sample_rate, so it has to run before the lambda below copies that value. Behind a
    // shared pointer the samples can be moved out although the lambda's own captures are const.
    auto channels = std::make_shared<QList<QList<float>>>(ToWaveform(
        ContextBridge::GetAudioInformation(track_id, pattern_id, duration, sample_rate)));
    QMetaObject::invokeMethod(
        this,
        [this, pattern, channels, sample_rate] {
          pattern->set_waveform(std::move(*channels));
          pattern->set_sample_rate(sample_rate);
          // Set together with the data and before the signal, so listeners find a complete pattern
          // and its next entry takes the short way above.
          pattern->set_init_wave(true);
          emit RefreshAudioPatternResult(pattern);
        },
        Qt::QueuedConnection);
  });
}

void AudioBridge::ModifyPattern(const std::shared_ptr<Pattern>& pattern) {
  if (const std::shared_ptr<const Work> work = SongSession::instance()->work())
    mirror_.ModifyPattern(*work, pattern);
}

void AudioBridge::ModifyVolumeCurve(const std::shared_ptr<const SingPattern>& pattern, int first,
                                    int count) {
  // Goes to the engine directly, not through mirror_. The pattern must already carry the engine
  // ids it received when it was mirrored.
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work || !pattern) return;
  VolumeCurveGains gains = BuildVolumeCurveGains(work->tempo_map(), *pattern, first, count);
  const PatternID& ids = pattern->pattern_id();
  ContextBridge::SetVolumeCurve(ids.audio_track_id, ids.audio_pattern_id, gains.start_index,
                                std::move(gains.values));
}

void AudioBridge::RemovePattern(const std::shared_ptr<Pattern>& pattern) {
  mirror_.RemovePattern(pattern);
}

void AudioBridge::ModifyAllPatternForTempoChanged() {
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  // Must precede ApplyTempoChange, which reads the patterns' new positions; swapped, the engine
  // would receive the old ranges.
  RetimePatternsForTempo(*work);
  ApplyTempoChange();
}

void AudioBridge::ApplyTempoChange() {
  // The engine's ids and an audio clip's seconds are kept on the song's own patterns.
  const std::shared_ptr<Work> work = EditableWork();
  if (!work) return;
  for (int index = 0; index < work->TrackSize(); ++index) {
    const auto track = std::dynamic_pointer_cast<PatternTrack>(work->GetTrackByIndex(index));
    // Tracks of other kinds hold no patterns to update.
    if (!track) continue;
    for (const auto& pattern : track->patterns()) {
      if (IsSinging(*pattern)) {
        ModifyPattern(pattern);
      } else {
        // Everything that is not singing comes here. A pattern at tick 1920 with length 960
        // reports 2880; saturating and clamping keep a huge sum from wrapping to a negative tick.
        emit SnModifyPatternToExpand(
            ClampToInt(SaturatingAdd(pattern->real_pos(), pattern->real_dur())));
      }
    }
  }
}

void AudioBridge::MarkSingPatternsDirty() {
  // Looked up when the queued call runs, not when the rate changed, so a song opened in between is
  // the one marked.
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  for (const auto& pattern : work->GetAllSingPattern()) pattern->set_dirty(true);
}

void AudioBridge::FollowSongChange(const SongChange& change) {
  // The follower receives the bridge and the transport, since an edit may concern either of them.
  if (const std::shared_ptr<Work> work = EditableWork()) {
    FollowSongInEngine(*this, *AudioControl::instance(), *work, change);
  }
}

int AudioBridge::master_track_id() const { return ContextBridge::getMasterTrackID(); }

double AudioBridge::GetAudioFileDuration(const QString& path) const {
  return ContextBridge::GetAudioFileDuration(path.toStdString(), nullptr);
}

void AudioBridge::PlayPitch(int key) { ContextBridge::PlayPitch(key); }

}  // namespace cantiva
