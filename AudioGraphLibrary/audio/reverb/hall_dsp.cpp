/*
 * Runs the hall engine: requested settings are stored first and reach the sound only when audio is
 * rendered. Setters and presets write to the parameter store alone; run() passes the changed
 * values through apply() to the two models and the mix levels, then renders in chunks that fit the
 * work buffers. In each chunk the early reflections are computed from the input, a share of them
 * is added to the input of the late model, and dry, early and late signals are mixed last.
 */
#include "audio/reverb/hall_dsp.h"

namespace audio::hall {

namespace {
// Modulation below this is taken as a tiny one rather than none.
constexpr float kSmallestModulation = 1.1920929e-7f;
constexpr double kLeastModulationFactor = 0.001;
}  // namespace

const std::array<ParameterRange, kParameterCount>& parameterRanges() {
  // Rows are found by Parameter index, so their order must follow the enum. A row left out still
  // compiles and leaves a null name and zero limits at the end of the table.
  static const std::array<ParameterRange, kParameterCount> ranges{{
      {"dryLevel", 0, 100},
      {"earlyLevel", 0, 100},
      {"lateLevel", 0, 100},
      {"size", 10, 100},
      {"width", 0, 100},
      {"predelay", 0, 100},
      {"diffusion", 0, 100},
      {"lowCut", 0, 500},
      {"lowCrossover", 20, 1000},
      {"lowDecayFactor", 0.5f, 3},
      {"highCut", 1000, 20000},
      {"highCrossover", 1000, 20000},
      {"highDecayFactor", 0.1f, 1},
      {"spin", 0, 10},
      {"wander", 0, 40},
      {"decay", 0.1f, 10},
      {"earlySend", 0, 100},
      {"modulation", 0, 100},
  }};
  return ranges;
}

const std::array<PresetRow<kParameterCount>, 2>& presets() {
  static const std::array<PresetRow<kParameterCount>, 2> rows{{
      {"Large Vocal Hall",
       {0, 10, 20, 40, 100, 12, 80, 4, 700, 2.25f, 6250, 4600, 0.3f, 2.1f, 17, 2.4f, 23, 10}},
      {"Small Vocal Hall",
       {0, 10, 20, 24, 80, 4, 60, 4, 500, 1.25f, 6250, 5200, 0.35f, 3.1f, 15, 1.2f, 23, 10}},
  }};
  return rows;
}

HallDSP::HallDSP(double sampleRate)
    : sampleRate_(sampleRate),
      params_(presets()[0].values),
      earlyL_(kMaxChunkFrames),
      earlyR_(kMaxChunkFrames),
      lateInL_(kMaxChunkFrames),
      lateInR_(kMaxChunkFrames),
      lateL_(kMaxChunkFrames),
      lateR_(kMaxChunkFrames) {
  // Only fixed settings are made here. The store starts with every value marked as not yet
  // applied, so the first run sends the whole of preset 0 to the models.
  setUpEarlyReflections(early_, sampleRate_);
  setUpLateModel(late_, sampleRate_);
}

void HallDSP::setParameterValue(unsigned index, float value) { params_.set(index, value); }

// A row outside the table is ignored and the current values stay.
void HallDSP::InitParams(int row) {
  if (row < 0 || row >= static_cast<int>(presets().size())) return;
  params_.load(presets()[row].values);
}

// The next run skips values that have not changed, so the models must carry their settings over to
// the new rate themselves.
void HallDSP::sampleRateChanged(double rate) {
  early_.setSampleRate(rate);
  late_.setSampleRate(rate);
}

void HallDSP::mute() {
  early_.mute();
  late_.mute();
}

void HallDSP::apply(unsigned index, float value) {
  switch (index) {
    case kDryLevel:
      dryLevel_ = value / 100.0f;
      break;
    case kEarlyLevel:
      earlyLevel_ = value / 100.0f;
      break;
    case kLateLevel:
      lateLevel_ = value / 100.0f;
      break;
    case kSize:
      // One size drives both models on different scales: 40 gives a factor of 4.0 for the early
      // reflections and 0.5 for the late model.
      early_.setRSFactor(value / 10.0);
      late_.setRSFactor(value / 80.0);
      break;
    case kWidth:
      early_.setwidth(value / 100.0);
      late_.setwidth(value / 100.0);
      break;
    case kPredelay:
      late_.setPreDelay(value);
      break;
    case kDiffusion:
      // Dividing by 140 keeps both coefficients well below 1: the top of the range, 100, gives
      // about 0.71.
      late_.setidiffusion1(value / 140.0);
      late_.setapfeedback(value / 140.0);
      break;
    case kLowCut:
      early_.setoutputhpf(value);
      late_.setoutputhpf(value);
      break;
    case kLowCrossover:
      late_.setxover_low(value);
      break;
    case kLowDecayFactor:
      late_.setrt60_factor_low(value);
      break;
    case kHighCut:
      early_.setoutputlpf(value);
      late_.setoutputlpf(value);
      break;
    case kHighCrossover:
      late_.setxover_high(value);
      break;
    case kHighDecayFactor:
      late_.setrt60_factor_high(value);
      break;
    case kSpin:
      late_.setspin(value);
      break;
    case kWander:
      late_.setwander(value);
      break;
    case kDecay:
      late_.setrt60(value);
      break;
    case kEarlySend:
      earlySend_ = value / 100.0f;
      break;
    case kModulation: {
      // Zero modulation becomes a factor of 0.001 instead of 0, while a value of 10 gives 0.1.
      const double factor = value < kSmallestModulation ? kLeastModulationFactor : value / 100.0;
      late_.setspinfactor(factor);
      late_.setlfofactor(factor);
      break;
    }
    default:
      break;
  }
}

void HallDSP::run(const float** inputs, float** outputs, unsigned frames) {
  params_.applyChanged([this](unsigned index, float value) { apply(index, value); });
  forEachChunk(frames, [&](unsigned offset, unsigned count) {
    render(inputs[0] + offset, inputs[1] + offset, outputs[0] + offset, outputs[1] + offset, count);
  });
}

void HallDSP::render(const float* inL, const float* inR, float* outL, float* outR,
                     unsigned frames) {
  const float* const input[2] = {inL, inR};
  const float* const early[2] = {earlyL_.data(), earlyR_.data()};
  float* const lateIn[2] = {lateInL_.data(), lateInR_.data()};
  const float* const late[2] = {lateL_.data(), lateR_.data()};
  float* const out[2] = {outL, outR};
  // Both models write to work buffers and the output is written last, so the input is still intact
  // for the dry signal when a channel is rendered in place.
  early_.processreplace(inL, inR, earlyL_.data(), earlyR_.data(), frames);
  sendEarlyToLate(earlySend_, early, input, lateIn, frames);
  late_.processreplace(lateIn[0], lateIn[1], lateL_.data(), lateR_.data(), frames);
  mixEarlyLate({dryLevel_, earlyLevel_, lateLevel_}, input, early, late, out, frames);
}

}  // namespace audio::hall
