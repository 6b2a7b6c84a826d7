#include <glog/logging.h>

#include <algorithm>

#include "audio/FileWriterNode.h"
#include "audio/MetronomeNode.h"
#include "audio/audio_context.h"
#include "audio/export_format.h"
#include "audio/panorama_node.h"
#include "audio/peak_limiter_node.h"
#include "audio/preset_reverb_node.h"

namespace audio {

namespace {

// The longest range an export takes, and the latest start, in seconds.
constexpr double kMaxExportSeconds = 3600.0;

// Position of the pan and volume node, the last of a track's chain.
size_t panoramaIndexOf(NodeType type) { return type == kAISingerNodeType ? 2 : 1; }

}  // namespace

bool AudioContext::ExportAudio(const std::vector<int>& trackIds,
                               const std::vector<std::string>& paths, int channels, int sampleRate,
                               int bits, double start, double duration) {
  LOG(INFO) << "Export audio "
            << "Channel count " << channels << ", sample rate " << sampleRate << ", bits " << bits
            << ", start " << start << ", duration " << duration;
  if (start < 0 || start > kMaxExportSeconds || duration < 0 || duration > kMaxExportSeconds) {
    return false;
  }
  if (paths.empty()) return false;
  // A running export keeps its files; nothing of a second request touches them.
  if (exporting.load()) {
    LOG(ERROR) << "Export audio failed";
    return false;
  }
  if (trackIds.size() == 1 && trackIds[0] == getMasterTrackID()) {
    return exportAudio(paths[0], channels, sampleRate, bits, start, duration, true);
  }
  if (paths.size() < trackIds.size()) {
    LOG(ERROR) << "Export audio failed";
    return false;
  }
  // The track files are opened by the render step once live output has stopped, so they hold
  // the export's blocks alone.
  for (size_t i = 0; i < trackIds.size(); ++i) trackFiles.emplace_back(trackIds[i], paths[i]);
  const bool started = exportAudio(paths[0], channels, sampleRate, bits, start, duration, false);
  trackFiles.clear();
  return started;
}

bool AudioContext::openTrackFiles(int channels, int sampleRate, int bits) {
  for (const auto& [trackId, path] : trackFiles) {
    const auto type = tracks.typeOf(trackId);
    if (!type) continue;
    auto panorama = tracks.find<PanoramaNode>(*type, trackId, panoramaIndexOf(*type));
    if (!panorama) continue;
    panorama->setSampleRate(this->sampleRate.load());
    // A track file that cannot be written fails the whole request.
    if (!panorama->ExportAudio(exportFiles.stage(path), channels, sampleRate, bits)) return false;
  }
  return true;
}

bool AudioContext::endTrackExports() {
  bool written = true;
  for (NodeType type : {kAISingerNodeType, kRawAudioNodeType}) {
    for (auto& panorama : tracks.all<PanoramaNode>(type, panoramaIndexOf(type))) {
      written = panorama->ExportEnd() && written;
    }
  }
  return written;
}

void AudioContext::beginExport() {
  exporting.store(true);
  wasPlaying = beat.load();
  resumeTime = limiter->getCurrentTime();
  metronomeWasOn = metronome->is_on();
  if (beat.load()) stopBeat();
  wasRunning = stop();
  limiter->resetPeakLimiter();
  // An export sounds the same whatever live output ran before it: no tail of it and no
  // modulation phase it left.
  for (auto& reverb :
       tracks.all<PresetReverbNode>(kAISingerNodeType, PresetReverbNode::kChainPosition)) {
    reverb->ClearState();
  }
  // The plug-in link belongs to live playback: while exporting it neither hears nor silences
  // the master.
  limiter->setHostLink(nullptr);
  writer->setProcessor(graph.get());
}

bool AudioContext::exportAudio(const std::string& path, int channels, int sampleRate, int bits,
                               double start, double duration, bool exportMaster) {
  if (duration <= 0) return false;
  start = std::max(start, 0.0);
  LOG(INFO) << "exportAudio"
            << ", path " << path << ", channel count " << channels << ", sample rate " << sampleRate
            << ", sample format " << bits << ", start " << start << ", duration " << duration;
  if (exporting.load()) {
    LOG(ERROR) << "Export audio failed";
    return false;
  }
  lastExportWritten.store(false);
  beginExport();
  writer->set_export_master(exportMaster);
  if (exportMaster) {
    writer->setOutputAudioProperties(
        {channels, sampleRate, exportSampleFormat(path, channels, bits)});
    if (exportTakesBitRate(path)) writer->SetBitRate(bits);
    if (!writer->setAudioFilePath(exportFiles.stage(path))) {
      LOG(ERROR) << "Export audio failed";
      exportEnd();
      return false;
    }
  }
  if (!openTrackFiles(channels, sampleRate, bits)) {
    LOG(ERROR) << "Export audio failed";
    exportEnd();
    return false;
  }
  seek(start);
  writer->setDuration(start + duration);
  startBeat();
  stopMetronome();
  writer->start();
  return true;
}

void AudioContext::cancelExport() {
  LOG(INFO) << "cancelExport";
  if (!exporting.load()) return;
  if (!writer->setUserBreak(true)) {
    // The render reached its end first: its files are complete and its end is being reported.
    writer->waitForRenderThread();
    exportEnd();
    return;
  }
  exportEnd();
}

void AudioContext::exportEnd() {
  std::lock_guard lock(exportEndMutex);
  LOG(INFO) << "exportEnd";
  if (!exporting.exchange(false)) return;
  stopBeat();
  writer->stop();
  const bool tracksWritten = endTrackExports();
  // A file whose writes failed is incomplete: nothing of the export replaces a target then.
  if (writer->completed() && writer->masterWritten() && tracksWritten) {
    lastExportWritten.store(exportFiles.commit());
  } else {
    if (writer->completed()) LOG(ERROR) << "Export audio failed: a file could not be written";
    exportFiles.discard();
    lastExportWritten.store(false);
  }
  resumeAfterExport();
}

void AudioContext::resumeAfterExport() {
  stopBeat();
  limiter->resetPeakLimiter();
  limiter->setHostLink(hostLinkHook());
  if (wasRunning) start();
  // The sources were moved by the render; they go back to where playback stood.
  seek(resumeTime);
  if (metronomeWasOn) startMetronome();
  if (wasPlaying) startBeat();
}

float* AudioContext::ExportAudio(int& frames, double start, double duration) {
  LOG(INFO) << "ExportAudio";
  frames = 0;
  if (duration <= 0) return nullptr;
  if (exporting.load()) {
    LOG(ERROR) << "Export audio failed";
    return nullptr;
  }
  start = std::max(start, 0.0);
  LOG(INFO) << "ExportAudio"
            << ", start " << start << ", duration " << duration;
  beginExport();
  writer->set_export_master(false);
  seek(start);
  writer->setDuration(start + duration);
  startBeat();
  stopMetronome();
  float* samples = writer->ExportAudio(frames);
  {
    std::lock_guard lock(exportEndMutex);
    exporting.store(false);
  }
  resumeAfterExport();
  return samples;
}

}  // namespace audio
