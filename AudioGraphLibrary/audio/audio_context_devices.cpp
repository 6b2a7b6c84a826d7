/*
 * Lists and switches audio output and MIDI input devices, and keeps the graph in step when the
 * device or its rate changes. Work that yields a result through messageThread->call writes to
 * locals captured by reference, so it relies on the call having finished when it returns. A change
 * broadcast reaches changeListenerCallback, which refreshes the names and, on a new rate, hands
 * over to followSampleRate. On the MIDI side, buildMidiInputList keeps midiInputs in the system's
 * order and SetMIDIInput opens one of them, whose messages come back through
 * handleIncomingMidiMessage and go on to ContextBridge.
 */
#include <glog/logging.h>

#include "audio/AISingerNode.h"
#include "audio/FileWriterNode.h"
#include "audio/MetronomeNode.h"
#include "audio/RawAudioNode.h"
#include "audio/audio_context.h"
#include "audio/context_bridge.h"
#include "audio/peak_limiter_node.h"
#include "audio/piano_node.h"
#include "audio/preset_reverb_node.h"

namespace audio {

namespace {

// Output devices whose name holds this are conference-software loopbacks, not speakers.
constexpr char kHiddenDeviceWord[] = "WeMeet";

}  // namespace

std::vector<std::string> AudioContext::getOutputAudioDeviceTypes() {
  LOG(INFO) << "getOutputAudioDeviceTypes";
  std::vector<std::string> types;
  messageThread->call([&] {
    for (auto* type : deviceManager->getAvailableDeviceTypes()) {
      types.push_back(type->getTypeName().toStdString());
    }
  });
  return types;
}

std::vector<std::string> AudioContext::getOutputAudioDeviceNames() {
  std::vector<std::string> names;
  messageThread->call([&] { names = outputDeviceNamesNow(); });
  return names;
}

// Must already be on the message thread: getOutputAudioDeviceNames goes there first, and
// changeListenerCallback is run there by JUCE.
std::vector<std::string> AudioContext::outputDeviceNamesNow() {
  std::vector<std::string> names;
  if (deviceManager->getAvailableDeviceTypes().isEmpty()) return names;
  if (auto* type = deviceManager->getCurrentDeviceTypeObject()) {
    // JUCE device types answer name queries from their last scan, so a device plugged in since
    // then shows up only after this.
    type->scanForDevices();
    const juce::StringArray all = type->getDeviceNames(false);
    const int defaultIndex = type->getDefaultDeviceIndex(false);
    // The default device goes first and skips the hidden-word test, so with devices A, B, C and
    // default index 1 the result is B, A, C. The loop then leaves that index out to avoid listing
    // it twice.
    names.push_back(all[defaultIndex].toStdString());
    for (int i = 0; i < all.size(); ++i) {
      if (i != defaultIndex && !all[i].contains(kHiddenDeviceWord)) {
        names.push_back(all[i].toStdString());
      }
    }
  }
  std::ostringstream line;
  line << "getOutputAudioDeviceNames"
       << ", size " << names.size() << ", ";
  for (const auto& name : names) line << name << ", ";
  LOG(INFO) << line.str();
  return names;
}

// Gives the name of the device that is open now, or an empty string when none is. The default that
// the device type itself proposes comes from defaultDeviceName.
std::string AudioContext::getDefaultOutputAudioDeviceName() {
  std::string name;
  messageThread->call([&] {
    if (auto* device = deviceManager->getCurrentAudioDevice())
      name = device->getName().toStdString();
  });
  return name;
}

std::string AudioContext::defaultDeviceName(bool input) const {
  auto* type = deviceManager->getCurrentDeviceTypeObject();
  if (type == nullptr) return {};
  // JUCE's StringArray returns an empty string for an index out of range, so a type without
  // devices gives an empty name.
  return type->getDeviceNames(input)[type->getDefaultDeviceIndex(input)].toStdString();
}

void AudioContext::setOutputAudioType(const std::string& typeName) {
  messageThread->call([&] {
    // The second argument is JUCE's treatAsChosenDevice: the type is recorded as the user's own
    // choice.
    deviceManager->setCurrentAudioDeviceType(juce::String::fromUTF8(typeName.c_str()), true);
  });
}

void AudioContext::setOutputAudioDevice(const std::string& name) {
  if (name.empty()) return;
  LOG(INFO) << "Output audio device name: " << name;
  messageThread->call([&] {
    auto setup = deviceManager->getAudioDeviceSetup();
    const auto wanted = juce::String::fromUTF8(name.c_str());
    // Choosing the device already set up ends here, before the close below, so its sound is not
    // interrupted.
    if (setup.outputDeviceName == wanted) return;
    setup.outputDeviceName = wanted;
    deviceManager->closeAudioDevice();
    // A failed switch leaves the device manager as it is; its broadcast runs the change
    // handler either way.
    deviceManager->setAudioDeviceSetup(setup, true);
  });
}

void AudioContext::RestartLastAudioDevice() {
  messageThread->call([this] { deviceManager->restartLastAudioDevice(); });
}

void AudioContext::changeListenerCallback(juce::ChangeBroadcaster* /*source*/) {
  const auto names = outputDeviceNamesNow();
  // The stored list is replaced and the bridge told only when the number of names differs. A
  // switch between two devices that both stay listed keeps the count and brings no bridge call.
  if (names.size() != outputDeviceNames.size()) {
    outputDeviceNames = names;
    LOG(INFO) << "Audio device callback";
    ContextBridge::onAudioDeviceCallback();
  }
  auto* device = deviceManager->getCurrentAudioDevice();
  // With no device open there is no rate to follow: deviceName and sampleRate keep their last
  // values.
  if (device == nullptr) return;
  LOG(INFO) << "Current device sample rate " << device->getCurrentSampleRate();
  deviceName = device->getName().toStdString();
  // The rate is followed whether or not the device changed: a device whose own rate was
  // changed needs the nodes rebuilt as much as a new device does.
  const int rate = static_cast<int>(device->getCurrentSampleRate());
  // Broadcasts also come for changes that leave the rate alone, and this test spares the nodes a
  // rebuild and the playback a seek then.
  if (rate != sampleRate.load()) followSampleRate(rate);
}

// The order matters: the time is read while the limiter still counts at the old rate, then the
// nodes and the limiter get the new one, and the seek comes last.
void AudioContext::followSampleRate(int rate) {
  LOG(INFO) << "Reset sample rate " << rate;
  // Positions are counted in samples: they are put back at the same time at the new rate.
  const double now = limiter->getCurrentTime();
  // Called before the new rate is stored, so whatever the bridge runs directly still reads the old
  // value from sampleRate.
  ContextBridge::onSampleRateChanged();
  sampleRate.store(rate);
  audioProperties.sampleRate = rate;
  writer->setSampleRate(rate);
  for (auto& source : tracks.all<AISingerNode>(kAISingerNodeType)) source->SampleRateChange(rate);
  for (auto& reverb :
       tracks.all<PresetReverbNode>(kAISingerNodeType, PresetReverbNode::kChainPosition)) {
    reverb->SampleRateChange(rate);
  }
  for (auto& source : tracks.all<RawAudioNode>(kRawAudioNodeType)) source->SampleRateChange(rate);
  metronome->SampleRateChange(rate);
  piano->SampleRateChange(rate);
  // The master clock turns samples into seconds with it.
  limiter->setSampleRate(rate);
  // Two seconds is sample 88200 at 44100 Hz but sample 96000 at 48000 Hz, so the position has to
  // be set again from the time in seconds.
  seek(now);
}

// Names come in the system's order, which is also the order buildMidiInputList gives midiInputs,
// so a position here serves as the index for SetMIDIInput as long as the devices stay the same.
std::vector<std::string> AudioContext::MIDIInputDevices() {
  std::vector<std::string> names;
  for (const auto& device : midiSystem->availableDevices())
    names.push_back(device.name.toStdString());
  return names;
}

// Brings midiInputs in line with the system while reusing the entries of devices that are still
// there, so what an entry holds, its inDevice included, survives the rebuild.
void AudioContext::buildMidiInputList() {
  const auto available = midiSystem->availableDevices();
  // Unequal sizes settle the matter and keep the loop from running, so midiInputs[i] is never read
  // past its end. The comparison goes by position, so a mere change of order counts too.
  bool changed = available.size() != midiInputs.size();
  for (int i = 0; !changed && i < available.size(); ++i) {
    changed = available[i] != midiInputs[i]->deviceInfo;
  }
  if (changed) {
    // Runs from the back because a removal shifts the later entries down; going forward would skip
    // the one after each removed entry.
    for (int i = midiInputs.size(); --i >= 0;) {
      if (!available.contains(midiInputs[i]->deviceInfo)) midiInputs.remove(i);
    }
    juce::ReferenceCountedArray<MidiDeviceListEntry> rebuilt;
    for (const auto& info : available) {
      MidiDeviceListEntry::Ptr entry;
      for (auto* existing : midiInputs) {
        if (existing->deviceInfo == info) entry = existing;
      }
      rebuilt.add(entry != nullptr ? entry
                                   : MidiDeviceListEntry::Ptr(new MidiDeviceListEntry(info)));
    }
    midiInputs = rebuilt;
  }
  // Stored here as well, so that HasDeviceListChanged does not report a change this rebuild has
  // already taken in.
  midiInputCount = available.size();
  for (const auto& info : available) LOG(INFO) << "MIDI " << info.name;
  selectFirstMidiInput();
}

// Picks the first entry the device manager reports as enabled and falls back to entry 0 when there
// is none.
void AudioContext::selectFirstMidiInput() {
  if (midiInputs.isEmpty()) {
    LOG(INFO) << "MIDI inputs is empty";
    // With an empty list this only logs, since index 0 fails the range check in SetMIDIInput.
    SetMIDIInput(0);
    return;
  }
  for (int i = 0; i < midiInputs.size(); ++i) {
    if (deviceManager->isMidiInputDeviceEnabled(midiInputs[i]->deviceInfo.identifier)) {
      SetMIDIInput(i);
      return;
    }
    LOG(INFO) << midiInputs[i]->deviceInfo.name << " is not enabled";
  }
  SetMIDIInput(0);
}

void AudioContext::SetMIDIInput(int index) {
  LOG(INFO) << "SetMIDIInput"
            << ", index " << index;
  // Both lists are checked because midiInputs can lag behind the system until the next
  // buildMidiInputList.
  if (index < 0 || index >= midiSystem->availableDevices().size() || index >= midiInputs.size()) {
    return;
  }
  MidiDeviceListEntry::Ptr entry = midiInputs[index];
  // The old input is let go before the new one is opened, so the same device is not asked for
  // twice at once. If opening fails, the entry stays without an input.
  entry->inDevice = nullptr;
  entry->inDevice = midiSystem->open(entry->deviceInfo.identifier, this);
  if (entry->inDevice != nullptr) entry->inDevice->start();
}

// Reports each change of count once, because it stores the new count: going from 2 devices to 3
// gives true, and the next call gives false.
bool AudioContext::HasDeviceListChanged() {
  const int count = midiSystem->availableDevices().size();
  if (count == midiInputCount) return false;
  midiInputCount = count;
  return true;
}

// JUCE calls this on a MIDI thread of its own, not the message thread, so the bridge callback for
// machine control runs there too. Notes go through keyboardState, which works out key presses and
// releases for its listeners.
void AudioContext::handleIncomingMidiMessage(juce::MidiInput* /*source*/,
                                             const juce::MidiMessage& message) {
  keyboardState.processNextMidiEvent(message);
  if (message.isMidiMachineControlMessage()) {
    const int command = message.getMidiMachineControlCommand();
    LOG(INFO) << "Midi machine control " << command;
    ContextBridge::OnMIDIControllerMessageCallback(command);
  }
}

void AudioContext::handleNoteOn(juce::MidiKeyboardState*, int, int key, float) {
  ContextBridge::OnMIDIMessageCallback(key, true);
}

void AudioContext::handleNoteOff(juce::MidiKeyboardState*, int, int key, float) {
  ContextBridge::OnMIDIMessageCallback(key, false);
}

// A track id that names no singing track, an audio track's included, plays on the piano. NoteOff
// chooses by the same lookup, so both calls for a key need the same track id.
void AudioContext::NoteOn(int trackId, int key) {
  if (auto source = tracks.find<AISingerNode>(kAISingerNodeType, trackId)) {
    source->NoteOn(key);
  } else {
    piano->NoteOn(key);
  }
}

void AudioContext::NoteOff(int trackId, int key) {
  if (auto source = tracks.find<AISingerNode>(kAISingerNodeType, trackId)) {
    source->NoteOff(key);
  } else {
    piano->NoteOff(key);
  }
}

void AudioContext::ResetMIDIState() {
  for (auto& source : tracks.all<AISingerNode>(kAISingerNodeType)) source->ResetMIDIState();
  piano->ResetMIDIState();
}

// Bits 0, 1 and 3 give "0, 1, 3". An empty set gives an empty string, since findNextSetBit returns
// -1 at once.
std::string AudioContext::getListOfActiveBits(const juce::BigInteger& bits) {
  std::ostringstream list;
  for (int bit = bits.findNextSetBit(0); bit >= 0; bit = bits.findNextSetBit(bit + 1)) {
    if (bit != bits.findNextSetBit(0)) list << ", ";
    list << bit;
  }
  return list.str();
}

void AudioContext::dumpDeviceInfo() {
  auto* type = deviceManager->getCurrentDeviceTypeObject();
  LOG(INFO) << "Current audio device type: "
            << (type != nullptr ? type->getTypeName().toStdString() : "<NONE>");
  auto* device = deviceManager->getCurrentAudioDevice();
  if (device == nullptr) {
    LOG(ERROR) << "No audio device open";
    return;
  }
  LOG(INFO) << "Current audio device: \"" << device->getName() << "\"";
  LOG(INFO) << "Sample rate: " << device->getCurrentSampleRate() << " Hz";
  LOG(INFO) << "Block size: " << device->getCurrentBufferSizeSamples() << " samples";
  LOG(INFO) << "Bit depth: " << device->getCurrentBitDepth();
  LOG(INFO) << "Input channel names: " << device->getInputChannelNames().joinIntoString(", ");
  LOG(INFO) << "Active input channels: " << getListOfActiveBits(device->getActiveInputChannels());
  LOG(INFO) << "Output channel names: " << device->getOutputChannelNames().joinIntoString(", ");
  LOG(INFO) << "Active output channels: " << getListOfActiveBits(device->getActiveOutputChannels());
}

}  // namespace audio
