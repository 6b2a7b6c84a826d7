/*
 * Generates a square wave and lets an envelope cut it into clicks at the beats. For each block,
 * findClick works out from the position and the maps alone whether a beat has just begun and
 * whether it is accented; processBlock then sets the pitch, opens or releases the envelope and
 * moves the position on. Only the oscillator phase and the envelope carry over between blocks. A
 * beat is caught by the block that starts less than one block length after it, so jumps in
 * position need no resetting of beat counters.
 */
#include "audio/MetronomeNode.h"

#include <cmath>
#include <limits>
#include <numbers>

#include "audio/realtime_log.h"

namespace audio {

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// With no attack and full sustain, the click is at full level from its first sample. It holds
// until the first block without a beat releases it, then fades over 0.02 seconds.
const juce::ADSR::Parameters kClickEnvelope{0.0f, 0.05f, 1.0f, 0.02f};
constexpr int kCountInBars = 2;

// Seconds of one beat (a 1/denominator note) at `bpm`.
double BeatSeconds(double bpm, int denominator) { return 60.0 / bpm * 4.0 / denominator; }

// The entry in effect at `time`: the last whose time is at or before it, else the last entry.
template <typename Entry, typename TimeOf>
std::size_t InEffect(const std::vector<Entry>& entries, double time, TimeOf timeOf) {
  // Each entry holds from its own time up to, but not including, the next: with entries at 0 and
  // 10 seconds, time 10 selects the second.
  for (std::size_t i = 0; i + 1 < entries.size(); ++i) {
    if (timeOf(entries[i]) <= time && time < timeOf(entries[i + 1])) {
      return i;
    }
  }
  // The list must not be empty, because size() - 1 would wrap around; processBlock returns before
  // searching empty maps.
  return entries.size() - 1;
}

double TempoTime(const MetronomeNode::Tempo& tempo) { return tempo.first; }
double SignatureTime(const MetronomeNode::Signature& signature) { return std::get<0>(signature); }

}  // namespace

MetronomeNode::MetronomeNode(int sampleRate) : oscillatorRate_(sampleRate) {
  setSampleRate(sampleRate);
  rescalePositionTo(sampleRate);
  // The phase step per sample: at 48000 Hz, an 800 Hz wave takes 60 samples per cycle.
  phaseIncrement_.store(kTwoPi * kBeatFrequency / sampleRate);
  envelope_.setSampleRate(sampleRate);
  envelope_.setParameters(kClickEnvelope);
  envelopeRate_ = sampleRate;
}

void MetronomeNode::SetSongTempos(std::vector<Tempo> tempos) {
  tempos_.edit([&](auto& list) { list = std::move(tempos); });
}

void MetronomeNode::SetSongBeats(std::vector<Signature> signatures) {
  signatures_.edit([&](auto& list) { list = std::move(signatures); });
}

void MetronomeNode::SampleRateChange(int rate) {
  if (rate <= 0) {
    return;
  }
  rescalePositionTo(rate);
  setSampleRate(rate);
  oscillatorRate_.store(rate);
  phaseIncrement_.store(kTwoPi * kBeatFrequency / rate);
}

void MetronomeNode::processBlock(juce::AudioBuffer<float>& buffer, juce::MidiBuffer&) {
  if (!isPlaying()) {
    return;
  }
  const int frames = buffer.getNumSamples();
  // The position keeps moving while the metronome is off, so clicks fall on the right beats when
  // it is switched on mid-song.
  if (!is_on()) {
    if (!buffer.hasBeenCleared()) {
      buffer.clear();
    }
    advancePosition(frames);
    return;
  }
  const auto& tempos = tempos_.play();
  const auto& signatures = signatures_.play();
  if (tempos.empty() || signatures.empty()) {
    buffer.clear();
    return;
  }
  // The click's length follows the engine rate, adopted here where the envelope lives.
  const int rate = sampleRate();
  if (envelopeRate_ != rate) {
    envelope_.setSampleRate(rate);
    envelopeRate_ = rate;
  }
  const Click click = findClick(tempos, signatures, getPosition(), frames);
  const double frequency = click.accent ? kAccentFrequency : kBeatFrequency;
  // Only the step changes with the pitch. phase_ carries on, so the wave continues from where the
  // last block left it.
  phaseIncrement_.store(kTwoPi * frequency / oscillatorRate_.load());
  float* left = buffer.getWritePointer(0);
  fillSquare(left, frames);
  if (click.trigger) {
    envelope_.noteOn();
  } else if (envelope_.isActive()) {
    envelope_.noteOff();
  }
  // The wave is written in every block and the envelope silences it between clicks. It is applied
  // before channel 0 is copied, so the other channels receive the shaped click.
  envelope_.applyEnvelopeToBuffer(buffer, 0, frames);
  for (int channel = 1; channel < buffer.getNumChannels(); ++channel) {
    buffer.copyFrom(channel, 0, buffer, 0, 0, frames);
  }
  advancePosition(frames);
}

void MetronomeNode::fillSquare(float* samples, int frames) {
  const float amplitude = amplitude_.load();
  const double increment = phaseIncrement_.load();
  for (int i = 0; i < frames; ++i) {
    samples[i] = phase_ <= std::numbers::pi ? -amplitude : amplitude;
    phase_ += increment;
    // One subtraction is enough while the step is below a full cycle, that is, while the click
    // frequency is below the sample rate.
    if (phase_ >= kTwoPi) {
      phase_ -= kTwoPi;
    }
  }
}

MetronomeNode::Click MetronomeNode::findClick(const std::vector<Tempo>& tempos,
                                              const std::vector<Signature>& signatures,
                                              int position, int frames) const {
  const double rate = sampleRate();
  double t = position / rate;
  std::int64_t d = position;
  if (t < 0) {
    const auto& [firstTime, firstNumerator, firstDenominator] = signatures.front();
    // The count-in is mapped onto the first bars of the song. In 4/4 at 120 beats per minute it
    // lasts 4 seconds, so a position of -1 second is looked up as 3 seconds, which is beat 6
    // counted from 0 and unaccented.
    const double countIn =
        kCountInBars * firstNumerator * BeatSeconds(tempos.front().second, firstDenominator);
    t = countIn - std::fabs(t);
    d = static_cast<std::int64_t>(countIn * rate) - std::abs(static_cast<std::int64_t>(position));
  }
  const auto& [signatureTime, numerator, denominator] =
      signatures[InEffect(signatures, t, SignatureTime)];
  // The block starts less than its own length after the signature, so this is the first beat of a
  // bar and is accented without counting.
  if ((t - signatureTime) * rate < frames) {
    return {true, true};
  }
  const std::size_t tempoIndex = InEffect(tempos, signatureTime, TempoTime);
  // No tempo change follows, so beats are equally long and whole-frame division finds the beat
  // without walking through the song.
  if (tempoIndex + 1 == tempos.size()) {
    const auto beat =
        static_cast<std::int64_t>(BeatSeconds(tempos[tempoIndex].second, denominator) * rate);
    // An extremely fast tempo can round the beat down to 0 frames, which must not reach the
    // division below.
    if (beat <= 0) {
      return {};
    }
    const std::int64_t k = d - static_cast<std::int64_t>(signatureTime * rate);
    const std::int64_t index = k / beat;
    // At 48000 Hz and 120 beats per minute, a quarter note is 24000 frames. With the signature at
    // 0, position 96100 gives index 4 and remainder 100, so a 256-frame block clicks, accented in
    // 4/4.
    if (k % beat < frames) {
      AUDIO_RT_LOG(INFO) << "Last tempo wave on";
      return {true, index % numerator == 0};
    }
    return {};
  }
  // Tempo changes after the signature: walk beat by beat, each beat measured in parts at the
  // tempo of every region it crosses.
  double beatStart = signatureTime;
  std::int64_t count = 0;
  while (beatStart <= t) {
    if ((t - beatStart) * rate < frames) {
      AUDIO_RT_LOG(INFO) << "Wave on";
      const bool accent = count % numerator == 0;
      if (accent) {
        AUDIO_RT_LOG(INFO) << "First beat";
      }
      return {true, accent};
    }
    double remaining = 1.0;
    // remaining is the part of the beat still to be placed. If 120 changes to 60 beats per minute
    // at 10.25 seconds, a quarter note begun at 10.0 uses half of itself by then and the other
    // half takes 0.5 seconds, ending at 10.75.
    while (remaining > 0.0) {
      const std::size_t region = InEffect(tempos, beatStart, TempoTime);
      const double beatLength = BeatSeconds(tempos[region].second, denominator);
      // The last region has no end, so a beat that reaches it is always completed and the loop
      // finishes.
      const double regionEnd = region + 1 < tempos.size() && tempos[region + 1].first > beatStart
                                   ? tempos[region + 1].first
                                   : std::numeric_limits<double>::infinity();
      if (beatStart + remaining * beatLength <= regionEnd) {
        beatStart += remaining * beatLength;
        remaining = 0.0;
      } else {
        remaining -= (regionEnd - beatStart) / beatLength;
        // Landing exactly on the next entry's time makes InEffect choose that tempo on the next
        // pass.
        beatStart = regionEnd;
      }
    }
    ++count;
  }
  // The walk has passed t without finding a beat start within one block before it, so the block
  // lies inside a beat.
  return {};
}

}  // namespace audio
