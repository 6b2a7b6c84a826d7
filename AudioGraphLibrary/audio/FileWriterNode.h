#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "audio/audio_properties.h"

namespace media {
class FFmpegAudioEncoder;
}

namespace audio {

// Renders the processing graph offline for an export: block by block on a thread of its own,
// as fast as the graph allows, from the export's start frame to its end; the last block is cut
// to the end and carries the encoder's final flag. The master output goes
// to the master encoder when the export writes a master file; per-track files are written by
// the tracks' own nodes while the graph runs. Progress is reported after every block as the
// fraction of the range rendered (counted from the range's start, so it begins near 0 for a
// range that starts later in the song), except after the last block; the end of a completed
// render through the engine's export-end event, on the render thread. A master file whose write
// fails ends the render early with the same event; masterWritten() then tells the failure.
class FileWriterNode {
 public:
  enum class State { kIdle, kStarting, kRunning, kStopping, kStopped };
  static constexpr int kBlockFrames = 256;
  static constexpr int kBlockChannels = 2;

  // Runs work on the thread that owns the graph's render order (JUCE's message thread): the
  // graph is prepared there so that the first block already plays at the export's settings.
  using GraphThread = std::function<void(const std::function<void()>&)>;

  explicit FileWriterNode(GraphThread graphThread);
  ~FileWriterNode();
  FileWriterNode(const FileWriterNode&) = delete;
  FileWriterNode& operator=(const FileWriterNode&) = delete;

  void SetBitRate(int bitsPerSecond);
  void setInputAudioProperties(const AudioProperties& properties);
  void setOutputAudioProperties(const AudioProperties& properties);
  // Opens the master file; false when the export writes none or it cannot be opened.
  bool setAudioFilePath(const std::string& path);
  // Asks the render loop to end at its next block; with a master file, also marks its encoder
  // as broken off by the user (closed without its trailer). Returns false when the render has
  // already reached its end and is finishing normally: the cancel then comes too late.
  bool setUserBreak(bool value);
  // Giving the writer its graph begins a new export.
  void setProcessor(juce::AudioProcessor* processor);
  // The end of the export, in seconds from the song start.
  void setDuration(double seconds);
  void setSampleRate(int rate) { input_.sampleRate = rate; }
  void set_export_master(bool exportMaster) { exportMaster_ = exportMaster; }
  void start();
  void stop();
  // The frame the render starts at, and where the progress fraction counts from.
  void seek(double seconds);
  // Renders the range into memory: planar, `frames` samples per channel, allocated with the C
  // allocator (the caller frees them with free()).
  float* ExportAudio(int& frames);

  // Waits until the render thread has ended (a finishing render has reported its end).
  void waitForRenderThread();
  // Whether the last render reached its end rather than being stopped early.
  bool completed() const { return completed_.load(); }
  // After stop(): false when the master file was exported and one of its writes failed.
  bool masterWritten() const { return masterWritten_; }

 private:
  void renderLoop();
  void prepareGraph();
  void releaseGraph();
  std::int64_t frameAt(double seconds) const;

  std::shared_ptr<media::FFmpegAudioEncoder> masterEncoder_;
  juce::AudioProcessor* processor_ = nullptr;
  AudioProperties output_{2, kDefaultSampleRate, sample_format::kFloat};
  AudioProperties input_{2, kDefaultSampleRate, sample_format::kFloat};
  std::atomic<double> mFrameIndex{0.0};
  std::int64_t startFrame_ = 0;
  std::int64_t end_ = 0;
  juce::AudioBuffer<float> block_{kBlockChannels, kBlockFrames};
  juce::MidiBuffer midi_;
  std::atomic<State> state_{State::kIdle};
  std::thread renderThread_;
  bool exportMaster_ = false;
  std::atomic<bool> stopRequested_{false};
  std::atomic<bool> completed_{false};
  // Decides between a cancel and a render reaching its end at the same moment.
  std::mutex finishMutex_;
  bool finishing_ = false;
  bool masterWritten_ = true;
  GraphThread graphThread_;
};

}  // namespace audio
