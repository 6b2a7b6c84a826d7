/*
 * Drives an audio processor without an audio device, either on a render thread that feeds the
 * master encoder or, in ExportAudio, on the caller's thread into memory. The input properties must
 * be set before seek and setDuration, which turn seconds into frames at that rate. start prepares
 * the graph and launches renderLoop, which runs until the end frame, a failed write or a stop
 * request. stop then joins the thread, releases the graph, closes the encoder and clears the
 * range, so a further export has to set its range again.
 */
#include "audio/FileWriterNode.h"

#include <glog/logging.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "audio/engine_events.h"
#include "media/codec/ffmpeg_audio_encoder.h"

namespace audio {

FileWriterNode::FileWriterNode(GraphThread graphThread)
    : masterEncoder_(std::make_shared<media::FFmpegAudioEncoder>()),
      graphThread_(std::move(graphThread)) {}

// A std::thread destroyed while joinable terminates the program. This only waits, so a render that
// nobody stopped first runs to its end.
FileWriterNode::~FileWriterNode() { waitForRenderThread(); }

void FileWriterNode::SetBitRate(int bitsPerSecond) { masterEncoder_->setBitRate(bitsPerSecond); }

void FileWriterNode::setInputAudioProperties(const AudioProperties& properties) {
  input_ = properties;
}

void FileWriterNode::setOutputAudioProperties(const AudioProperties& properties) {
  output_ = properties;
}

void FileWriterNode::setProcessor(juce::AudioProcessor* processor) {
  processor_ = processor;
  completed_.store(false);
}

bool FileWriterNode::setAudioFilePath(const std::string& path) {
  if (!exportMaster_) return false;
  // The encoder is opened with the properties held now, so both sets and the master flag must be
  // in place before this call.
  if (!masterEncoder_->open(path, input_, output_)) {
    LOG(ERROR) << "FFmpeg open audio file " << path << " failed";
    return false;
  }
  LOG(INFO) << "Burst frames length " << masterEncoder_->getFrameSamples();
  return true;
}

bool FileWriterNode::setUserBreak(bool value) {
  // The same lock guards the end of renderLoop, so exactly one side wins: either the cancel is
  // recorded first or the render is already finishing and the cancel is refused.
  std::lock_guard lock(finishMutex_);
  if (value && finishing_) return false;
  stopRequested_.store(value);
  if (exportMaster_) masterEncoder_->setUserBreak(value);
  return true;
}

// Fractions of a frame are cut off; at 44100 Hz, 1.5 seconds become frame 66150.
std::int64_t FileWriterNode::frameAt(double seconds) const {
  return static_cast<std::int64_t>(input_.sampleRate * seconds);
}

void FileWriterNode::setDuration(double seconds) { end_ = frameAt(seconds); }

void FileWriterNode::seek(double seconds) {
  mFrameIndex.store(static_cast<double>(frameAt(seconds)));
}

void FileWriterNode::prepareGraph() {
  // start launches the render thread right after this, so graphThread_ must have run the work by
  // the time it returns.
  graphThread_([this] {
    processor_->setPlayConfigDetails(0, kBlockChannels, input_.sampleRate, kBlockFrames);
    processor_->prepareToPlay(input_.sampleRate, kBlockFrames);
  });
}

void FileWriterNode::releaseGraph() {
  if (processor_ != nullptr) graphThread_([this] { processor_->releaseResources(); });
}

void FileWriterNode::start() {
  LOG(INFO) << "start";
  const State now = state_.load();
  // The state stays kRunning after a render ends by itself, so stop has to be called before
  // another start takes effect.
  if (now == State::kStarting || now == State::kRunning) return;
  state_.store(State::kStarting);
  stopRequested_.store(false);
  completed_.store(false);
  {
    std::lock_guard lock(finishMutex_);
    finishing_ = false;
  }
  prepareGraph();
  // The previous thread must be joined before renderThread_ is assigned, as assigning over a
  // joinable thread terminates the program. It also makes the plain write to startFrame_ below
  // free of races.
  waitForRenderThread();
  startFrame_ = static_cast<std::int64_t>(mFrameIndex.load());
  renderThread_ = std::thread([this] { renderLoop(); });
  state_.store(State::kRunning);
}

void FileWriterNode::renderLoop() {
  // Counted from the range's start; a range that renders nothing reports no progress.
  const double span = static_cast<double>(std::max<std::int64_t>(end_ - startFrame_, 1));
  while (!stopRequested_.load()) {
    const State now = state_.load();
    // kStarting is accepted too, because start sets kRunning only after this thread has been
    // launched.
    if (now != State::kStarting && now != State::kRunning) {
      LOG(INFO) << "Exit";
      return;
    }
    const double index = mFrameIndex.load();
    // The block that reaches the end is cut to it, so the files hold the asked range exactly.
    const auto remaining = std::max<std::int64_t>(end_ - static_cast<std::int64_t>(index), 0);
    // A range of 600 frames renders as 256, 256 and 88. An empty range gives 0 frames and is final
    // on its first pass.
    const int frames = static_cast<int>(std::min<std::int64_t>(remaining, kBlockFrames));
    block_.setSize(kBlockChannels, frames, false, false, true);
    processor_->processBlock(block_, midi_);
    bool final = index + frames >= static_cast<double>(end_);
    // A master file that cannot be written ends the render at once: the export has failed and
    // its end is reported now rather than after the rest of the range.
    if (exportMaster_ && !masterEncoder_->WriteAudioSampleBuffer(block_, final)) {
      LOG(ERROR) << "Export audio failed: the master file cannot be written";
      final = true;
    }
    if (final) {
      {
        std::lock_guard lock(finishMutex_);
        // A cancel that got the lock first ends the render here without an end event or the
        // completed flag.
        if (stopRequested_.load()) return;
        finishing_ = true;
      }
      // Set before the event, so a handler that asks completed() already sees true. The lock has
      // been released by then, so the handler may call setUserBreak.
      completed_.store(true);
      EngineEvents::onExportEndCallback();
      return;
    }
    mFrameIndex.store(index + frames);
    EngineEvents::onExportProgressCallback((index + frames - startFrame_) / span);
  }
}

void FileWriterNode::stop() {
  LOG(INFO) << "stop";
  const State now = state_.load();
  if (now == State::kStopping || now == State::kStopped) return;
  stopRequested_.store(true);
  state_.store(State::kStopping);
  // A call from the render thread itself, for instance out of an event handler, must not join,
  // since a thread cannot wait for its own end.
  if (renderThread_.joinable() && renderThread_.get_id() != std::this_thread::get_id()) {
    renderThread_.join();
  }
  releaseGraph();
  // Closing comes after the join so that the loop is no longer writing blocks. Without a master
  // file, nothing is closed and the result counts as written.
  masterWritten_ = !exportMaster_ || masterEncoder_->close();
  mFrameIndex.store(0.0);
  end_ = 0;
  state_.store(State::kStopped);
}

void FileWriterNode::waitForRenderThread() {
  if (renderThread_.joinable() && renderThread_.get_id() != std::this_thread::get_id()) {
    renderThread_.join();
  }
}

float* FileWriterNode::ExportAudio(int& frames) {
  LOG(INFO) << "ExportAudio";
  prepareGraph();
  const std::int64_t first = static_cast<std::int64_t>(mFrameIndex.load());
  frames = static_cast<int>(std::max<std::int64_t>(end_ - first, 0));
  const size_t total = static_cast<size_t>(input_.channels) * static_cast<size_t>(frames);
  // At least one element is requested, so an empty range does not ask for zero bytes. The zero
  // fill leaves channels beyond the block's two silent.
  auto* samples = static_cast<float*>(std::calloc(std::max<size_t>(total, 1), sizeof(float)));
  LOG(INFO) << "mFrameIndex " << first << ", " << end_;
  block_.setSize(kBlockChannels, kBlockFrames, false, false, true);
  const int channels = std::min(input_.channels, block_.getNumChannels());
  for (int offset = 0; offset < frames; offset += kBlockFrames) {
    processor_->processBlock(block_, midi_);
    const int count = std::min(kBlockFrames, frames - offset);
    for (int ch = 0; ch < channels; ++ch) {
      // Each channel occupies one run of frames samples. With 600 frames, the last 88 samples of
      // channel 1 go to index 600 + 512 = 1112.
      std::memcpy(samples + static_cast<size_t>(ch) * frames + offset, block_.getReadPointer(ch),
                  sizeof(float) * static_cast<size_t>(count));
    }
  }
  mFrameIndex.store(static_cast<double>(end_));
  releaseGraph();
  return samples;
}

}  // namespace audio
