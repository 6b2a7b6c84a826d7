#include "audio/context_bridge.h"

// Placeholder bodies: every operation answers with its neutral result until the engine
// object exists.

bool ContextBridge::create() { return false; }
bool ContextBridge::exist() { return false; }
bool ContextBridge::start() { return false; }
bool ContextBridge::stop() { return false; }
void ContextBridge::destroy() {}
void ContextBridge::Clear() {}
void ContextBridge::seek(double /*seconds*/) {}
void ContextBridge::startBeat() {}
void ContextBridge::stopBeat() {}
bool ContextBridge::IsBeat() { return false; }
void ContextBridge::SetMode(int /*mode*/) {}
double ContextBridge::getCurrentTime() { return 0.0; }
void ContextBridge::setProjectDuration(double /*seconds*/) {}
bool ContextBridge::HostIsPlaying() { return false; }
double ContextBridge::HostCurrentTime() { return 0.0; }
void ContextBridge::HostPlay() {}
void ContextBridge::HostStop() {}
void ContextBridge::HostSeek(double /*seconds*/) {}
void ContextBridge::NoteOn(int /*trackId*/, int /*key*/) {}
void ContextBridge::NoteOff(int /*trackId*/, int /*key*/) {}
std::vector<std::string> ContextBridge::getOutputAudioDeviceNames() { return {}; }
std::vector<std::string> ContextBridge::getOutputAudioDeviceTypes() { return {}; }
std::string ContextBridge::getDefaultOutputAudioDeviceName() { return {}; }
std::vector<std::string> ContextBridge::MIDIInputDevices() { return {}; }
void ContextBridge::SetMIDIInput(int /*index*/) {}
void ContextBridge::ResetMIDIState() {}
void ContextBridge::RestartLastAudioDevice() {}
int ContextBridge::GetSampleRate() { return 0; }
void ContextBridge::setOutputAudioDevice(std::string /*name*/) {}
void ContextBridge::setOutputAudioType(std::string /*type*/) {}
int ContextBridge::getMasterTrackID() { return 0; }
int ContextBridge::addTrack(audio::NodeType /*type*/) { return -1; }
bool ContextBridge::removeTrack(int /*trackId*/) { return false; }
bool ContextBridge::clearTrack(int /*trackId*/) { return false; }
long ContextBridge::addAISingerPattern(int /*trackId*/, double /*realStart*/, double /*realEnd*/,
                                       double /*playStart*/, double /*playEnd*/) {
  return -1;
}
bool ContextBridge::removeAISingerPattern(int /*trackId*/, long /*patternId*/) { return false; }
void ContextBridge::MuteAISingerPattern(int /*trackId*/, long /*patternId*/, bool /*mute*/) {}
bool ContextBridge::moveAISingerPattern(int /*trackId*/, long /*patternId*/, double /*playStart*/) {
  return false;
}
bool ContextBridge::setAISingerPatternRange(int /*trackId*/, long /*patternId*/,
                                            double /*realStart*/, double /*realEnd*/,
                                            double /*playStart*/, double /*playEnd*/) {
  return false;
}
bool ContextBridge::setAISingerPatternRealRange(int /*trackId*/, long /*patternId*/,
                                                double /*start*/, double /*end*/) {
  return false;
}
bool ContextBridge::setAISingerPatternPlayRange(int /*trackId*/, long /*patternId*/,
                                                double /*start*/, double /*end*/) {
  return false;
}
bool ContextBridge::getAISingerPatternRealRange(int /*trackId*/, long /*patternId*/,
                                                double& /*start*/, double& /*end*/) {
  return false;
}
bool ContextBridge::getAISingerPatternPlayRange(int /*trackId*/, long /*patternId*/,
                                                double& /*start*/, double& /*end*/) {
  return false;
}
double ContextBridge::getAISingerPatternRealDuration(int /*trackId*/, long /*patternId*/) {
  return 0.0;
}
double ContextBridge::getAISingerPatternPlayDuration(int /*trackId*/, long /*patternId*/) {
  return 0.0;
}
void ContextBridge::SetVolumeCurve(int /*trackId*/, long /*patternId*/, int /*index*/,
                                   std::vector<float>&& /*gains*/) {}
void ContextBridge::ClearVolumeCurve(int /*trackId*/, long /*patternId*/) {}
long ContextBridge::AddAISingerFragment(int /*trackId*/, long /*patternId*/,
                                        std::shared_ptr<audio::Fragment> const& /*fragment*/) {
  return -1;
}
bool ContextBridge::RemoveAISingerFragment(int /*trackId*/, long /*patternId*/,
                                           long /*fragmentId*/) {
  return false;
}
void ContextBridge::RemoveAllFragments(int /*trackId*/, long /*patternId*/) {}
long ContextBridge::addRawAudioPattern(int /*trackId*/, double /*realStart*/, double /*realEnd*/,
                                       double /*playStart*/, double /*playEnd*/,
                                       std::string /*path*/) {
  return -1;
}
void ContextBridge::MuteRawAudioPattern(int /*trackId*/, long /*patternId*/, bool /*mute*/) {}
void ContextBridge::SetRawAudioPatternPitch(int /*trackId*/, long /*patternId*/,
                                            float /*semitones*/) {}
float ContextBridge::GetBPM(int /*trackId*/, long /*patternId*/) { return 0.0f; }
bool ContextBridge::removeRawAudioPattern(int /*trackId*/, long /*patternId*/) { return false; }
bool ContextBridge::moveRawAudioPattern(int /*trackId*/, long /*patternId*/, double /*playStart*/) {
  return false;
}
bool ContextBridge::setRawAudioPatternSource(int /*trackId*/, long /*patternId*/,
                                             std::string /*path*/) {
  return false;
}
bool ContextBridge::setRawAudioPatternRealRange(int /*trackId*/, long /*patternId*/,
                                                double /*start*/, double /*end*/) {
  return false;
}
bool ContextBridge::setRawAudioPatternPlayRange(int /*trackId*/, long /*patternId*/,
                                                double /*start*/, double /*end*/) {
  return false;
}
bool ContextBridge::setRawAudioPatternRange(int /*trackId*/, long /*patternId*/,
                                            double /*realStart*/, double /*realEnd*/,
                                            double /*playStart*/, double /*playEnd*/,
                                            bool /*apply*/) {
  return false;
}
bool ContextBridge::getRawAudioPatternRealRange(int /*trackId*/, long /*patternId*/,
                                                double& /*start*/, double& /*end*/) {
  return false;
}
bool ContextBridge::getRawAudioPatternPlayRange(int /*trackId*/, long /*patternId*/,
                                                double& /*start*/, double& /*end*/) {
  return false;
}
double ContextBridge::getRawAudioPatternRealDuration(int /*trackId*/, long /*patternId*/) {
  return 0.0;
}
double ContextBridge::getRawAudioPatternPlayDuration(int /*trackId*/, long /*patternId*/) {
  return 0.0;
}
std::list<std::vector<float>> ContextBridge::GetRawAudioPatternWaveform(int /*trackId*/,
                                                                        long /*patternId*/,
                                                                        double /*start*/,
                                                                        double /*duration*/,
                                                                        int /*pointsPerSecond*/) {
  return {};
}
std::list<std::vector<float>> ContextBridge::GetAudioInformation(int /*trackId*/,
                                                                 long /*patternId*/,
                                                                 double& /*duration*/,
                                                                 int& /*sampleRate*/) {
  return {};
}
void ContextBridge::SetAISingerSourceVolume(int /*trackId*/, float /*gain*/) {}
void ContextBridge::SetAISingerUserVolume(int /*trackId*/, float /*gain*/) {}
void ContextBridge::setRawAudioUserVolume(int /*trackId*/, float /*gain*/) {}
void ContextBridge::setMasterVolume(float /*gain*/) {}
void ContextBridge::setTrackMute(int /*trackId*/, bool /*mute*/) {}
void ContextBridge::setAISingerPanorama(int /*trackId*/, float /*pan*/) {}
void ContextBridge::setRawAudioPanorama(int /*trackId*/, float /*pan*/) {}
void ContextBridge::InitPresetReverbParams(int /*trackId*/, int /*type*/, float /*db*/) {}
void ContextBridge::SetPresetReverbSwitch(int /*trackId*/, bool /*on*/) {}
void ContextBridge::SetPresetReverbRatio(int /*trackId*/, float /*db*/) {}
void ContextBridge::SetSongTempos(std::vector<std::pair<double, double>>&& /*tempos*/) {}
void ContextBridge::SetSongBeats(std::vector<std::tuple<double, int, int>>&& /*signatures*/) {}
void ContextBridge::startMetronome() {}
void ContextBridge::stopMetronome() {}
bool ContextBridge::LoadPitch(std::vector<unsigned char>&& /*encoded*/, int /*key*/) {
  return false;
}
void ContextBridge::PlayPitch(int /*key*/) {}
void ContextBridge::Tap(int /*key*/, bool /*on*/) {}
void ContextBridge::PeakLimiterSwitch(bool /*on*/) {}
bool ContextBridge::ExportAudio(std::vector<int> /*trackIds*/, std::vector<std::string> /*paths*/,
                                int /*channels*/, int /*sampleRate*/, int /*bits*/,
                                double /*start*/, double /*duration*/) {
  return false;
}
float* ContextBridge::ExportAudio(int& /*frames*/, double /*start*/, double /*duration*/) {
  return nullptr;
}
void ContextBridge::cancelExport() {}
bool ContextBridge::StartMediaPlayer(std::string /*path*/) { return false; }
void ContextBridge::StopMediaPlayer(std::string /*path*/) {}
double ContextBridge::GetAudioFileDuration(std::string /*path*/, int* /*channels*/) { return 0.0; }

std::atomic<bool> ContextBridge::audio_exit{true};
