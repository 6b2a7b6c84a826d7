/*
 * Plays piano notes from shared samples: regular voices, plus short auditions of single keys.
 * PlayPitch and Tap only queue a request; processBlock applies the queue first and then renders
 * voices and auditions chunk by chunk into the same buffer. The samples belong to one PianoSamples
 * instance, so a rate set through any node reaches them all.
 */
#include "audio/piano_node.h"

#include <glog/logging.h>

#include "audio/piano_samples.h"

namespace audio {

namespace {

constexpr std::size_t kRequestCapacity = 256;

}  // namespace

PianoNode::PianoNode(int sampleRate) : requests_(kRequestCapacity) {
  setSampleRate(sampleRate);
  PianoSamples::instance().setSampleRate(sampleRate);
}

void PianoNode::prepareToPlay(double sampleRate, int maximumBlockSize) {
  ProcessorBase::prepareToPlay(sampleRate, maximumBlockSize);
  // Rendering is cut into chunks of at most kMaxChunkFrames, so the voices need no room for more.
  voices_.prepare(sampleRate, std::min(maximumBlockSize, kMaxChunkFrames));
}

bool PianoNode::LoadPitch(std::vector<unsigned char> bytes, int key) {
  if (!PianoSamples::hasKey(key)) {
    LOG(INFO) << "LoadPitch"
              << ", index " << key;
    return false;
  }
  return PianoSamples::instance().load(key, std::move(bytes));
}

void PianoNode::PlayPitch(int key) {
  // Checked before queueing because applyRequests uses the key as an index unchecked.
  if (PianoSamples::hasKey(key)) {
    requests_.push({RequestKind::kPlayPitch, key, true});
  }
}

void PianoNode::Tap(int key, bool on) {
  if (PianoSamples::hasKey(key)) {
    requests_.push({RequestKind::kTap, key, on});
  }
}

void PianoNode::SampleRateChange(int rate) {
  if (rate > 0) {
    setSampleRate(rate);
    PianoSamples::instance().setSampleRate(rate);
  }
}

void PianoNode::applyRequests() {
  Request request;
  while (requests_.pop(request)) {
    Audition& audition = auditions_[request.key];
    if (request.kind == RequestKind::kPlayPitch) {
      // Repeating the latest key does not restart it; lastKey_ returns to -1 when an audition runs
      // out, and the key can then play again.
      if (request.key != lastKey_) {
        lastKey_ = request.key;
        audition = {true, 0};
      }
    } else {
      audition.playing = request.on;
      if (request.on) {
        audition.position = 0;
      }
    }
  }
}

void PianoNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  // Auditions are added to the buffer, so old content has to go first.
  buffer.clear();
  applyRequests();
  const int frames = buffer.getNumSamples();
  for (int start = 0; start < frames; start += kMaxChunkFrames) {
    const int count = std::min(kMaxChunkFrames, frames - start);
    voices_.render(buffer, start, count);
    renderAuditions(buffer, start, count);
  }
}

// An audition lasts a quarter of the sample's values (half its frames) and fades in a straight
// line from full level at the sample's start to silence at that length.
void PianoNode::renderAuditions(juce::AudioBuffer<float>& buffer, int start, int frames) {
  const PianoSamples::Reader reader(PianoSamples::instance());
  float* left = buffer.getWritePointer(0);
  float* right = buffer.getWritePointer(1);
  for (int key = 0; key < KeyVoices::kKeys; ++key) {
    Audition& audition = auditions_[key];
    if (!audition.playing) {
      continue;
    }
    const PianoSamples::Sample* sample = reader.sample(key);
    const std::int64_t length = sample == nullptr ? 0 : sample->length() / 4;
    // A chunk that would pass the end is dropped whole: with length 1000 and chunks of 300, 900
    // frames sound. A missing sample has length 0 and so leaves here before it is dereferenced.
    if (audition.position + frames > length) {
      audition.playing = false;
      lastKey_ = -1;
      continue;
    }
    const float* values = sample->values.data();
    for (int j = 0; j < frames; ++j) {
      const std::int64_t frame = audition.position + j;
      // With length 1000, frame 0 has gain 1 and frame 500 has 0.5.
      const auto gain = static_cast<float>(length - frame) / static_cast<float>(length);
      // Values are interleaved, left before right.
      left[start + j] += values[2 * frame] * gain;
      right[start + j] += values[2 * frame + 1] * gain;
    }
    audition.position += frames;
  }
}

}  // namespace audio
