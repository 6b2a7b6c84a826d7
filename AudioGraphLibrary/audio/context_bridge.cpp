/*
 * Passes the program's static calls on to the single engine object. A forwarder opens an Access
 * for the length of the call, tests it, and either hands its arguments to the engine method or
 * returns a neutral value. Calls that also test `audio_exit` stay neutral until start() has run,
 * even though the engine is already built. create() and destroy() work on the instance directly
 * and also install and empty the two internal steps that react to engine reports. Reading a file's
 * duration uses a decoder of its own and needs no engine.
 */
#include "audio/context_bridge.h"

#include <glog/logging.h>

#include <algorithm>

#include "audio/audio_context.h"
#include "media/codec/ffmpeg_audio_decoder.h"

namespace {

using Access = audio::AudioContext::Access;

// Audio patterns are shifted by at most this many semitones either way.
constexpr float kMaxPitchShift = 6.0f;

}  // namespace

// Starts out true, so between create() and start() the calls that test it, such as
// getMasterTrackID(), still give their neutral result. The engine's start() clears it; its stop()
// leaves it alone, so those calls keep answering while the device is detached.
std::atomic<bool> ContextBridge::audio_exit{true};

bool ContextBridge::create() {
  // The result is only kept for the caller: the steps below are installed even when creation
  // fails. That does no harm, because each of them looks for an engine again at the moment it
  // runs.
  const bool created = audio::AudioContext::getInstance()->create();
  // A resume report restarts the transport through the facade; the end of a render finishes
  // the engine's export before the export-end slot runs.
  engine_start_beat_step_ = [] { startBeat(); };
  engine_export_end_step_ = [] {
    // Tested when the step runs, not when it is installed, so an export end that arrives with no
    // engine present does not go through getInstance().
    if (audio::AudioContext::hasInstance()) audio::AudioContext::getInstance()->exportEnd();
  };
  return created;
}

bool ContextBridge::exist() { return audio::AudioContext::hasInstance(); }

bool ContextBridge::start() {
  Access engine;
  // Does not test `audio_exit`, since this call is what clears it. The engine's own start()
  // returns true on its one path, so false here means there was no engine.
  return engine ? engine->start() : false;
}

bool ContextBridge::stop() {
  Access engine;
  // False has two meanings here: no engine, or an engine that was not running.
  return engine ? engine->stop() : false;
}

void ContextBridge::destroy() {
  // Without this test a destroy() with nothing built would go on to call getInstance() and tear
  // down what it returns.
  if (!audio::AudioContext::hasInstance()) return;
  // Both steps are emptied before the teardown, so a resume or export-end report that arrives
  // during it finds no step that would restart the transport or touch the engine.
  engine_start_beat_step_ = nullptr;
  engine_export_end_step_ = nullptr;
  audio::AudioContext::getInstance()->destroy();
}

void ContextBridge::Clear() {
  Access engine;
  if (engine) engine->Clear();
}

void ContextBridge::seek(double seconds) {
  Access engine;
  if (engine) engine->seek(seconds);
}

void ContextBridge::startBeat() {
  Access engine;
  // Reached both from the program and from the resume step set in create(), so the engine test has
  // to be here and not in the callers.
  if (engine) engine->startBeat();
}

void ContextBridge::stopBeat() {
  Access engine;
  if (engine) engine->stopBeat();
}

bool ContextBridge::IsBeat() {
  Access engine;
  return engine ? engine->IsBeat() : false;
}

void ContextBridge::SetMode(int mode) {
  Access engine;
  if (engine) engine->SetMode(mode);
}

double ContextBridge::getCurrentTime() {
  Access engine;
  // `&&` binds tighter than `?:`, so the engine is asked only when both tests pass. A result of
  // 0.0 can therefore mean the song start, no engine, or an engine not yet started.
  return engine && !audio_exit.load() ? engine->getCurrentTime() : 0.0;
}

void ContextBridge::setProjectDuration(double seconds) {
  Access engine;
  // Not held back by `audio_exit`, so the length can be set between create() and start(). The
  // engine passes it on to its limiter, which getCurrentTime() reads as well.
  if (engine) engine->setProjectDuration(seconds);
}

bool ContextBridge::HostIsPlaying() {
  Access engine;
  return engine ? engine->HostIsPlaying() : false;
}

double ContextBridge::HostCurrentTime() {
  Access engine;
  // 0.0 is also a valid position, so a caller cannot tell from it that the engine is absent.
  return engine ? engine->HostCurrentTime() : 0.0;
}

// The plug-in link's own transport operations do nothing, so neither do these.
void ContextBridge::HostPlay() {}

void ContextBridge::HostStop() {}

void ContextBridge::HostSeek(double /*seconds*/) {}

void ContextBridge::NoteOn(int trackId, int key) {
  Access engine;
  if (engine) engine->NoteOn(trackId, key);
}

void ContextBridge::NoteOff(int trackId, int key) {
  Access engine;
  if (engine) engine->NoteOff(trackId, key);
}

std::vector<std::string> ContextBridge::getOutputAudioDeviceNames() {
  Access engine;
  // An early return is used because a braced `{}` cannot be an operand of `?:`. The other getters
  // that return lists or strings are written this way for the same reason.
  if (!engine) return {};
  return engine->getOutputAudioDeviceNames();
}

std::vector<std::string> ContextBridge::getOutputAudioDeviceTypes() {
  Access engine;
  if (!engine) return {};
  return engine->getOutputAudioDeviceTypes();
}

std::string ContextBridge::getDefaultOutputAudioDeviceName() {
  Access engine;
  if (!engine) return {};
  return engine->getDefaultOutputAudioDeviceName();
}

std::vector<std::string> ContextBridge::MIDIInputDevices() {
  Access engine;
  if (!engine) return {};
  return engine->MIDIInputDevices();
}

void ContextBridge::SetMIDIInput(int index) {
  Access engine;
  if (engine) engine->SetMIDIInput(index);
}

void ContextBridge::ResetMIDIState() {
  Access engine;
  if (engine) engine->ResetMIDIState();
}

void ContextBridge::RestartLastAudioDevice() {
  Access engine;
  if (engine) engine->RestartLastAudioDevice();
}

int ContextBridge::GetSampleRate() {
  Access engine;
  // 0 is returned until the engine has started, so test the rate before dividing by it.
  return engine && !audio_exit.load() ? engine->GetSampleRate() : 0;
}

void ContextBridge::setOutputAudioDevice(std::string name) {
  Access engine;
  // The parameter is this function's own copy, so moving it on saves a second copy and leaves the
  // caller's string alone.
  if (engine) engine->setOutputAudioDevice(std::move(name));
}

void ContextBridge::setOutputAudioType(std::string type) {
  Access engine;
  if (engine) engine->setOutputAudioType(std::move(type));
}

int ContextBridge::getMasterTrackID() {
  Access engine;
  // The neutral answer here is 0, while addTrack() uses -1. A test for a negative id does not
  // catch a call made before start().
  return engine && !audio_exit.load() ? engine->getMasterTrackID() : 0;
}

int ContextBridge::addTrack(audio::NodeType type) {
  Access engine;
  // -1 marks failure, so check the id before passing it on: RemoveAllFragments() takes a negative
  // track id to mean every singing track.
  return engine ? engine->addTrack(type) : -1;
}

bool ContextBridge::removeTrack(int trackId) {
  Access engine;
  return engine ? engine->removeTrack(trackId) : false;
}

bool ContextBridge::clearTrack(int trackId) {
  Access engine;
  return engine ? engine->clearTrack(trackId) : false;
}

long ContextBridge::addAISingerPattern(int trackId, double realStart, double realEnd,
                                       double playStart, double playEnd) {
  Access engine;
  // Argument order matters, as all four times are doubles and the compiler cannot catch a swap:
  // the real range comes first, then the play range, each as start and end.
  return engine ? engine->addAISingerPattern(trackId, realStart, realEnd, playStart, playEnd) : -1;
}

bool ContextBridge::removeAISingerPattern(int trackId, long patternId) {
  Access engine;
  return engine ? engine->removeAISingerPattern(trackId, patternId) : false;
}

void ContextBridge::MuteAISingerPattern(int trackId, long patternId, bool mute) {
  Access engine;
  if (engine) engine->MuteAISingerPattern(trackId, patternId, mute);
}

bool ContextBridge::moveAISingerPattern(int trackId, long patternId, double playStart) {
  Access engine;
  return engine ? engine->moveAISingerPattern(trackId, patternId, playStart) : false;
}

bool ContextBridge::setAISingerPatternRange(int trackId, long patternId, double realStart,
                                            double realEnd, double playStart, double playEnd) {
  Access engine;
  return engine ? engine->setAISingerPatternRange(trackId, patternId, realStart, realEnd, playStart,
                                                  playEnd)
                : false;
}

bool ContextBridge::setAISingerPatternRealRange(int trackId, long patternId, double start,
                                                double end) {
  Access engine;
  return engine ? engine->setAISingerPatternRealRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::setAISingerPatternPlayRange(int trackId, long patternId, double start,
                                                double end) {
  Access engine;
  return engine ? engine->setAISingerPatternPlayRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::getAISingerPatternRealRange(int trackId, long patternId, double& start,
                                                double& end) {
  Access engine;
  // With no engine, `start` and `end` are not written and keep whatever the caller had in them, so
  // look at the result before using them. The other range getters behave the same way.
  return engine ? engine->getAISingerPatternRealRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::getAISingerPatternPlayRange(int trackId, long patternId, double& start,
                                                double& end) {
  Access engine;
  return engine ? engine->getAISingerPatternPlayRange(trackId, patternId, start, end) : false;
}

double ContextBridge::getAISingerPatternRealDuration(int trackId, long patternId) {
  Access engine;
  return engine ? engine->getAISingerPatternRealDuration(trackId, patternId) : 0.0;
}

double ContextBridge::getAISingerPatternPlayDuration(int trackId, long patternId) {
  Access engine;
  return engine ? engine->getAISingerPatternPlayDuration(trackId, patternId) : 0.0;
}

void ContextBridge::SetVolumeCurve(int trackId, long patternId, int index,
                                   std::vector<float>&& gains) {
  Access engine;
  // The vector is given up only inside the test: with no engine nothing is moved and the caller's
  // `gains` keep their contents.
  if (engine) engine->SetVolumeCurve(trackId, patternId, index, std::move(gains));
}

void ContextBridge::ClearVolumeCurve(int trackId, long patternId) {
  Access engine;
  if (engine) engine->ClearVolumeCurve(trackId, patternId);
}

long ContextBridge::AddAISingerFragment(int trackId, long patternId,
                                        std::shared_ptr<audio::Fragment> const& fragment) {
  Access engine;
  // Rendering threads may call this before start() or during teardown, hence the second test. The
  // fragment is then not handed over, and the caller gets -1 in place of an id.
  return engine && !audio_exit.load() ? engine->AddAISingerFragment(trackId, patternId, fragment)
                                      : -1;
}

bool ContextBridge::RemoveAISingerFragment(int trackId, long patternId, long fragmentId) {
  Access engine;
  // Short-circuiting keeps the engine call from running unless both tests pass, and the whole
  // expression is then the engine's own answer.
  return engine && !audio_exit.load() &&
         engine->RemoveAISingerFragment(trackId, patternId, fragmentId);
}

void ContextBridge::RemoveAllFragments(int trackId, long patternId) {
  Access engine;
  // Negative ids are passed through as they are, so (-1, -1) clears every pattern of every singing
  // track and (5, -1) every pattern of track 5.
  if (engine && !audio_exit.load()) engine->RemoveAllFragments(trackId, patternId);
}

long ContextBridge::addRawAudioPattern(int trackId, double realStart, double realEnd,
                                       double playStart, double playEnd, std::string path) {
  Access engine;
  return engine ? engine->addRawAudioPattern(trackId, realStart, realEnd, playStart, playEnd,
                                             std::move(path))
                : -1;
}

void ContextBridge::MuteRawAudioPattern(int trackId, long patternId, bool mute) {
  Access engine;
  if (engine) engine->MuteRawAudioPattern(trackId, patternId, mute);
}

void ContextBridge::SetRawAudioPatternPitch(int trackId, long patternId, float semitones) {
  Access engine;
  if (engine) {
    // Out-of-range shifts are limited, not refused: 7.5 becomes 6, -9 becomes -6, and 3 passes
    // unchanged. The caller is not told that the value was cut.
    engine->SetRawAudioPatternPitch(trackId, patternId,
                                    std::clamp(semitones, -kMaxPitchShift, kMaxPitchShift));
  }
}

float ContextBridge::GetBPM(int trackId, long patternId) {
  Access engine;
  // 0 stands for no engine, so a caller that turns the tempo into a beat length must test it
  // before dividing.
  return engine ? engine->GetBPM(trackId, patternId) : 0.0f;
}

bool ContextBridge::removeRawAudioPattern(int trackId, long patternId) {
  Access engine;
  return engine ? engine->removeRawAudioPattern(trackId, patternId) : false;
}

bool ContextBridge::moveRawAudioPattern(int trackId, long patternId, double playStart) {
  Access engine;
  return engine ? engine->moveRawAudioPattern(trackId, patternId, playStart) : false;
}

bool ContextBridge::setRawAudioPatternSource(int trackId, long patternId, std::string path) {
  Access engine;
  return engine ? engine->setRawAudioPatternSource(trackId, patternId, std::move(path)) : false;
}

bool ContextBridge::setRawAudioPatternRealRange(int trackId, long patternId, double start,
                                                double end) {
  Access engine;
  return engine ? engine->setRawAudioPatternRealRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::setRawAudioPatternPlayRange(int trackId, long patternId, double start,
                                                double end) {
  Access engine;
  return engine ? engine->setRawAudioPatternPlayRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::setRawAudioPatternRange(int trackId, long patternId, double realStart,
                                            double realEnd, double playStart, double playEnd,
                                            bool apply) {
  Access engine;
  // `apply` goes to the engine unchanged; the sung counterpart of this call has no such argument.
  return engine ? engine->setRawAudioPatternRange(trackId, patternId, realStart, realEnd, playStart,
                                                  playEnd, apply)
                : false;
}

bool ContextBridge::getRawAudioPatternRealRange(int trackId, long patternId, double& start,
                                                double& end) {
  Access engine;
  return engine ? engine->getRawAudioPatternRealRange(trackId, patternId, start, end) : false;
}

bool ContextBridge::getRawAudioPatternPlayRange(int trackId, long patternId, double& start,
                                                double& end) {
  Access engine;
  return engine ? engine->getRawAudioPatternPlayRange(trackId, patternId, start, end) : false;
}

double ContextBridge::getRawAudioPatternRealDuration(int trackId, long patternId) {
  Access engine;
  return engine ? engine->getRawAudioPatternRealDuration(trackId, patternId) : 0.0;
}

double ContextBridge::getRawAudioPatternPlayDuration(int trackId, long patternId) {
  Access engine;
  return engine ? engine->getRawAudioPatternPlayDuration(trackId, patternId) : 0.0;
}

std::list<std::vector<float>> ContextBridge::GetRawAudioPatternWaveform(int trackId, long patternId,
                                                                        double start,
                                                                        double duration,
                                                                        int pointsPerSecond) {
  Access engine;
  if (!engine) return {};
  return engine->getRawAudioPatternWaveform(trackId, patternId, start, duration, pointsPerSecond);
}

std::list<std::vector<float>> ContextBridge::GetAudioInformation(int trackId, long patternId,
                                                                 double& duration,
                                                                 int& sampleRate) {
  Access engine;
  // `duration` and `sampleRate` are left unwritten on this path, so give them starting values
  // before the call or ignore them when the list comes back empty.
  if (!engine) return {};
  return engine->GetAudioInformation(trackId, patternId, duration, sampleRate);
}

// Gains and pans are handed on exactly as given, here and in the mix calls below. The pitch shift
// is the one value this layer limits.
void ContextBridge::SetAISingerSourceVolume(int trackId, float gain) {
  Access engine;
  if (engine) engine->setAISingerSourceVolume(trackId, gain);
}

void ContextBridge::SetAISingerUserVolume(int trackId, float gain) {
  Access engine;
  if (engine) engine->setAISingerUserVolume(trackId, gain);
}

void ContextBridge::setRawAudioUserVolume(int trackId, float gain) {
  Access engine;
  if (engine) engine->setRawAudioUserVolume(trackId, gain);
}

void ContextBridge::setMasterVolume(float gain) {
  Access engine;
  if (engine) engine->setMasterVolume(gain);
}

void ContextBridge::setTrackMute(int trackId, bool mute) {
  Access engine;
  if (engine) engine->setTrackMute(trackId, mute);
}

void ContextBridge::setAISingerPanorama(int trackId, float pan) {
  Access engine;
  if (engine) engine->setAISingerPanorama(trackId, pan);
}

void ContextBridge::setRawAudioPanorama(int trackId, float pan) {
  Access engine;
  if (engine) engine->setRawAudioPanorama(trackId, pan);
}

void ContextBridge::InitPresetReverbParams(int trackId, int type, float db) {
  Access engine;
  if (engine) engine->InitPresetReverbParams(trackId, type, db);
}

void ContextBridge::SetPresetReverbSwitch(int trackId, bool on) {
  Access engine;
  if (engine) engine->SetPresetReverbSwitch(trackId, on);
}

void ContextBridge::SetPresetReverbRatio(int trackId, float db) {
  Access engine;
  if (engine) engine->SetPresetReverbRatio(trackId, db);
}

void ContextBridge::SetSongTempos(std::vector<std::pair<double, double>>&& tempos) {
  Access engine;
  // `tempos` has a name and so counts as an lvalue, although its type is an rvalue reference. The
  // second std::move is what lets the engine take the contents over.
  if (engine) engine->SetSongTempos(std::move(tempos));
}

void ContextBridge::SetSongBeats(std::vector<std::tuple<double, int, int>>&& signatures) {
  Access engine;
  if (engine) engine->SetSongBeats(std::move(signatures));
}

void ContextBridge::startMetronome() {
  Access engine;
  if (engine) engine->startMetronome();
}

void ContextBridge::stopMetronome() {
  Access engine;
  if (engine) engine->stopMetronome();
}

bool ContextBridge::LoadPitch(std::vector<unsigned char>&& encoded, int key) {
  Access engine;
  return engine ? engine->LoadPitch(std::move(encoded), key) : false;
}

void ContextBridge::PlayPitch(int key) {
  Access engine;
  if (engine) engine->PlayPitch(key);
}

void ContextBridge::Tap(int key, bool on) {
  Access engine;
  if (engine) engine->Tap(key, on);
}

void ContextBridge::PeakLimiterSwitch(bool on) {
  Access engine;
  if (engine) engine->PeakLimiterSwitch(on);
}

bool ContextBridge::ExportAudio(std::vector<int> trackIds, std::vector<std::string> paths,
                                int channels, int sampleRate, int bits, double start,
                                double duration) {
  Access engine;
  // The answer comes from the engine's call itself. Whether the files were written whole is a
  // separate question, which ExportWritten() answers after the export-end event.
  return engine ? engine->ExportAudio(trackIds, paths, channels, sampleRate, bits, start, duration)
                : false;
}

float* ContextBridge::ExportAudio(int& frames, double start, double duration) {
  // Set before the engine test, so a null result for want of an engine comes with a length of 0
  // and a loop over `frames` does nothing.
  frames = 0;
  Access engine;
  return engine ? engine->ExportAudio(frames, start, duration) : nullptr;
}

bool ContextBridge::ExportWritten() {
  Access engine;
  // Also false when no engine exists, so ask before destroy(), or the answer says nothing about
  // the files.
  return engine ? engine->LastExportWritten() : false;
}

void ContextBridge::cancelExport() {
  Access engine;
  if (engine) engine->cancelExport();
}

// True does not mean that anything plays; the path is ignored.
bool ContextBridge::StartMediaPlayer(std::string /*path*/) { return true; }

void ContextBridge::StopMediaPlayer(std::string /*path*/) {}

double ContextBridge::GetAudioFileDuration(std::string path, int* channels) {
  // Each call makes its own decoder and shares no state with the engine, so this works before
  // create() and after destroy().
  auto decoder = std::make_shared<media::FFmpegAudioDecoder>();
  if (!decoder->open(path, nullptr)) {
    // A failed open is closed too, and `channels` is left unwritten, so a result of 0.0 means the
    // count must not be read.
    decoder->close();
    return 0.0;
  }
  // The decoder counts in microseconds: 2500000 gives 2.5 seconds. The cast comes before the
  // division, so the fraction is kept.
  const double seconds = static_cast<double>(decoder->getDuration()) / 1000000.0;
  // Read while the decoder is still open, as is the duration; close() comes after both.
  if (channels != nullptr) *channels = decoder->getSrcChannels();
  decoder->close();
  return seconds;
}
