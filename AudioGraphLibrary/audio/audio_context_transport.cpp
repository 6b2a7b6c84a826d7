/*
 * Carries transport commands to the nodes that must move together: the track sources, the
 * metronome, and the limiter or export writer that keeps the time. start() and stop() attach and
 * detach the audio device, while startBeat() and stopBeat() run the nodes themselves. seek() reads
 * `exporting` to pick which clock to move.
 */
#include <glog/logging.h>

#include "audio/AISingerNode.h"
#include "audio/FileWriterNode.h"
#include "audio/MetronomeNode.h"
#include "audio/audio_context.h"
#include "audio/context_bridge.h"
#include "audio/peak_limiter_node.h"
#include "audio/realtime_log.h"

namespace audio {

bool AudioContext::start() {
  LOG(INFO) << "start";
  // Cleared before the callback is attached, so the bridge calls that test it already answer when
  // the device begins to pull audio.
  ContextBridge::audio_exit.exchange(false);
  messageThread->call([this] {
    deviceManager->addAudioCallback(player.get());
    player->setProcessor(graph.get());
  });
  running.store(true);
  return true;
}

bool AudioContext::stop() {
  LOG(INFO) << "stop";
  const bool wasRunning = running.load();
  // A second stop finds `running` false, touches nothing and returns false.
  if (wasRunning) {
    messageThread->call([this] {
      deviceManager->removeAudioCallback(player.get());
      player->setProcessor(nullptr);
    });
    running.store(false);
    beat.store(false);
  }
  return wasRunning;
}

void AudioContext::startBeat() {
  LOG(INFO) << "startBeat";
  sources.forEach([](ProcessorBase* source) { source->start(); });
  // During an export the export writer keeps the time.
  if (!exporting.load()) limiter->start();
  metronome->start();
  beat.store(true);
}

void AudioContext::stopBeat() {
  LOG(INFO) << "stopBeat";
  sources.forEach([](ProcessorBase* source) { source->stop(); });
  limiter->stop();
  metronome->stop();
  beat.store(false);
}

void AudioContext::seek(double seconds) {
  // Also called on the audio thread when playback wraps a loop.
  AUDIO_RT_LOG(INFO) << "seek"
                     << " " << seconds;
  sources.forEach([seconds](ProcessorBase* source) { source->seek(seconds); });
  // While exporting, the export writer keeps the time.
  if (exporting.load()) {
    writer->seek(seconds);
  } else {
    limiter->seek(seconds);
  }
  metronome->seek(seconds);
}

void AudioContext::SetMode(int mode) {
  for (auto& source : tracks.all<AISingerNode>(kAISingerNodeType)) source->setMode(mode);
}

// Reads the limiter's clock, so seeks made during an export, which go to the writer, do not move
// it.
double AudioContext::getCurrentTime() const { return limiter->getCurrentTime(); }

void AudioContext::setProjectDuration(double seconds) { limiter->setDuration(seconds); }

}  // namespace audio
