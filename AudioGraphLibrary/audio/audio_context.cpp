/*
 * Builds the engine's fixed audio graph, adds and removes track chains while it may be playing,
 * and takes everything down again. The constructor opens the output device, create() then fills
 * the graph, and the engine counts as built only after that; until then an Access stays empty.
 * Track calls claim two mixer slots, build a chain of nodes, record its connections and register
 * it, and removal undoes the same steps from that record. Graph and device work is passed to the
 * message thread while the caller waits. destroy() unpublishes the shared pointer, waits for the
 * in-flight counter to reach zero and only then dismantles the graph.
 */
#include "audio/audio_context.h"

#include <glog/logging.h>

#include <chrono>
#include <mutex>
#include <sstream>
#include <thread>

#include "audio/AISingerNode.h"
#include "audio/FileWriterNode.h"
#include "audio/MetronomeNode.h"
#include "audio/RawAudioNode.h"
#include "audio/context_bridge.h"
#include "audio/gain_node.h"
#include "audio/host_link.h"
#include "audio/mixer.h"
#include "audio/panorama_node.h"
#include "audio/peak_limiter_node.h"
#include "audio/piano_node.h"
#include "audio/preset_reverb_node.h"
#include "audio/realtime_log.h"

namespace audio {

namespace {

using Graph = juce::AudioProcessorGraph;
using NodeID = Graph::NodeID;

// Every change of a track or of the fixed graph is made with the rebuild deferred, and the
// graph rebuilds its render order once when the change is complete (see changeGraph):
// rebuilding after each of the many node and connection changes of a track is slow with many
// tracks.
constexpr auto kDeferred = Graph::UpdateKind::async;

std::atomic<AudioContext*> instance{nullptr};
std::atomic<int> callsInFlight{0};
// Guards creating, unpublishing and deleting the instance. Access and hasInstance() read the
// atomic pointer without taking it.
std::mutex creationMutex;

// Master mixer inputs of the metronome and the piano. Channel 0 (left) goes to an even input
// and channel 1 (right) to an odd one, as for every track, so neither comes out swapped.
constexpr int kMetronomeLeftInput = 18;
constexpr int kMetronomeRightInput = 19;
constexpr int kPianoLeftInput = 16;
constexpr int kPianoRightInput = 17;

// Track ids are signed so that -1 can mean failure; the unsigned uid keeps its value as long as it
// is below 2^31.
int idOf(const Graph::Node::Ptr& node) { return static_cast<int>(node->nodeID.uid); }

// Null for a processor that is not a ProcessorBase, such as the graph's own output processor.
// Callers here use the result unchecked, so pass it only nodes of a track chain.
ProcessorBase* baseOf(const Graph::Node::Ptr& node) {
  return dynamic_cast<ProcessorBase*>(node->getProcessor());
}

}  // namespace

// The object returned may not be built yet: create() must succeed before an Access will hand it
// out. After destroy() the pointer is null again, so the next call makes a fresh engine.
AudioContext* AudioContext::getInstance() {
  std::lock_guard lock(creationMutex);
  if (instance.load() == nullptr) instance.store(new AudioContext());
  return instance.load();
}

bool AudioContext::hasInstance() { return instance.load() != nullptr; }

// The destructor still runs tearDown() if the graph exists. Unlike destroy(), this does not wait
// for callsInFlight, so no Access may be alive when it is called.
void AudioContext::releaseInstance() {
  std::lock_guard lock(creationMutex);
  delete instance.exchange(nullptr);
}

AudioContext::Access::Access() {
  // The count goes up before the pointer is read. destroy() does the reverse, clearing the pointer
  // and then reading the count, so either this call sees null or destroy() sees the call and
  // waits. Swapping these two lines would open a gap between them.
  callsInFlight.fetch_add(1);
  context_ = instance.load();
  // An engine that exists but has not finished create() is treated as absent. The count stays
  // raised even then, because the destructor lowers it unconditionally.
  if (context_ != nullptr && !context_->built.load()) context_ = nullptr;
}

AudioContext::Access::~Access() { callsInFlight.fetch_sub(1); }

// The writer's callback captures `this` and uses messageThread, which is already set because
// members are initialised in declaration order.
AudioContext::AudioContext()
    : messageThread(std::make_unique<MessageThread>()),
      logDrainer(std::make_unique<RealtimeLogDrainer>()),
      writer(std::make_unique<FileWriterNode>(
          [this](const std::function<void()>& work) { messageThread->call(work); })),
      midiSystem(MidiInputs::forThisMachine()) {
  RealtimeLog::instance();
  LOG(INFO) << "Construct "
            << "AudioContext";
  messageThread->call([this] {
    graph = std::make_unique<ProcessingGraph>();
    player = std::make_unique<juce::AudioProcessorPlayer>(false);
    deviceManager = std::make_unique<EngineDeviceManager>();
    // Asks for no inputs and two outputs. A failure is only remembered here; create() reports it
    // by returning false.
    deviceReady = initAudioDeviceManager(0, 2);
    outputDeviceNames = outputDeviceNamesNow();
  });
}

// After destroy() the graph is already gone, so the teardown is not run twice.
AudioContext::~AudioContext() {
  if (graph != nullptr) tearDown();
  std::ostringstream tid;
  tid << std::this_thread::get_id();
  LOG(INFO) << "release AudioContext, tid " << tid.str();
}

// Opens the device, or widens the open one to at least the requested channels. A negative count
// means keep what is active, or one input and two outputs when no device is open. Returns false
// when JUCE reports an error text.
bool AudioContext::initAudioDeviceManager(int inputs, int outputs) {
  auto* device = deviceManager->getCurrentAudioDevice();
  if (inputs < 0) inputs = device ? device->getActiveInputChannels().countNumberOfSetBits() : 1;
  if (outputs < 0) outputs = device ? device->getActiveOutputChannels().countNumberOfSetBits() : 2;
  juce::String error;
  if (device == nullptr) {
    error = deviceManager->initialise(inputs, outputs, nullptr, true);
  } else {
    auto setup = deviceManager->getAudioDeviceSetup();
    const int activeIn = device->getActiveInputChannels().countNumberOfSetBits();
    const int activeOut = device->getActiveOutputChannels().countNumberOfSetBits();
    // Channels are never taken away: a request for 0 inputs and 2 outputs on a device running 1
    // and 2 gives needs of 1 and 2, so nothing is reopened and the call succeeds.
    const int needIn = std::max(inputs, activeIn);
    const int needOut = std::max(outputs, activeOut);
    if (needIn != activeIn || needOut != activeOut) {
      if (activeIn + activeOut > 0) {
        setup.inputChannels.clear();
        setup.outputChannels.clear();
        setup.inputChannels.setRange(0, needIn, true);
        setup.outputChannels.setRange(0, needOut, true);
        // A direction going from no channels to some may have no device name in the setup yet, so
        // the default device is filled in.
        if (activeIn == 0 && needIn > 0 && setup.inputDeviceName.isEmpty()) {
          setup.inputDeviceName = defaultDeviceName(true);
        }
        if (activeOut == 0 && needOut > 0 && setup.outputDeviceName.isEmpty()) {
          setup.outputDeviceName = defaultDeviceName(false);
        }
        error = deviceManager->setAudioDeviceSetup(setup, true);
      } else {
        error = deviceManager->initialise(inputs, outputs, nullptr, true);
      }
    }
  }
  if (error.isNotEmpty()) return false;
  dumpDeviceInfo();
  return true;
}

bool AudioContext::create() {
  LOG(INFO) << "create";
  if (!deviceReady) return false;
  // A built engine stays as it is.
  if (built.load()) return true;
  // Stays false if the change returns early because there is no device, and then the engine is not
  // marked built.
  bool created = false;
  changeGraph([this, &created] {
    buildMidiInputList();
    keyboardState.addListener(this);
    graph->enableAllBuses();
    auto* device = deviceManager->getCurrentAudioDevice();
    if (device == nullptr) {
      LOG(ERROR) << "Init audio device failed";
      return;
    }
    const int rate = static_cast<int>(device->getCurrentSampleRate());
    audioProperties = {2, rate, sample_format::kFloatPlanar};
    // Must be stored before initializeGraph(), which reads it to construct the limiter, metronome
    // and piano at the device's rate.
    sampleRate.store(rate);
    deviceName = device->getName().toStdString();
    deviceManager->addChangeListener(this);
    writer->setInputAudioProperties(audioProperties);
    initializeGraph();
    startHostLink();
    created = true;
  });
  // Set only after changeGraph() has returned, so an Access never reaches a graph still being
  // assembled.
  built.store(created);
  return created;
}

// Creates the fixed nodes and the first track mixer, then wires them. The typed pointers such as
// masterVolume and limiter are borrowed from the nodes and do not own them, so tearDown() nulls
// them along with the node references.
void AudioContext::initializeGraph() {
  graph->clear(kDeferred);
  const int rate = sampleRate.load();
  outputNode = graph->addNode(
      std::make_unique<Graph::AudioGraphIOProcessor>(Graph::AudioGraphIOProcessor::audioOutputNode),
      {}, kDeferred);
  masterGain = graph->addNode(std::make_unique<GainNode>(), {}, kDeferred);
  masterVolume = static_cast<GainNode*>(masterGain->getProcessor());
  limiterNode = graph->addNode(std::make_unique<PeakLimiterNode>(), {}, kDeferred);
  limiter = static_cast<PeakLimiterNode*>(limiterNode->getProcessor());
  limiter->setNodeId(idOf(limiterNode));
  limiter->setSampleRate(rate);
  metronomeNode = graph->addNode(std::make_unique<MetronomeNode>(rate), {}, kDeferred);
  metronome = static_cast<MetronomeNode*>(metronomeNode->getProcessor());
  pianoNode = graph->addNode(std::make_unique<PianoNode>(rate), {}, kDeferred);
  piano = static_cast<PianoNode*>(pianoNode->getProcessor());
  masterMixer = graph->addNode(std::make_unique<Mixer>(), {}, kDeferred);
  // Track mixer 0 exists from the start and takes master inputs 0 and 1; ensureTrackMixer()
  // continues the same numbering from index 1.
  trackMixers.push_back(graph->addNode(std::make_unique<Mixer>(), {}, kDeferred));
  connect(trackMixers[0]->nodeID, 0, masterMixer->nodeID, 0);
  connect(trackMixers[0]->nodeID, 1, masterMixer->nodeID, 1);
  connectAudioNodes();
}

void AudioContext::connectAudioNodes() {
  connect(metronomeNode->nodeID, 0, masterMixer->nodeID, kMetronomeLeftInput);
  connect(metronomeNode->nodeID, 1, masterMixer->nodeID, kMetronomeRightInput);
  connect(pianoNode->nodeID, 0, masterMixer->nodeID, kPianoLeftInput);
  connect(pianoNode->nodeID, 1, masterMixer->nodeID, kPianoRightInput);
  for (int channel = 0; channel < 2; ++channel) {
    connect(masterMixer->nodeID, channel, masterGain->nodeID, channel);
    connect(masterGain->nodeID, channel, limiterNode->nodeID, channel);
    connect(limiterNode->nodeID, channel, outputNode->nodeID, channel);
  }
}

// A connection the graph refuses is logged and left out of `record`, so a track's record lists
// only connections that were really made and removeTrack() can undo exactly those.
void AudioContext::connect(NodeID source, int sourceChannel, NodeID destination,
                           int destinationChannel, std::vector<Graph::Connection>* record) {
  const Graph::Connection connection{{source, sourceChannel}, {destination, destinationChannel}};
  if (!graph->addConnection(connection, kDeferred)) {
    LOG(ERROR) << "Connect failed " << source.uid << ":" << sourceChannel << " -> "
               << destination.uid << ":" << destinationChannel;
    return;
  }
  if (record != nullptr) record->push_back(connection);
}

// Adds mixers until index `mixer` exists. With one mixer present, asking for index 2 adds 1 and 2,
// on master inputs 2 and 3, then 4 and 5. Index 7 takes 14 and 15, the last pair below the piano's
// inputs.
bool AudioContext::ensureTrackMixer(int mixer) {
  LOG(INFO) << "Mixer size " << trackMixers.size();
  while (static_cast<int>(trackMixers.size()) <= mixer) {
    LOG(INFO) << "Begin add mixer";
    auto node = graph->addNode(std::make_unique<Mixer>(), {}, kDeferred);
    if (node == nullptr) return false;
    LOG(INFO) << "Add mixer node";
    const int index = static_cast<int>(trackMixers.size());
    trackMixers.push_back(node);
    connect(node->nodeID, 0, masterMixer->nodeID, 2 * index);
    connect(node->nodeID, 1, masterMixer->nodeID, 2 * index + 1);
    LOG(INFO) << "Master mixer connect " << 2 * index;
    LOG(INFO) << "Master mixer connect " << 2 * index + 1;
  }
  return true;
}

std::pair<int, int> AudioContext::getConnectingChannels() {
  LOG(INFO) << "getConnectingChannels";
  LOG(INFO) << "Connect state size " << MixerSlots::kSlotCount;
  const auto slots = connectingSlots.claimPair();
  // A negative first slot means no pair was free; nothing was claimed, so there is nothing to
  // release.
  if (slots.first < 0) {
    LOG(INFO) << "getConnectingChannels"
              << " exit";
    return slots;
  }
  // A failed search gives its slots back, so a track that could not be added holds none.
  if (!ensureTrackMixer(MixerSlots::mixerOf(slots.second))) {
    connectingSlots.release(slots.first);
    connectingSlots.release(slots.second);
    return {-1, -1};
  }
  return slots;
}

// Returns the source node's id as the track id, or -1 for an unsupported type or when no mixer
// slots can be had. The whole chain is built in one changeGraph() call, so it is rebuilt into the
// playing graph once.
int AudioContext::addTrack(NodeType type) {
  const auto begin = std::chrono::steady_clock::now();
  if (type != kAISingerNodeType && type != kRawAudioNodeType) return -1;
  int trackId = -1;
  changeGraph([&] {
    const auto [left, right] = getConnectingChannels();
    if (left < 0 || right < 0) {
      LOG(INFO) << "Can not get mixer channels, add track failed";
      return;
    }
    TrackEntry entry;
    entry.type = type;
    entry.leftSlot = left;
    entry.rightSlot = right;
    const int rate = sampleRate.load();
    const bool singing = type == kAISingerNodeType;
    if (singing) {
      entry.chain = {graph->addNode(std::make_unique<AISingerNode>(), {}, kDeferred),
                     graph->addNode(std::make_unique<PresetReverbNode>(rate), {}, kDeferred),
                     graph->addNode(std::make_unique<PanoramaNode>(), {}, kDeferred)};
    } else {
      entry.chain = {graph->addNode(std::make_unique<RawAudioNode>(), {}, kDeferred),
                     graph->addNode(std::make_unique<PanoramaNode>(), {}, kDeferred)};
    }
    const auto& source = entry.chain.front();
    const auto& panorama = entry.chain.back();
    trackId = idOf(source);
    if (singing) {
      // In a singing chain every node is told the track id; in an audio chain the source takes it
      // as its node id and only the panorama node as a track id.
      for (const auto& node : entry.chain) baseOf(node)->setTrackId(trackId);
      graph->aheadRenderer().add(source, entry.chain[1]);
      LOG(INFO) << "AISingerTrack ID-" << trackId << ", Connection(" << left << ", " << right
                << ")";
    } else {
      baseOf(source)->setNodeId(trackId);
      baseOf(panorama)->setTrackId(trackId);
      LOG(INFO) << "RawAudioTrack ID-" << trackId << ", Connection(" << left << ", " << right
                << ")";
    }
    // Wires each node to the next, per channel. A singing chain of three nodes records 4
    // connections here and 2 more into the mixers, 6 in all; an audio chain of two records 4.
    for (int channel = 0; channel < 2; ++channel) {
      for (size_t i = 0; i + 1 < entry.chain.size(); ++i) {
        connect(entry.chain[i]->nodeID, channel, entry.chain[i + 1]->nodeID, channel,
                &entry.connections);
      }
    }
    connect(panorama->nodeID, 0, trackMixers[MixerSlots::mixerOf(left)]->nodeID,
            MixerSlots::inputOf(left), &entry.connections);
    connect(panorama->nodeID, 1, trackMixers[MixerSlots::mixerOf(right)]->nodeID,
            MixerSlots::inputOf(right), &entry.connections);
    ProcessorBase* sourceNode = baseOf(source);
    // Before the position: the clock's position is counted at the device's rate already.
    sourceNode->adoptRate(rate);
    // A track added during playback joins at the master clock's position, set before start() so
    // that it does not begin from its old one.
    if (beat.load()) {
      sourceNode->setPosition(limiter->getPosition());
      sourceNode->start();
    }
    sources.add(singing, sourceNode);
    // Moves the entry away, so `source` and `panorama`, which refer into its chain, must not be
    // used after this line.
    tracks.add(trackId, std::move(entry));
  });
  if (trackId >= 0) {
    const auto elapsed = std::chrono::duration_cast<std::chrono::milliseconds>(
        std::chrono::steady_clock::now() - begin);
    LOG(INFO) << "addTrack"
              << ", "
              << "elapsed time in milliseconds: " << elapsed.count() << " ns";
  }
  return trackId;
}

bool AudioContext::removeTrack(int trackId) {
  // Refused before the cast to unsigned below, which would turn a negative id into a large
  // valid-looking one.
  if (trackId < 0) return false;
  bool removed = false;
  changeGraph([&] {
    if (graph->getNodeForId(NodeID(static_cast<juce::uint32>(trackId))) == nullptr) {
      LOG(ERROR) << "Can not found node " << trackId << " in audio graph";
      return;
    }
    // Being in the graph is not enough: the master limiter has a node id too, but no registry
    // entry, so asking to remove it ends here with false.
    auto entry = tracks.remove(trackId);
    if (!entry) {
      LOG(INFO) << "Remove track " << trackId << " failed";
      return;
    }
    // The audio thread may be seeking through the sources; wait until it is out.
    sources.remove(baseOf(entry->chain.front()));
    if (entry->type == kAISingerNodeType) graph->aheadRenderer().remove(entry->chain.front());
    for (const auto& connection : entry->connections)
      graph->removeConnection(connection, kDeferred);
    // The entry's chain still holds references to the nodes, so they outlive their removal from
    // the graph at least until this change ends.
    for (const auto& node : entry->chain) graph->removeNode(node->nodeID, kDeferred);
    // Released only after the connections are gone, so a slot offered to a new track has nothing
    // of the old one feeding it.
    connectingSlots.release(entry->leftSlot);
    connectingSlots.release(entry->rightSlot);
    if (entry->type == kAISingerNodeType) {
      LOG(INFO) << "Track ID-" << trackId << ", Connection(" << entry->leftSlot << ", "
                << entry->rightSlot << ")";
    }
    removed = true;
  });
  return removed;
}

void AudioContext::Clear() {
  for (NodeType type : {kAISingerNodeType, kRawAudioNodeType}) {
    // Each removal is a graph change of its own and waits for its own rebuild. The fixed nodes and
    // the track mixers stay.
    for (int trackId : tracks.trackIds(type)) removeTrack(trackId);
  }
}

bool AudioContext::clearTrack(int trackId) {
  LOG(INFO) << "clearTrack";
  if (trackId < 0) return false;
  // The graph lookup only decides which message is logged: an id without a registry entry fails
  // either way, here or at the lookup below.
  if (!tracks.typeOf(trackId)) {
    bool inGraph = false;
    messageThread->call([&] {
      inGraph = graph->getNodeForId(NodeID(static_cast<juce::uint32>(trackId))) != nullptr;
    });
    if (!inGraph) {
      LOG(INFO) << "Can not found node " << trackId << " in audio graph";
      return false;
    }
  }
  // Finds singing tracks only, so an audio track's id gives false and its content is left alone.
  auto source = tracks.find<AISingerNode>(kAISingerNodeType, trackId);
  if (!source) {
    LOG(INFO) << "Clear track failed";
    return false;
  }
  return source->clear();
}

int AudioContext::getMasterTrackID() const {
  // Gives 0 while there is no limiter node, that is before create() and after tearDown().
  return limiterNode == nullptr ? 0 : idOf(limiterNode);
}

void AudioContext::changeGraph(const std::function<void()>& change) {
  // The caller is blocked until `change` has run, which is why the callers' lambdas may capture
  // locals such as trackId and removed by reference.
  messageThread->call(change);
  // The deferred rebuild was queued on the message thread during the change; a second call
  // returns once it has run, so the change is playing when this returns.
  messageThread->call([] {});
}

// Call it without holding an Access: the wait below would then never see the count reach zero.
void AudioContext::destroy() {
  // The render thread drives the graph that is about to go.
  cancelExport();
  midiInputs.clear();
  keyboardState.removeListener(this);
  ContextBridge::audio_exit.exchange(true);
  {
    std::lock_guard lock(creationMutex);
    // From here a new Access comes up empty, so the number of calls holding the engine can only
    // fall.
    instance.store(nullptr);
  }
  // Facade calls that found the engine before it was unpublished finish first.
  while (callsInFlight.load() != 0) std::this_thread::yield();
  LOG(INFO) << "destroy";
  tearDown();
  // Relies on the engine having been made with new in getInstance(). No member may be touched
  // after this.
  delete this;
}

void AudioContext::tearDown() {
  messageThread->call([this] {
    // Detaches the graph from the player first, so the audio callback stops rendering it before
    // its nodes are released.
    player->setProcessor(nullptr);
    endHostLink();
    graph->removeAllChangeListeners();
    deviceManager->removeChangeListener(this);
    deviceManager->removeAudioCallback(player.get());
    // The callback has been removed by now, so the device manager can go before the player it was
    // calling.
    deviceManager.reset();
    player.reset();
    tracks.clear();
    trackMixers.clear();
    metronomeNode = pianoNode = masterMixer = masterGain = limiterNode = outputNode = nullptr;
    metronome = nullptr;
    piano = nullptr;
    masterVolume = nullptr;
    limiter = nullptr;
    // Goes last, after the registry, the mixers and the fixed node references have let go of their
    // nodes and the borrowed pointers are null. A null graph also tells the destructor that the
    // teardown is done.
    graph.reset();
  });
  built.store(false);
}

}  // namespace audio
