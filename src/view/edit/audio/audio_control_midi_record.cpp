// MIDI recording of the transport: the record track, the count-in and the engine's mode.
#include "audio/context_bridge.h"
#include "models/work/user_work_center.h"
#include "view/common/clock/ui_timer.h"
#include "view/edit/audio/audio_control.h"
#include "view/edit/audio/engine_calls.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

// The singing sources sound pressed keys instead of their patterns.
constexpr int kMidiInputMode = 1;
constexpr int kPatternPlaybackMode = 0;

}  // namespace

// The registered predicates are asked first, the track one before the pattern one, and a true
// answer ends the search without touching midi_record_track_ here. The fallback picks a track
// itself only when the song has exactly one singing track; with none or several the choice would
// be ambiguous, so it fails.
bool AudioControl::CanStartMidiRecord() {
  if (track_func_ && track_func_()) return true;
  if (pattern_func_ && pattern_func_()) return true;
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return false;
  const auto singing = work->GetAllSingTrack();
  if (singing.size() != 1) return false;
  midi_record_track_ = singing.first();
  return true;
}

void AudioControl::StartMidiInput() {
  if (IsMidiInput()) {
    StopMidiInput();
    return;
  }
  const std::shared_ptr<const Work> work = UserWorkCenter::instance()->GetCurWork();
  if (!work) return;
  if (playing_) {
    prepare_midi_input_ = false;
    start_midi_input_ = true;
    TryShutDown();
    emit MidiRecordStatus(MidiRecordStart);
  } else {
    prepare_midi_input_ = true;
    start_midi_input_ = false;
    emit MidiRecordStatus(MidiRecordPrepare);
    record_timer_->start(kRecordTickMs);
    const int tick = cur_play_tick();
    const int bar = work->GetPerBarTicks(work->GetBeatByTick(tick));
    // The count-in is measured forward from the playhead and then subtracted. With 1920 ticks a
    // bar, 480 a beat and a steady 120 beats a minute, two bars last 4 seconds, so a playhead at
    // 10 s sends the engine to 6 s. Near the song start the target becomes negative.
    const double count_in =
        work->tempo_map().TickToSeconds(static_cast<int64_t>(tick) + kCountInBars * bar) -
        work->TickToSeconds(tick);
    // Only the engine moves back: the playhead stays at the recording start.
    ContextBridge::seek(cur_play_time_ - count_in);
    // The flag records that the count-in switched the metronome on, so StopCountInMetronome leaves
    // one that was already running alone.
    if (!metronome_on_) {
      count_in_metronome_ = true;
      StartMetronome();
    }
  }
  ContextBridge::SetMode(kMidiInputMode);
  if (!ContextBridge::IsBeat()) ContextBridge::startBeat();
}

void AudioControl::StopCountInMetronome() {
  if (!count_in_metronome_) return;
  StopMetronome();
  count_in_metronome_ = false;
}

// Does not check that a count-in is running, so call it only while one is; otherwise it would
// announce a start again. With the playhead at 10 s, 9.9 returns and 10.0 starts recording.
void AudioControl::CheckCanStart(double position) {
  if (position < cur_play_time_) return;
  StopCountInMetronome();
  prepare_midi_input_ = false;
  start_midi_input_ = true;
  emit MidiRecordStatus(MidiRecordStart);
}

void AudioControl::StopMidiInput() {
  if (!IsMidiInput()) return;
  if (record_timer_->isActive()) record_timer_->stop();
  StopCountInMetronome();
  ContextBridge::SetMode(kPatternPlaybackMode);
  // Both flags and the track are cleared before the signal, so directly connected receivers
  // already find IsMidiInput() false.
  prepare_midi_input_ = false;
  start_midi_input_ = false;
  midi_record_track_.reset();
  emit MidiRecordStatus(MidiRecordStop);
  ContextBridge::ResetMIDIState();
}

void AudioControl::ResetMidi() { ContextBridge::ResetMIDIState(); }

void AudioControl::NoteOn(int track_id, int key) { EngineCalls::instance()->NoteOn(track_id, key); }

void AudioControl::NoteOff(int track_id, int key) {
  EngineCalls::instance()->NoteOff(track_id, key);
}

void AudioControl::set_key_board_show(bool shown) {
  key_board_show_ = shown;
  emit MidiRecordStatus(MidiRecordKeyboard);
}

bool AudioControl::CanEnableShortCut() const {
  return !prepare_midi_input_ && !start_midi_input_ && !key_board_show_;
}

}  // namespace cantiva
