/*
 * Loads constant-valued samples into the piano, so that the level of an output frame shows
 * directly which keys sound and how far they have faded. Auditions fade out by themselves, while
 * held notes keep their level until released. The samples live in one instance shared by the whole
 * process, so each test that loads them also clears it.
 */
#include "audio/piano_node.h"

#include <gtest/gtest.h>

#include <span>

#include "audio/piano_samples.h"
#include "audio_fixtures.h"
#include "log_capture.h"
#include "signal_measures.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
// 2.3 s × 48000 is just below 110400 in double precision, so a sample holds 110399 frames
// (220798 values) and an audition a quarter of those values.
constexpr int kSampleValues = 220798;
// Two values make a stereo frame, so a quarter of the values is half the frames: 55199, or about
// 1.15 s.
constexpr int kAuditionFrames = kSampleValues / 4;

std::vector<unsigned char> ConstantSample(float value) {
  // The cast truncates, which is where 110399 comes from.
  const int frames = static_cast<int>(audio::PianoSamples::kSampleSeconds * kRate);
  return cantiva::test::MakeWavBytes(std::vector<float>(2 * frames, value), kRate, 2);
}

class PianoNodeTest : public ::testing::Test {
 protected:
  PianoNodeTest() : piano_(kRate) {
    piano_.prepareToPlay(kRate, kBlock);
    EXPECT_TRUE(piano_.LoadPitch(ConstantSample(0.5f), 60));
    EXPECT_TRUE(piano_.LoadPitch(ConstantSample(0.25f), 62));
  }
  // Runs while piano_ still exists, and leaves no samples behind for the next test.
  ~PianoNodeTest() override { audio::PianoSamples::instance().clear(); }

  // Returns the left channel only; the right one is compared at a single frame per block.
  std::vector<float> Play(int blocks) {
    std::vector<float> out;
    juce::AudioBuffer<float> buffer(2, kBlock);
    juce::MidiBuffer midi;
    for (int i = 0; i < blocks; ++i) {
      piano_.processBlock(buffer, midi);
      EXPECT_EQ(buffer.getSample(0, 100), buffer.getSample(1, 100));
      out.insert(out.end(), buffer.getReadPointer(0), buffer.getReadPointer(0) + kBlock);
    }
    return out;
  }

  audio::PianoNode piano_;
};

TEST_F(PianoNodeTest, AnAuditionLastsHalfTheSampleAndFadesLinearly) {
  piano_.PlayPitch(60);
  const auto out = Play(120);
  EXPECT_FLOAT_EQ(out[0], 0.5f);
  EXPECT_NEAR(out[kAuditionFrames / 2], 0.25f, 1e-5f);
  // 15199 of 55199 frames remain here, so the level is about 0.138.
  EXPECT_NEAR(out[40000], 0.5f * (kAuditionFrames - 40000) / kAuditionFrames, 1e-6f);
  EXPECT_NEAR(out[kBlock * 100], 0.5f * (kAuditionFrames - kBlock * 100) / kAuditionFrames, 1e-6f);
  // Counts the zeros at the end to find the index of the last frame that is not zero.
  const auto last_sound =
      static_cast<int>(out.size()) - 1 -
      static_cast<int>(std::distance(
          out.rbegin(), std::find_if(out.rbegin(), out.rend(), [](float v) { return v != 0.0f; })));
  EXPECT_NEAR(static_cast<double>(last_sound) / kRate, 1.15, static_cast<double>(kBlock) / kRate);
}

TEST_F(PianoNodeTest, ARepeatedAuditionOfTheLastKeyIsIgnoredUntilAnotherKey) {
  piano_.PlayPitch(60);
  piano_.PlayPitch(60);
  EXPECT_FLOAT_EQ(Play(1)[0], 0.5f);
  piano_.PlayPitch(62);
  piano_.PlayPitch(60);
  // 0.5 + 0.25: voices add up without scaling, and the earlier audition of 60 is replaced, as it
  // would otherwise add nearly 0.5 more.
  EXPECT_FLOAT_EQ(Play(1)[0], 0.75f);  // key 60 starts again, with 62 at its start
}

TEST_F(PianoNodeTest, AHeldNoteSoundsUntilReleased) {
  piano_.NoteOn(60);
  auto out = Play(100);
  EXPECT_FLOAT_EQ(out[kBlock * 99], 0.5f);
  piano_.NoteOff(60);
  out = Play(4);
  // Only the last of the four blocks must be silent, which leaves the release up to 1536 frames,
  // or 32 ms.
  EXPECT_EQ(cantiva::test::Peak(std::span(out).last(kBlock)), 0.0f);
  piano_.Tap(62, true);
  EXPECT_FLOAT_EQ(Play(1)[0], 0.25f);
  piano_.Tap(62, false);
  EXPECT_EQ(cantiva::test::Peak(Play(1)), 0.0f);
}

struct KeyCase {
  int key;
  bool accepted;
};

// The fixture is already a Test, so only the parameter interface is added; TestWithParam would
// bring in a second Test base.
class PianoKeyTest : public PianoNodeTest, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(PianoKeyTest, AcceptsExactlyTheKeysItLoads) {
  cantiva::test::LogCapture capture;
  EXPECT_EQ(piano_.LoadPitch(ConstantSample(0.5f), GetParam().key), GetParam().accepted);
  EXPECT_EQ(
      capture.Contains(google::GLOG_INFO, "LoadPitch, index " + std::to_string(GetParam().key)),
      !GetParam().accepted);
  piano_.PlayPitch(GetParam().key);
  EXPECT_EQ(cantiva::test::Peak(Play(1)) > 0.0f, GetParam().accepted);
}

// Both sides of each limit: keys 24 to 95 load, their neighbours do not.
INSTANTIATE_TEST_SUITE_P(Keys, PianoKeyTest,
                         ::testing::Values(KeyCase{23, false}, KeyCase{24, true}, KeyCase{95, true},
                                           KeyCase{96, false}, KeyCase{100, false}));

TEST_F(PianoNodeTest, UndecodableBytesKeepTheKeyAsItWas) {
  EXPECT_FALSE(piano_.LoadPitch({1, 2, 3, 4}, 60));
  piano_.PlayPitch(60);
  EXPECT_FLOAT_EQ(Play(1)[0], 0.5f);
}

// Every committed sample decodes to exactly 2.3 s, at the rate the engine runs at.
TEST(PianoSamples, TheBuiltInSamplesFollowTheEngineRate) {
  audio::PianoNode piano(kRate);
  for (int key = audio::PianoSamples::kFirstKey; key <= audio::PianoSamples::kLastKey; ++key) {
    ASSERT_TRUE(piano.LoadPitch(cantiva::test::ReadBytes(std::string(CANTIVA_PIANO_SAMPLES_DIR) +
                                                         "/" + std::to_string(key) + ".mp3"),
                                key))
        << key;
  }
  const auto length = [](int key) {
    // The reader lives only for this call, so none is held when the rate changes below.
    const audio::PianoSamples::Reader reader(audio::PianoSamples::instance());
    return reader.sample(key)->length();
  };
  EXPECT_EQ(length(24), kSampleValues);
  EXPECT_EQ(length(95), kSampleValues);
  piano.SampleRateChange(44100);
  // The length counts values of both channels. It follows the new rate without another LoadPitch.
  EXPECT_EQ(length(60), 2 * 101429);  // 2.3 × 44100, truncated
  audio::PianoSamples::instance().clear();
}

}  // namespace
