/*
 * Runs the room engine: filtered input feeds the early reflections, and the same filtered input
 * plus a share of those reflections feeds the late model. The output mixes both with the
 * unfiltered input. Setters and presets only fill the parameter store, and run() applies what
 * changed before it renders in chunks. Most parameters map to one or two model settings, but the
 * bass boost depends on size, boost and decay together and is worked out again when one of them
 * changes.
 */
#include "audio/reverb/room_dsp.h"

#include <algorithm>
#include <cmath>

namespace audio::room {

const std::array<ParameterRange, kParameterCount>& parameterRanges() {
  // Kept in Parameter order, as the index is the only link between a row and its parameter.
  static const std::array<ParameterRange, kParameterCount> ranges{{
      {"dryLevel", 0, 100},
      {"earlyLevel", 0, 100},
      {"earlySend", 0, 100},
      {"lateLevel", 0, 100},
      {"size", 5, 40},
      {"width", 0, 120},
      {"predelay", 0, 100},
      {"decay", 0.1f, 10},
      {"diffusion", 0, 100},
      {"spin", 0, 10},
      {"wander", 0, 40},
      {"highCut", 1000, 20000},
      {"earlyDamping", 1000, 20000},
      {"lateDamping", 1000, 20000},
      {"boost", 0, 100},
      {"boostFrequency", 50, 1000},
      {"lowCut", 0, 1000},
  }};
  return ranges;
}

const std::array<PresetRow<kParameterCount>, 2>& presets() {
  static const std::array<PresetRow<kParameterCount>, 2> rows{{
      {"Large Vocal Room",
       {0, 10, 20, 20, 20, 100, 4, 1, 98, 3.1f, 12, 16000, 7000, 5000, 0, 400, 101}},
      {"Medium Vocal Room",
       {0, 10, 20, 20, 12, 100, 2, 0.6f, 92, 2.7f, 12, 16000, 8000, 6000, 0, 400, 94}},
  }};
  return rows;
}

RoomDSP::RoomDSP(double sampleRate)
    : sampleRate_(sampleRate),
      params_(presets()[0].values),
      filteredL_(kMaxChunkFrames),
      filteredR_(kMaxChunkFrames),
      earlyL_(kMaxChunkFrames),
      earlyR_(kMaxChunkFrames),
      lateInL_(kMaxChunkFrames),
      lateInR_(kMaxChunkFrames),
      lateL_(kMaxChunkFrames),
      lateR_(kMaxChunkFrames) {
  setUpEarlyReflections(early_, sampleRate_);
  setUpLateModel(late_, sampleRate_);
  // Needed although both models already have the rate: it also gives the input filters their rate
  // and the cut-offs of preset 0.
  sampleRateChanged(sampleRate_);
}

void RoomDSP::setParameterValue(unsigned index, float value) { params_.set(index, value); }

void RoomDSP::InitParams(int row) {
  if (row < 0 || row >= static_cast<int>(presets().size())) return;
  params_.load(presets()[row].values);
}

void RoomDSP::setInputHPF(float hz) { inputFilters_.setHighPass(hz); }

void RoomDSP::setInputLPF(float hz) { inputFilters_.setLowPass(hz); }

void RoomDSP::sampleRateChanged(double rate) {
  sampleRate_ = rate;
  inputFilters_.setRate(rate);
  early_.setSampleRate(rate);
  late_.setSampleRate(rate);
  // Must follow setRate(), since the cut-offs are clamped and computed with the stored rate. The
  // next run would not send them again if their values are unchanged.
  setInputLPF(params_.get(kHighCut));
  setInputHPF(params_.get(kLowCut));
}

void RoomDSP::mute() {
  early_.mute();
  late_.mute();
}

// Reads the requested values from the store, not the applied ones, so after a preset load the
// first call already sees the new size, boost and decay, and later calls in that pass give the
// same result.
void RoomDSP::updateBassBoost() {
  const double size = params_.get(kSize);
  const double boost = params_.get(kBoost);
  const double decay = params_.get(kDecay);
  // Grows with size and boost and falls with decay: size 20, boost 50 and decay 1 give 2 x 2.5 =
  // 5, and decay 4 divides that by 8 to 0.625. Decay is a divisor and must stay above 0.
  late_.setbassboost(static_cast<float>((size / 10.0) * ((boost / 20.0) / std::pow(decay, 1.5))));
}

void RoomDSP::apply(unsigned index, float value) {
  switch (index) {
    case kDryLevel:
      dryLevel_ = value / 100.0f;
      break;
    case kEarlyLevel:
      earlyLevel_ = value / 100.0f;
      break;
    case kEarlySend:
      earlySend_ = value / 100.0f;
      break;
    case kLateLevel:
      lateLevel_ = value / 100.0f;
      break;
    case kSize:
      early_.setRSFactor(value / 10.0);
      late_.setRSFactor(value / 10.0);
      updateBassBoost();
      break;
    case kWidth:
      // The two widths scale differently: 120 gives 1.0 for the early reflections and 1.2 for the
      // late model.
      early_.setwidth(value / 120.0);
      late_.setwidth(value / 100.0);
      break;
    case kPredelay:
      late_.setPreDelay(value);
      break;
    case kDecay:
      late_.setrt60(value);
      updateBassBoost();
      break;
    case kDiffusion:
      late_.setidiffusion1(value / 120.0);
      late_.setodiffusion1(value / 120.0);
      break;
    case kSpin:
      late_.setspin(value);
      // Follows a quarter circle, rising fast at first and flattening towards the top: 0 gives 0,
      // 2 gives 3 and 10 gives 5. A negative spin would make the root's argument negative and the
      // result NaN.
      late_.setspin2(std::sqrt(100.0 - (10.0 - value) * (10.0 - value)) * 0.5);
      break;
    case kWander: {
      // Maps 0 to 40 onto 0.1 to 0.3, so the models keep some wander even at 0; 12 gives 0.16.
      const double wander = value / 200.0 + 0.1;
      late_.setwander(wander);
      late_.setwander2(wander);
      break;
    }
    case kHighCut:
      setInputLPF(value);
      break;
    case kEarlyDamping:
      early_.setoutputlpf(value);
      break;
    case kLateDamping:
      late_.setdamp(value);
      late_.setoutputdamp(value);
      break;
    case kBoost:
      updateBassBoost();
      break;
    case kBoostFrequency:
      late_.setdamp2(value);
      break;
    case kLowCut:
      setInputHPF(value);
      break;
    default:
      break;
  }
}

void RoomDSP::run(const float** inputs, float** outputs, unsigned frames) {
  // Comes before the chunks so that the filters, models and levels stay constant through the whole
  // run.
  params_.applyChanged([this](unsigned index, float value) { apply(index, value); });
  forEachChunk(frames, [&](unsigned offset, unsigned count) {
    render(inputs[0] + offset, inputs[1] + offset, outputs[0] + offset, outputs[1] + offset, count);
  });
}

void RoomDSP::render(const float* inL, const float* inR, float* outL, float* outR,
                     unsigned frames) {
  const float* const input[2] = {inL, inR};
  float* filtered[2] = {filteredL_.data(), filteredR_.data()};
  // Filters into separate buffers because the mix at the end still needs the unfiltered input for
  // its dry part.
  inputFilters_.process(input, filtered, frames);
  const float* const early[2] = {earlyL_.data(), earlyR_.data()};
  float* const lateIn[2] = {lateInL_.data(), lateInR_.data()};
  const float* const late[2] = {lateL_.data(), lateR_.data()};
  float* const out[2] = {outL, outR};
  early_.processreplace(filtered[0], filtered[1], earlyL_.data(), earlyR_.data(), frames);
  // Takes the filtered signal, not the raw input, so the cut-offs act on the late model too.
  sendEarlyToLate(earlySend_, early, filtered, lateIn, frames);
  late_.processreplace(lateIn[0], lateIn[1], lateL_.data(), lateR_.data(), frames);
  mixEarlyLate({dryLevel_, earlyLevel_, lateLevel_}, input, early, late, out, frames);
}

}  // namespace audio::room
