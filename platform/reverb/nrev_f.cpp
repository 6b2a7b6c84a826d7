/*
 * Builds the comb and all-pass reverberators from a table of delay times and keeps their lengths
 * and gains in step with the rate, the size factor and the decay time. The constructor allocates
 * each section for its largest size, so later changes only call setsize. A new rate or size
 * reaches setFsFactors through the base class, which resizes the sections and then recomputes the
 * comb gains; a new decay time needs the gains alone.
 */
#include "nrev_f.h"

#include <algorithm>

namespace fv3 {

namespace {
constexpr double kMinRsFactor = 0.25;
constexpr double kMaxRsFactor = 2.0;
constexpr double kAllpassFeedback = 0.7;
// Upper bounds for the delay times in the layouts below, used to size the buffers. The longest
// comb, 46.3 ms, reaches 92.6 ms at the largest size factor of 2, within the 100 ms allowed for; a
// layout with longer times must raise these.
constexpr double kLongestCombMs = 50.0;
constexpr double kLongestAllpassMs = 8.0;

const nrev_f::Layout& nrevLayout();
const nrev_f::Layout& nrevbLayout();

template <class Section>
std::vector<Section> makeSections(int count, long capacity) {
  std::vector<Section> sections;
  sections.reserve(static_cast<std::size_t>(count));
  for (int i = 0; i < count; ++i) sections.emplace_back(capacity);
  return sections;
}
}  // namespace

nrev_f::nrev_f() : nrev_f(nrevLayout()) {}

nrev_f::nrev_f(const Layout& layout)
    : revbase_f(kMinRsFactor, kMaxRsFactor),
      layout_(layout),
      combs_(makeSections<comb_f>(layout.combs, capacityFor(kLongestCombMs, kMaxRsFactor))),
      firstChain_{
          makeSections<allpass_f>(kFirstChain, capacityFor(kLongestAllpassMs, kMaxRsFactor)),
          makeSections<allpass_f>(kFirstChain, capacityFor(kLongestAllpassMs, kMaxRsFactor))},
      secondChain_{
          makeSections<allpass_f>(layout.secondChain, capacityFor(kLongestAllpassMs, kMaxRsFactor)),
          makeSections<allpass_f>(layout.secondChain,
                                  capacityFor(kLongestAllpassMs, kMaxRsFactor))},
      bankL_(kBlockFrames),
      bankR_(kBlockFrames),
      mono_(kBlockFrames) {
  setdryr(0.0);
  for (auto& chain : firstChain_) {
    for (auto& section : chain) section.setfeedback(kAllpassFeedback);
  }
  for (auto& chain : secondChain_) {
    for (auto& section : chain) section.setfeedback(kAllpassFeedback);
  }
  // A virtual call made during construction stops at this class, so an override in a derived class
  // would not run here.
  setFsFactors();
}

nrevb_f::nrevb_f() : nrev_f(nrevbLayout()) {}

void nrev_f::setrt60(double seconds) {
  rt60_ = clampRt60(seconds);
  updateGains();
}

void nrev_f::setFsFactors() {
  for (int c = 0; c < layout_.combs; ++c) combs_[c].setsize(lengthOf(layout_.combMs[c]));
  for (int ch = 0; ch < 2; ++ch) {
    for (int s = 0; s < kFirstChain; ++s) {
      firstChain_[ch][s].setsize(lengthOf(layout_.firstChainMs[ch][s]));
    }
    for (int s = 0; s < layout_.secondChain; ++s) {
      secondChain_[ch][s].setsize(lengthOf(layout_.secondChainMs[ch][s]));
    }
  }
  // Must follow the resizing, because the gains are computed from the new comb lengths.
  updateGains();
}

void nrev_f::updateGains() {
  for (auto& comb : combs_) {
    // Each comb gets a gain for its own length in whole samples, as a longer comb recirculates
    // less often and must lose more per pass to decay in the same time.
    comb.setfeedback(decayGain(static_cast<double>(comb.getsize()), rt60_, getSampleRate()));
  }
}

void nrev_f::mute() {
  revbase_f::mute();
  for (auto& comb : combs_) comb.mute();
  for (auto* chains : {&firstChain_, &secondChain_}) {
    for (auto& chain : *chains) {
      for (auto& section : chain) section.mute();
    }
  }
  dampState_ = {};
}

void nrev_f::processloop2(long count, float* inputL, float* inputR, float* outputL,
                          float* outputR) {
  renderLoop(count, inputL, inputR, outputL, outputR, [](int, float value) { return value; });
}

namespace {
// Comb lengths in the proportions Schroeder recommends (about 1 : 1.5, mutually prime in
// samples); all-passes short enough to diffuse without audible echoes.
const nrev_f::Layout& nrevLayout() {
  // A local static is built on first use, so a reverberator constructed during static
  // initialisation still finds its layout. The trailing zeros only fill the fixed-size arrays: the
  // loops stop at combs and secondChain.
  static const nrev_f::Layout layout{
      .combs = 6,
      .combMs = {29.3, 31.9, 34.1, 36.7, 39.7, 43.1, 0.0, 0.0},
      .stereoSplit = 0,
      .firstChainMs = {{{5.3, 3.1, 1.7}, {5.9, 3.5, 1.3}}},
      .secondChain = 1,
      .secondChainMs = {{{0.9, 0.0}, {1.1, 0.0}}},
  };
  return layout;
}

const nrev_f::Layout& nrevbLayout() {
  // With a split at 4, the first four times belong to the left comb bank and the last four to the
  // right.
  static const nrev_f::Layout layout{
      .combs = 8,
      .combMs = {27.1, 35.3, 29.9, 37.9, 32.3, 40.7, 43.9, 46.3},
      .stereoSplit = 4,
      .firstChainMs = {{{6.1, 3.7, 1.9}, {6.7, 4.1, 1.5}}},
      .secondChain = 2,
      .secondChainMs = {{{1.3, 0.7}, {1.1, 0.8}}},
  };
  return layout;
}
}  // namespace

}  // namespace fv3
