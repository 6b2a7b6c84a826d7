#pragma once

#include <juce_audio_devices/juce_audio_devices.h>
#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_audio_utils/juce_audio_utils.h>

#include <atomic>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "audio/audio_properties.h"
#include "audio/clocked_sources.h"
#include "audio/engine_device_manager.h"
#include "audio/engine_events.h"
#include "audio/export_files.h"
#include "audio/message_thread.h"
#include "audio/midi_inputs.h"
#include "audio/mixer_slots.h"
#include "audio/node_type.h"
#include "audio/processing_graph.h"
#include "audio/track_registry.h"

namespace audio {

class FileWriterNode;
class Fragment;
class HostLink;
class HostLinkHook;
class GainNode;
class MetronomeNode;
class PeakLimiterNode;
class PianoNode;
class RealtimeLogDrainer;

// The audio engine: one object per process that owns the output device, the processing graph
// and every node in it, and plays what the nodes produce.
//
// Graph: track chains (singing: source, reverb, pan and volume; audio: source, pan and
// volume) feed pairs of inputs of the track mixers (20 inputs each), which feed the master
// mixer; the metronome and the piano feed its inputs 16 to 19; then the master gain, the
// master limiter (the master clock) and the device output. Track ids are the graph's node ids
// of the source nodes: a counter that never repeats while the engine lives.
//
// Threads. JUCE's message loop runs on a thread of the engine's own (see MessageThread); the
// device manager and the graph are changed only there, so every change rebuilds the render
// order at once and the graph swaps it in while the audio thread keeps playing the old one.
// Callers on the user-interface thread wait for those changes. Other threads (rendering,
// workers, MIDI input, the audio thread when playback wraps a loop) reach track nodes through
// the track registry, which keeps a found node alive while it is used. The audio thread never
// locks, allocates or logs through the stream logger; its log lines go through the real-time
// log. Within its block it hands the singing chains' sources and reverbs to a few helper threads
// and renders them side by side (see AheadRenderer); the helpers keep the same rules. Shutting
// down: `destroy()` raises the facade's exit flag, unpublishes the object, waits for the facade
// calls still inside it, tears the devices and the graph down on the message thread, then ends
// that thread.
class AudioContext : public juce::ChangeListener,
                     public juce::MidiInputCallback,
                     public juce::MidiKeyboardState::Listener,
                     public EngineEvents {
 public:
  // The engine, made on first use.
  static AudioContext* getInstance();
  static bool hasInstance();
  // Deletes the engine without tearing it down first; nothing calls it.
  static void releaseInstance();

  // A facade call's hold on the engine: while one lives, `destroy()` does not delete the
  // engine. Empty when there is none or it is shutting down.
  class Access {
   public:
    Access();
    ~Access();
    Access(const Access&) = delete;
    Access& operator=(const Access&) = delete;
    AudioContext* operator->() const { return context_; }
    explicit operator bool() const { return context_ != nullptr; }

   private:
    AudioContext* context_;
  };

  ~AudioContext() override;

  // Lifecycle.
  bool create();
  void destroy();
  void Clear();

  // Tracks.
  int addTrack(NodeType type);
  bool removeTrack(int trackId);
  bool clearTrack(int trackId);
  int getMasterTrackID() const;

  // Transport.
  bool start();
  bool stop();
  void startBeat();
  void stopBeat();
  void seek(double seconds);
  bool IsBeat() const { return beat.load(); }
  void SetMode(int mode);
  double getCurrentTime() const;
  void setProjectDuration(double seconds);
  bool HostIsPlaying() const { return true; }
  double HostCurrentTime() const { return 0.0; }

  // Devices and MIDI.
  std::vector<std::string> getOutputAudioDeviceTypes();
  std::vector<std::string> getOutputAudioDeviceNames();
  std::string getDefaultOutputAudioDeviceName();
  void setOutputAudioType(const std::string& typeName);
  void setOutputAudioDevice(const std::string& name);
  void RestartLastAudioDevice();
  int GetSampleRate() const { return sampleRate.load(); }
  std::vector<std::string> MIDIInputDevices();
  void SetMIDIInput(int index);
  bool HasDeviceListChanged();
  void NoteOn(int trackId, int key);
  void NoteOff(int trackId, int key);
  void ResetMIDIState();
  static std::string getListOfActiveBits(const juce::BigInteger& bits);

  // Sung patterns and fragments.
  long addAISingerPattern(int t, double realStart, double realEnd, double playStart,
                          double playEnd);
  bool removeAISingerPattern(int t, long p);
  void MuteAISingerPattern(int t, long p, bool mute);
  bool moveAISingerPattern(int t, long p, double playStart);
  bool setAISingerPatternRange(int t, long p, double realStart, double realEnd, double playStart,
                               double playEnd);
  bool setAISingerPatternRealRange(int t, long p, double start, double end);
  bool setAISingerPatternPlayRange(int t, long p, double start, double end);
  bool getAISingerPatternRealRange(int t, long p, double& start, double& end);
  bool getAISingerPatternPlayRange(int t, long p, double& start, double& end);
  double getAISingerPatternRealDuration(int t, long p);
  double getAISingerPatternPlayDuration(int t, long p);
  long AddAISingerFragment(int t, long p, const std::shared_ptr<Fragment>& fragment);
  bool RemoveAISingerFragment(int t, long p, long f);
  void RemoveAllFragments(int t, long p);
  void SetVolumeCurve(int t, long p, int index, std::vector<float>&& gains);
  void ClearVolumeCurve(int t, long p);

  // Audio patterns.
  long addRawAudioPattern(int t, double realStart, double realEnd, double playStart, double playEnd,
                          const std::string& path);
  void MuteRawAudioPattern(int t, long p, bool mute);
  void SetRawAudioPatternPitch(int t, long p, float semitones);
  float GetBPM(int t, long p);
  bool removeRawAudioPattern(int t, long p);
  bool moveRawAudioPattern(int t, long p, double playStart);
  bool setRawAudioPatternSource(int t, long p, const std::string& path);
  bool setRawAudioPatternRealRange(int t, long p, double start, double end);
  bool setRawAudioPatternPlayRange(int t, long p, double start, double end);
  bool setRawAudioPatternRange(int t, long p, double realStart, double realEnd, double playStart,
                               double playEnd, bool apply);
  bool getRawAudioPatternRealRange(int t, long p, double& start, double& end);
  bool getRawAudioPatternPlayRange(int t, long p, double& start, double& end);
  double getRawAudioPatternRealDuration(int t, long p);
  double getRawAudioPatternPlayDuration(int t, long p);
  std::list<std::vector<float>> getRawAudioPatternWaveform(int t, long p, double start,
                                                           double duration, int pointsPerSecond);
  std::list<std::vector<float>> GetAudioInformation(int t, long p, double& duration,
                                                    int& sampleRate);

  // Mix and preview.
  void setAISingerSourceVolume(int id, float gain);
  void setAISingerUserVolume(int id, float gain);
  void setRawAudioUserVolume(int id, float gain);
  void setMasterVolume(float gain);
  void setTrackMute(int id, bool mute);
  void setAISingerPanorama(int id, float pan);
  void setRawAudioPanorama(int id, float pan);
  void SetPresetReverbSwitch(int id, bool on);
  void InitPresetReverbParams(int id, int type, float db);
  void SetPresetReverbRatio(int id, float db);
  void PeakLimiterSwitch(bool on);
  void SetSongTempos(std::vector<std::pair<double, double>>&& tempos);
  void SetSongBeats(std::vector<std::tuple<double, int, int>>&& signatures);
  void startMetronome();
  void stopMetronome();
  bool LoadPitch(std::vector<unsigned char>&& encoded, int key);
  void PlayPitch(int key);
  void Tap(int key, bool on);

  // Export.
  bool ExportAudio(const std::vector<int>& trackIds, const std::vector<std::string>& paths,
                   int channels, int sampleRate, int bits, double start, double duration);
  bool exportAudio(const std::string& path, int channels, int sampleRate, int bits, double start,
                   double duration, bool exportMaster);
  void cancelExport();
  // Finishes an export and restores live playback: at the end of the render (on the render
  // thread), on a cancel, and when the master file cannot be opened. Runs once per export.
  void exportEnd();
  // Planar stereo samples of the range, allocated with the C allocator.
  float* ExportAudio(int& frames, double start, double duration);
  bool IsExporting() const { return exporting.load(); }
  // Whether the last file export ended with every file complete and moved over its target; a
  // cancelled export or one whose writes failed leaves the targets as they were and gives false.
  bool LastExportWritten() const { return lastExportWritten.load(); }

  // The port the plug-in link listens on, -1 when it is off.
  int hostLinkPort() const;

  // The graph, for rendering it without the device.
  juce::AudioProcessorGraph& processingGraph() { return *graph; }

 private:
  AudioContext();

  bool initAudioDeviceManager(int inputs, int outputs);
  void initializeGraph();
  void connectAudioNodes();
  std::pair<int, int> getConnectingChannels();
  bool ensureTrackMixer(int mixer);
  void connect(juce::AudioProcessorGraph::NodeID source, int sourceChannel,
               juce::AudioProcessorGraph::NodeID destination, int destinationChannel,
               std::vector<juce::AudioProcessorGraph::Connection>* record = nullptr);
  void buildMidiInputList();
  void selectFirstMidiInput();
  void dumpDeviceInfo();
  std::string defaultDeviceName(bool input) const;
  std::vector<std::string> outputDeviceNamesNow();
  void followSampleRate(int rate);
  void tearDown();
  bool openTrackFiles(int channels, int sampleRate, int bits);
  // Closes every stem file; false when one of them could not be written.
  bool endTrackExports();
  void beginExport();
  void resumeAfterExport();
  HostLinkHook* hostLinkHook() const;
  void startHostLink();
  void endHostLink();
  // Runs `change` on the message thread and returns once the graph plays the result.
  void changeGraph(const std::function<void()>& change);

  void changeListenerCallback(juce::ChangeBroadcaster* source) override;
  void handleIncomingMidiMessage(juce::MidiInput* source,
                                 const juce::MidiMessage& message) override;
  void handleNoteOn(juce::MidiKeyboardState* state, int channel, int key, float velocity) override;
  void handleNoteOff(juce::MidiKeyboardState* state, int channel, int key, float velocity) override;

  // Declared first so it outlives everything that posts to it.
  std::unique_ptr<MessageThread> messageThread;
  std::unique_ptr<RealtimeLogDrainer> logDrainer;

  std::unique_ptr<ProcessingGraph> graph;
  std::unique_ptr<juce::AudioProcessorPlayer> player;
  std::unique_ptr<EngineDeviceManager> deviceManager;

  juce::AudioProcessorGraph::Node::Ptr metronomeNode, pianoNode, masterMixer, masterGain,
      limiterNode, outputNode;
  MetronomeNode* metronome = nullptr;
  PianoNode* piano = nullptr;
  GainNode* masterVolume = nullptr;
  PeakLimiterNode* limiter = nullptr;

  std::vector<juce::AudioProcessorGraph::Node::Ptr> trackMixers;
  MixerSlots connectingSlots;
  TrackRegistry tracks;
  ClockedSources sources;

  std::unique_ptr<FileWriterNode> writer;
  std::unique_ptr<HostLink> hostLink;
  ExportFiles exportFiles;
  // (track id, path) of the track files the next render writes.
  std::vector<std::pair<int, std::string>> trackFiles;
  std::mutex exportEndMutex;
  std::atomic<bool> lastExportWritten{false};
  bool wasPlaying = false;
  bool wasRunning = false;
  double resumeTime = 0.0;
  bool metronomeWasOn = false;

  std::atomic<bool> exporting{false};
  std::atomic<bool> running{false};
  std::atomic<bool> beat{false};
  std::atomic<bool> built{false};
  bool deviceReady = false;
  AudioProperties audioProperties{2, kDefaultSampleRate, sample_format::kFloat};
  std::atomic<int> sampleRate{kDefaultSampleRate};
  std::string deviceName;
  std::vector<std::string> outputDeviceNames;

  juce::MidiKeyboardState keyboardState;
  std::unique_ptr<MidiInputs> midiSystem;
  int midiInputCount = 0;
  juce::ReferenceCountedArray<MidiDeviceListEntry> midiInputs;
};

}  // namespace audio
