#pragma once

#include <QObject>
#include <QString>
#include <atomic>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "models/rendering/work_rendering_event.h"
#include "works/bean/track/track.h"

namespace cantiva {

class EngineReportPump;
class UiTimer;
class Work;

// The transport as the user interface sees it: the play position, the play flag, the loop and
// end-of-song checks, the plug-in host's state, the rendering requests of play, seek, parameter
// and export actions, the metronome, and MIDI recording with its count-in. It is the only
// receiver of the engine's callbacks and turns them into signals on the user-interface thread.
//
// User-interface thread only. The engine's callbacks run on the audio device, MIDI, message and
// export threads: they touch only atomic fields and either emit a signal (queued to its
// receivers) or hand their value to this thread through its event loop. The play position and
// the levels leave the audio device thread without a lock or an allocation (EngineReportPump);
// the play progress, the loop check and the count-in end run here, so nothing an engine thread
// runs reads the song.
//
// It reacts to every move of the song's history: it pauses playback (ForcePause) and sends an
// interrupt request when the commands passed ask for it (SongSession's index reaction).
class AudioControl : public QObject {
  Q_OBJECT

 public:
  enum MidiRecordType : int {
    MidiRecordKeyboard = 0,
    MidiRecordPrepare = 1,
    MidiRecordTick = 2,
    MidiRecordStart = 3,
    MidiRecordStop = 4,
  };
  Q_ENUM(MidiRecordType)

  // Metering stays on this long after playback stopped.
  static constexpr int kIdleMeteringMs = 4000;
  // The record button blinks at this pace during the count-in.
  static constexpr int kRecordTickMs = 350;
  // The count-in runs over this many bars of the time signature at the recording start.
  static constexpr int kCountInBars = 2;
  // Rendering error code of an interrupt that the transport asks for.
  static constexpr int kTransportInterruptCode = 1;

  // Shows the preferences dialog on its device tab, without a parent and not modal, and calls
  // `closed` once the user has closed it; a MIDI device change asks for it. The editor's dialogs
  // register it, so that the transport needs no widget.
  using DeviceDialogOpener = std::function<void(std::function<void()> closed)>;

  static AudioControl* instance();

  // Installs the engine callbacks and listens to the rendering pipeline's answers.
  AudioControl();
  ~AudioControl() override;

  // Edits (and seeks that are not forced) are allowed: no transport rendering request waits
  // for its answer, no MIDI recording runs and no connected plug-in host plays.
  bool can_operate() const;
  void set_can_operate(bool can_operate) { can_operate_ = can_operate; }
  bool is_playing() const { return playing_; }
  void set_play(bool playing);
  bool is_rms() const { return rms_.load(); }
  void set_rms(bool rms) { rms_.store(rms); }
  double last_play_time() const { return last_play_time_; }
  void set_last_play_time(double seconds) { last_play_time_ = seconds; }
  double cur_play_time() const { return cur_play_time_; }
  // Stores max(0, seconds) and emits PosChanged.
  void set_cur_play_time(double seconds);
  int cur_play_tick() const;
  bool need_loop() const { return need_loop_; }
  void set_need_loop(bool need_loop) { need_loop_ = need_loop; }
  bool need_finish_play() const { return need_finish_; }
  void set_need_finish(bool need_finish) { need_finish_ = need_finish; }
  double max_play_time() const { return max_play_time_; }
  void set_max_play_time(double seconds) { max_play_time_ = seconds; }
  bool vst_is_connect() const { return vst_connected_.load(); }
  bool vst_is_playing() const { return vst_playing_.load(); }
  bool MetronomeIsOpened() const { return metronome_on_; }

  // Moves the play position within 0 .. the song end; ignored unless forced or edits are
  // allowed.
  void Seek(double seconds, bool force);
  void Seek(int tick);
  void RefreshLoopState();

  void TryPlay();
  void TryRender();
  void TryGetParams(bool auto_breath);
  void TryShutDown();
  bool TryExportAudio(std::vector<int> track_ids, std::vector<std::string> paths, int channels,
                      int sample_rate, int bits, double start, double duration);
  // Read on ExportAudioEnd(): false when a file of the export could not be written, so the
  // export failed and its targets were left as they were.
  bool ExportAudioWritten() const;

  void Play();
  bool IsSdkPlayIng() const;
  void Pause();
  // Stops, rewinds to the song start (also while edits wait) and clears the play flag.
  void Stop();
  // The engine may run: no unrendered fragment lies under the playhead.
  bool CanPlay() const;
  void LoopCheck();

  void StartMetronome();
  void SetMetronome();
  void StopMetronome();

  void SetLoopOpen(bool open);
  void UpdateLoopArea();
  void SetLastPlayOpen(bool open);
  void ToneChanged();
  void MarkChanged();
  void CellChanged();
  void TripletsChanged();
  void RapTypeChanged();
  void BeatChanged();
  void TempoChanged();

  // Returns at once; the device is switched on the global thread pool.
  void SwitchAudioDevice(const QString& name);
  void set_device_dialog_opener(DeviceDialogOpener opener) {
    device_dialog_opener_ = std::move(opener);
  }
  // Empties the engine callbacks at exit, the plug-in link's four excepted.
  void Release();

  // ---- MIDI recording -----------------------------------------------------------------
  void RegisterTrackFunc(const std::function<bool()>& predicate) { track_func_ = predicate; }
  void RegisterPatternFunc(const std::function<bool()>& predicate) { pattern_func_ = predicate; }
  // Chooses the record track; false when none can be chosen (an unregistered predicate
  // declines).
  bool CanStartMidiRecord();
  void set_midi_record_track(const std::shared_ptr<const Track>& track) {
    midi_record_track_ = track;
  }
  const std::shared_ptr<const Track>& midi_record_track() const { return midi_record_track_; }
  // Starts recording (with a count-in while stopped), or stops it when it runs.
  void StartMidiInput();
  void StopMidiInput();
  bool IsMidiInput() const { return prepare_midi_input_ || start_midi_input_; }
  bool prepare_midi_input() const { return prepare_midi_input_; }
  void set_prepare_midi_input(bool prepared) { prepare_midi_input_ = prepared; }
  bool start_midi_input() const { return start_midi_input_; }
  void set_start_midi_input(bool started) { start_midi_input_ = started; }
  // Ends the count-in once the engine position reaches the recording start.
  void CheckCanStart(double position);
  void ResetMidi();
  void NoteOn(int track_id, int key);
  void NoteOff(int track_id, int key);
  void set_key_board_show(bool shown);
  bool key_board_is_show() const { return key_board_show_; }
  bool CanEnableShortCut() const;

 signals:
  void PosChanged();
  void StateChanged();
  void PlayStateChanged(bool playing);
  void RmsChanged(int track_id, float left, float right);
  void ForcePause();
  void ForcePlay();
  void VSTStatusChanged(bool play_state_changed);
  void ImportAudio();
  void ImportMidi();
  void ExportAudio();
  void ExportMidi();
  void ExportAudioProgress(double fraction);
  void ExportAudioEnd();
  void MidiInput(int key, bool on);
  void MidiControl(int code);
  void AudioDeviceChanged();
  void SetRenderStatus(bool waiting);
  void MidiRecordStatus(AudioControl::MidiRecordType type);

 private:
  void InstallEngineCallbacks();
  void EmptyEngineCallbacks(bool with_plugin_link);
  // Runs on this thread with the newest position the engine reported.
  void HandlePlayProgress(double position);
  void OpenDeviceDialog();
  void SendRenderingRequest(const WorkRenderingRequestEvent& event);
  void InsertAutoBreathsWhenEnabled();
  // Raises the play flag (metering on, idle timer stopped) and announces it.
  void RaisePlayFlag();
  // Lowers the play flag, starts the idle timer and announces it.
  void LowerPlayFlag();
  void StopCountInMetronome();

  bool can_operate_ = true;
  bool playing_ = false;
  double last_play_time_ = 0;
  double cur_play_time_ = 0;
  std::atomic<bool> rms_{false};
  UiTimer* idle_timer_;
  bool need_loop_ = false;
  bool need_finish_ = false;
  double max_play_time_ = 0;
  bool metronome_on_ = false;
  std::atomic<bool> vst_connected_{false};
  std::atomic<bool> vst_playing_{false};
  bool device_dialog_open_ = false;
  DeviceDialogOpener device_dialog_opener_;

  EngineReportPump* reports_;

  bool prepare_midi_input_ = false;
  bool start_midi_input_ = false;
  UiTimer* record_timer_;
  std::function<bool()> track_func_;
  std::function<bool()> pattern_func_;
  std::shared_ptr<const Track> midi_record_track_;
  bool key_board_show_ = false;
  bool count_in_metronome_ = false;
};

}  // namespace cantiva
