/*
 * Runs the transport: playing, seeking, looping, metronome and the requests to the rendering
 * pipeline. TryPlay and TryGetParams clear can_operate_ and send a request; the pipeline's answer
 * sets it again, and until then unforced seeks are ignored. The engine's position reports enter at
 * HandlePlayProgress, which moves the cursor and then lets LoopCheck wrap the loop or ask for a
 * pause. The play flag and the engine's beat are separate: TryPlay raises the flag, while Play
 * starts the beat.
 */
#include "view/edit/audio/audio_control.h"

#include <QThreadPool>
#include <algorithm>
#include <tuple>
#include <utility>

#include "audio/context_bridge.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "util/single_instance.h"
#include "view/common/clock/ui_clock.h"
#include "view/edit/audio/engine_report_pump.h"
#include "view/edit/session/song_edits.h"
#include "view/edit/session/song_session.h"
#include "works/bean/pattern/sing_pattern.h"
#include "works/bean/track/pattern_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// Parameter names inside rendering requests; whoever reads the requests must use the same strings.
constexpr char kPlayPosKey[] = "play_pos";
constexpr char kExportAudioKey[] = "export_audio";
constexpr char kErrorCodeKey[] = "wr_error_code";

}  // namespace

AudioControl* AudioControl::instance() { return SingleInstance<AudioControl>::Get(); }

AudioControl::AudioControl()
    : idle_timer_(UiClock::instance()->CreateTimer(this)),
      reports_(new EngineReportPump(this)),
      record_timer_(UiClock::instance()->CreateTimer(this)) {
  // Lets the enum travel through queued connections.
  qRegisterMetaType<AudioControl::MidiRecordType>();
  // The transport in use decides, whichever instance that is when the history moves.
  SongSession::SetIndexGuard([] { return AudioControl::instance()->can_operate(); });
  SongSession::SetIndexReaction([](const HistoryReaction& reaction) {
    AudioControl* const transport = AudioControl::instance();
    // The pause is signalled before the pipeline is shut down, so directly connected listeners
    // react while rendering is still in place.
    if (reaction.pause) emit transport->ForcePause();
    if (reaction.interrupt) transport->TryShutDown();
  });
  record_timer_->setSingleShot(false);
  connect(record_timer_, &UiTimer::timeout, this,
          [this] { emit MidiRecordStatus(MidiRecordTick); });
  // The repeating ticks end as soon as recording starts.
  connect(this, &AudioControl::MidiRecordStatus, this, [this](MidiRecordType type) {
    if (type == MidiRecordStart) record_timer_->stop();
  });
  connect(reports_, &EngineReportPump::PositionReported, this, &AudioControl::HandlePlayProgress);
  connect(reports_, &EngineReportPump::LevelReported, this, &AudioControl::RmsChanged);
  InstallEngineCallbacks();
  // Ends the lock set by TryPlay and TryGetParams. The failure answer counts as well, otherwise
  // one failed rendering would block the transport for good.
  connect(ModelProvider::instance(), &ModelProvider::SnRepRenderingByWorkRendering, this,
          [this](const WorkRenderingResponseEvent& event) {
            const int type = event.getType();
            if (type == WorkRenderingResponseEvent::UnBlocking ||
                type == WorkRenderingResponseEvent::FailMessage) {
              can_operate_ = true;
            }
          });
  // Runs kIdleMeteringMs after the play flag was lowered, so metering outlasts the playback a
  // little.
  connect(
      idle_timer_, &UiTimer::timeout, this, [this] { rms_.store(false); }, Qt::DirectConnection);
}

AudioControl::~AudioControl() { EmptyEngineCallbacks(true); }

// A connected VST host blocks the transport only while it plays; connected but stopped, it does
// not.
bool AudioControl::can_operate() const {
  return can_operate_ && !IsMidiInput() && !(vst_connected_.load() && vst_playing_.load());
}

// Changes the flag, the metering and the signal only; the engine is neither started nor stopped
// here.
void AudioControl::set_play(bool playing) {
  if (playing == playing_) return;
  if (playing) {
    RaisePlayFlag();
  } else {
    LowerPlayFlag();
  }
}

void AudioControl::RaisePlayFlag() {
  if (playing_) return;
  playing_ = true;
  rms_.store(true);
  // A timeout left over from the last pause would otherwise switch metering off in the middle of
  // playback.
  if (idle_timer_->isActive()) idle_timer_->stop();
  emit PlayStateChanged(true);
}

void AudioControl::LowerPlayFlag() {
  if (!playing_) return;
  playing_ = false;
  // rms_ stays on here and is cleared by the timer.
  if (!idle_timer_->isActive()) {
    idle_timer_->setSingleShot(true);
    idle_timer_->start(kIdleMeteringMs);
  }
  emit PlayStateChanged(false);
}

// Negative times become 0; there is no upper limit here. The signal is sent even when the value
// stays the same.
void AudioControl::set_cur_play_time(double seconds) {
  cur_play_time_ = std::max(0.0, seconds);
  emit PosChanged();
}

int AudioControl::cur_play_tick() const {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  return work ? work->SecondsToTick(cur_play_time_) : 0;
}

// Every seek ends here. With force it ignores can_operate(), but it still needs a work.
void AudioControl::Seek(double seconds, bool force) {
  if (!force && !can_operate()) return;
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  // Held within the song: with a length of 60 s, -2 becomes 0 and 75 becomes 60.
  const double target = std::min(std::max(0.0, seconds), work->TickToSeconds(work->duration()));
  // Position reports change only cur_play_time_, so this keeps the place last sought.
  last_play_time_ = target;
  set_cur_play_time(target);
  WorkRenderingRequestEvent request(WorkRenderingRequestEvent::SeekPos);
  request.PutParameter(kPlayPosKey, target);
  SendRenderingRequest(request);
  ContextBridge::seek(target);
  // Must follow set_cur_play_time, because it compares the new position with the loop's end.
  RefreshLoopState();
}

void AudioControl::Seek(int tick) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (work) Seek(work->TickToSeconds(tick), false);
}

// The loop wraps only when its end is still ahead. With an end at 8 s, a seek to 5 s will wrap,
// while one to 10 s plays on past the loop. With the loop closed the old value stays, and
// LoopCheck does not read it then.
void AudioControl::RefreshLoopState() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (work && work->is_loop_open()) {
    need_loop_ = work->TickToSeconds(work->loop_end()) > cur_play_time_;
  }
}

void AudioControl::SendRenderingRequest(const WorkRenderingRequestEvent& event) {
  emit ModelProvider::instance()->SnReqRenderingByWorkRendering(event);
}

void AudioControl::InsertAutoBreathsWhenEnabled() {
  // Counts as enabled when the preference was never stored.
  if (ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupPreferences,
                                                     settings::kPreferencesAutoBreath, true)) {
    SongSession::instance()->edits().InsertAutomaticBreaths();
  }
}

void AudioControl::TryPlay() {
  // During MIDI input nothing is rendered; only the flag goes up.
  if (IsMidiInput()) {
    RaisePlayFlag();
    return;
  }
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  // Cleared before the request goes out. Done afterwards, it could overwrite an answer that came
  // at once and leave the transport locked.
  can_operate_ = false;
  // Comes before the request, so the rendering already includes the inserted breaths.
  InsertAutoBreathsWhenEnabled();
  SendRenderingRequest(WorkRenderingRequestEvent(WorkRenderingRequestEvent::Singing));
  RaisePlayFlag();
  // The end that LoopCheck compares against, taken after the breaths are in.
  max_play_time_ = work->GetMaxPlayTime();
  RefreshLoopState();
}

// The same request type as playing, marked as an export. It leaves can_operate_ and the play flag
// alone.
void AudioControl::TryRender() {
  WorkRenderingRequestEvent request(WorkRenderingRequestEvent::Singing);
  request.PutParameter(kExportAudioKey, true);
  SendRenderingRequest(request);
}

void AudioControl::TryGetParams(bool auto_breath) {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  // Only the breaths need a work; the request is sent without one too.
  if (work && auto_breath) InsertAutoBreathsWhenEnabled();
  can_operate_ = false;
  SendRenderingRequest(WorkRenderingRequestEvent(WorkRenderingRequestEvent::Parameter));
}

void AudioControl::TryShutDown() {
  WorkRenderingRequestEvent request(WorkRenderingRequestEvent::Shutdown);
  request.PutParameter(kErrorCodeKey, kTransportInterruptCode);
  SendRenderingRequest(request);
}

bool AudioControl::TryExportAudio(std::vector<int> track_ids, std::vector<std::string> paths,
                                  int channels, int sample_rate, int bits, double start,
                                  double duration) {
  return ContextBridge::ExportAudio(std::move(track_ids), std::move(paths), channels, sample_rate,
                                    bits, start, duration);
}

bool AudioControl::ExportAudioWritten() const { return ContextBridge::ExportWritten(); }

void AudioControl::Play() {
  if (!ContextBridge::IsBeat()) ContextBridge::startBeat();
}

bool AudioControl::IsSdkPlayIng() const { return ContextBridge::IsBeat(); }

// Stops the beat where it is. Unlike Stop, it does not seek or lower the play flag itself.
void AudioControl::Pause() {
  if (ContextBridge::IsBeat()) ContextBridge::stopBeat();
  StopMidiInput();
}

void AudioControl::Stop() {
  if (ContextBridge::IsBeat()) ContextBridge::stopBeat();
  StopMidiInput();
  // Forced: a stop returns to the start even while a rendering request waits for its answer.
  if (const std::shared_ptr<const Work> work = SongSession::instance()->work())
    Seek(work->TickToSeconds(0), true);
  // Comes after the seek, so listeners of PlayStateChanged find the cursor at the start. It also
  // runs without a work.
  LowerPlayFlag();
}

// Refuses only when the playhead lies on a singing fragment whose rendering did not succeed.
// Without a work, or while a connected VST host plays, the answer is yes.
bool AudioControl::CanPlay() const {
  if (vst_connected_.load() && vst_playing_.load()) return true;
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return true;
  for (const auto& track : work->GetAllSingTrack()) {
    const auto patterns = std::dynamic_pointer_cast<const PatternTrack>(track);
    if (!patterns) continue;
    for (const auto& pattern : patterns->patterns()) {
      const auto singing = std::dynamic_pointer_cast<const SingPattern>(pattern);
      if (!singing) continue;
      const double pattern_start = work->TickToSeconds(singing->real_pos());
      for (const FragmentInfo& fragment : singing->GetFragmentsInfo()) {
        // Fragment times are seconds from the pattern's start, both ends included. A pattern at
        // 4.0 s with a fragment from 1.5 to 3.0 covers 5.5 to 7.0, so a playhead at 6.0 is under
        // it.
        const bool under_playhead = pattern_start + fragment.start_time <= cur_play_time_ &&
                                    cur_play_time_ <= pattern_start + fragment.end_time;
        if (under_playhead && !fragment.success) return false;
      }
    }
  }
  return true;
}

void AudioControl::LoopCheck() {
  if (IsMidiInput()) return;
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  // An open loop takes precedence: the end of the song is not checked while it is open.
  if (work->is_loop_open()) {
    // Forced: the wrap must happen even while a rendering request waits for its answer.
    if (need_loop_ && cur_play_time_ > work->TickToSeconds(work->loop_end())) {
      Seek(work->TickToSeconds(work->loop_start()), true);
    }
  } else if (need_finish_ && cur_play_time_ > max_play_time_) {
    // Only asks for the pause; the listeners carry it out.
    emit ForcePause();
  }
}

void AudioControl::HandlePlayProgress(double position) {
  // While MIDI input is being prepared, reports serve the start check and do not move the cursor.
  if (prepare_midi_input_) {
    CheckCanStart(position);
    return;
  }
  set_cur_play_time(position);
  LoopCheck();
}

void AudioControl::StartMetronome() {
  // Hands over tempos and beats first, so the clicks begin with the song's current timing.
  SetMetronome();
  ContextBridge::startMetronome();
  metronome_on_ = true;
}

// The engine gets seconds, not ticks, so a tempo edit shifts the beats as well. In a 4/4 song the
// second bar starts at 2.0 s at 120 beats per minute, but at 4.0 s at 60. Both lists are therefore
// sent together.
void AudioControl::SetMetronome() {
  const std::shared_ptr<const Work> work = SongSession::instance()->work();
  if (!work) return;
  std::vector<std::pair<double, double>> tempos;
  for (int index = 0; index < work->TempoSize(); ++index) {
    const auto tempo = work->GetTempoByIndex(index);
    tempos.emplace_back(work->TickToSeconds(tempo->pos()), tempo->tempo());
  }
  std::vector<std::tuple<double, int, int>> beats;
  for (int index = 0; index < work->BeatSize(); ++index) {
    const auto beat = work->GetBeatByIndex(index);
    beats.emplace_back(work->TickToSeconds(work->GetBeatTick(beat)), beat->x(), beat->y());
  }
  ContextBridge::SetSongTempos(std::move(tempos));
  ContextBridge::SetSongBeats(std::move(beats));
}

void AudioControl::StopMetronome() {
  ContextBridge::stopMetronome();
  metronome_on_ = false;
}

void AudioControl::SetLoopOpen(bool open) {
  SongSession::instance()->edits().SetLoopOpen(open);
  // Needed after the edit: need_loop_ depends on whether the cursor is still before the loop's
  // end.
  RefreshLoopState();
  emit StateChanged();
}

void AudioControl::UpdateLoopArea() { emit StateChanged(); }

void AudioControl::SetLastPlayOpen(bool open) {
  SongSession::instance()->edits().SetLastPlay(open);
  emit StateChanged();
}

// These five only notify; tempo and beat changes below also resend the metronome's lists.
void AudioControl::ToneChanged() { emit StateChanged(); }
void AudioControl::MarkChanged() { emit StateChanged(); }
void AudioControl::CellChanged() { emit StateChanged(); }
void AudioControl::TripletsChanged() { emit StateChanged(); }
void AudioControl::RapTypeChanged() { emit StateChanged(); }

void AudioControl::BeatChanged() {
  SetMetronome();
  emit StateChanged();
}

void AudioControl::TempoChanged() {
  SetMetronome();
  emit StateChanged();
}

void AudioControl::SwitchAudioDevice(const QString& name) {
  // The name is copied into the task, which may run after the caller has returned. No result is
  // reported back.
  QThreadPool::globalInstance()->start(
      [device = name.toStdString()] { ContextBridge::setOutputAudioDevice(device); });
}

}  // namespace cantiva
