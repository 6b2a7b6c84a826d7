#pragma once

#include <atomic>
#include <list>
#include <memory>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/engine_callbacks.h"
#include "audio/node_type.h"

namespace audio {
class Fragment;
}

// The only door between the program and the audio engine: static forwarders to the one
// engine object and the callback slots through which the engine reports back. Engine
// track ids are graph node ids, pattern and fragment ids are opaque 64-bit values, times
// are seconds from the song start, volumes are linear gains and pan runs from -10 to 10.
// Every forwarder answers with its neutral result (false, 0, -1, empty) when no engine
// is built. The callback slots and their forwarders are inherited: `mPlayProgressHandler`,
// `mRMSHandler`, `mExportProgressHandler`, `mExportEndHandler`, `mAudioDeviceHandler`,
// `mSampleRateHandler`, `midi_message_handler_`, `midi_controller_message_handler_`,
// `connected_state_callback_handler_`, `play_callback_handler_`, `stop_callback_handler_`,
// `seek_callback_handler_`, `mPlayEndHandler`, `mResumeHandler` and `mMidiDeviceHandler`.
class ContextBridge : public audio::EngineCallbacks {
 public:
  ContextBridge() = delete;

  // True from program start until `start()`, and again from the moment `destroy()`
  // begins. The operations that rendering threads call read it first.
  static std::atomic<bool> audio_exit;

  // Lifecycle.
  static bool create();
  static bool exist();
  static bool start();
  static bool stop();
  static void destroy();
  static void Clear();

  // Transport.
  static void seek(double seconds);
  static void startBeat();
  static void stopBeat();
  static bool IsBeat();
  static void SetMode(int mode);
  static double getCurrentTime();
  static void setProjectDuration(double seconds);
  static bool HostIsPlaying();
  static double HostCurrentTime();
  static void HostPlay();
  static void HostStop();
  static void HostSeek(double seconds);

  // Devices and MIDI.
  static void NoteOn(int trackId, int key);
  static void NoteOff(int trackId, int key);
  static std::vector<std::string> getOutputAudioDeviceNames();
  static std::vector<std::string> getOutputAudioDeviceTypes();
  static std::string getDefaultOutputAudioDeviceName();
  static std::vector<std::string> MIDIInputDevices();
  static void SetMIDIInput(int index);
  static void ResetMIDIState();
  static void RestartLastAudioDevice();
  static int GetSampleRate();
  static void setOutputAudioDevice(std::string name);
  static void setOutputAudioType(std::string type);

  // Tracks.
  static int getMasterTrackID();
  static int addTrack(audio::NodeType type);
  static bool removeTrack(int trackId);
  static bool clearTrack(int trackId);

  // Sung patterns and fragments.
  static long addAISingerPattern(int trackId, double realStart, double realEnd, double playStart,
                                 double playEnd);
  static bool removeAISingerPattern(int trackId, long patternId);
  static void MuteAISingerPattern(int trackId, long patternId, bool mute);
  static bool moveAISingerPattern(int trackId, long patternId, double playStart);
  static bool setAISingerPatternRange(int trackId, long patternId, double realStart, double realEnd,
                                      double playStart, double playEnd);
  static bool setAISingerPatternRealRange(int trackId, long patternId, double start, double end);
  static bool setAISingerPatternPlayRange(int trackId, long patternId, double start, double end);
  static bool getAISingerPatternRealRange(int trackId, long patternId, double& start, double& end);
  static bool getAISingerPatternPlayRange(int trackId, long patternId, double& start, double& end);
  static double getAISingerPatternRealDuration(int trackId, long patternId);
  static double getAISingerPatternPlayDuration(int trackId, long patternId);
  static void SetVolumeCurve(int trackId, long patternId, int index, std::vector<float>&& gains);
  static void ClearVolumeCurve(int trackId, long patternId);
  static long AddAISingerFragment(int trackId, long patternId,
                                  std::shared_ptr<audio::Fragment> const& fragment);
  static bool RemoveAISingerFragment(int trackId, long patternId, long fragmentId);
  // A negative track id means every singing track, a negative pattern id every pattern.
  static void RemoveAllFragments(int trackId, long patternId);

  // Audio patterns.
  static long addRawAudioPattern(int trackId, double realStart, double realEnd, double playStart,
                                 double playEnd, std::string path);
  static void MuteRawAudioPattern(int trackId, long patternId, bool mute);
  // The shift is clamped to [-6, 6] semitones.
  static void SetRawAudioPatternPitch(int trackId, long patternId, float semitones);
  static float GetBPM(int trackId, long patternId);
  static bool removeRawAudioPattern(int trackId, long patternId);
  static bool moveRawAudioPattern(int trackId, long patternId, double playStart);
  static bool setRawAudioPatternSource(int trackId, long patternId, std::string path);
  static bool setRawAudioPatternRealRange(int trackId, long patternId, double start, double end);
  static bool setRawAudioPatternPlayRange(int trackId, long patternId, double start, double end);
  static bool setRawAudioPatternRange(int trackId, long patternId, double realStart, double realEnd,
                                      double playStart, double playEnd, bool apply);
  static bool getRawAudioPatternRealRange(int trackId, long patternId, double& start, double& end);
  static bool getRawAudioPatternPlayRange(int trackId, long patternId, double& start, double& end);
  static double getRawAudioPatternRealDuration(int trackId, long patternId);
  static double getRawAudioPatternPlayDuration(int trackId, long patternId);
  static std::list<std::vector<float>> GetRawAudioPatternWaveform(int trackId, long patternId,
                                                                  double start, double duration,
                                                                  int pointsPerSecond);
  static std::list<std::vector<float>> GetAudioInformation(int trackId, long patternId,
                                                           double& duration, int& sampleRate);

  // Mix.
  static void SetAISingerSourceVolume(int trackId, float gain);
  static void SetAISingerUserVolume(int trackId, float gain);
  static void setRawAudioUserVolume(int trackId, float gain);
  static void setMasterVolume(float gain);
  static void setTrackMute(int trackId, bool mute);
  static void setAISingerPanorama(int trackId, float pan);
  static void setRawAudioPanorama(int trackId, float pan);
  static void InitPresetReverbParams(int trackId, int type, float db);
  static void SetPresetReverbSwitch(int trackId, bool on);
  static void SetPresetReverbRatio(int trackId, float db);

  // Metronome, piano and limiter.
  static void SetSongTempos(std::vector<std::pair<double, double>>&& tempos);
  static void SetSongBeats(std::vector<std::tuple<double, int, int>>&& signatures);
  static void startMetronome();
  static void stopMetronome();
  static bool LoadPitch(std::vector<unsigned char>&& encoded, int key);
  static void PlayPitch(int key);
  static void Tap(int key, bool on);
  static void PeakLimiterSwitch(bool on);

  // Export.
  static bool ExportAudio(std::vector<int> trackIds, std::vector<std::string> paths, int channels,
                          int sampleRate, int bits, double start, double duration);
  // Planar stereo samples of the range; the caller frees them with free().
  static float* ExportAudio(int& frames, double start, double duration);
  static void cancelExport();
  // After the export-end event: whether every file of the last export was written whole and
  // moved over its target (false: the targets were left as they were).
  static bool ExportWritten();

  // Media player (kept for callers; does nothing).
  static bool StartMediaPlayer(std::string path);
  static void StopMediaPlayer(std::string path);

  // Duration in seconds of an audio file, 0 when it cannot be opened; stores the channel
  // count when `channels` is given and the file opens. Does not touch the engine.
  static double GetAudioFileDuration(std::string path, int* channels);
};
