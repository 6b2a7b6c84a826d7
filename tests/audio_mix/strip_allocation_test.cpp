/*
 * Runs two track strips and a master limiter for a thousand blocks and counts the allocations made
 * while they process. Setup and edits happen outside the counted scopes, so they may allocate; the
 * blocks between them may not, including the first one after an edit.
 */
#include <gtest/gtest.h>

#include "allocation_counter.h"
#include "audio/panorama_node.h"
#include "audio/peak_limiter_node.h"
#include "audio/preset_reverb_node.h"
#include "mix_test_blocks.h"

namespace cantiva::test {
namespace {

constexpr int kFrames = 512;

// A singing track's strip (reverb, then pan and volume), an audio track's strip, and the
// master limiter, as the processing thread runs them.
struct Strips {
  audio::PresetReverbNode reverb{44100};
  audio::PanoramaNode singing;
  audio::PanoramaNode accompaniment;
  audio::PeakLimiterNode master;
  juce::AudioBuffer<float> voice{2, kFrames};
  juce::AudioBuffer<float> audio{2, kFrames};
  juce::MidiBuffer midi;

  void processBlock(int index) {
    for (int ch = 0; ch < 2; ++ch) {
      for (int i = 0; i < kFrames; ++i) {
        // Numbering frames across blocks keeps the pulses 97 frames apart over block borders:
        // block 0 has its last at 485, block 1 its first at 70, as 512 + 70 = 582 = 6 × 97.
        voice.setSample(ch, i, (index * kFrames + i) % 97 == 0 ? 0.9f : 0.0f);
        audio.setSample(ch, i, 0.3f);
      }
    }
    reverb.processBlock(voice, midi);
    singing.processBlock(voice, midi);
    accompaniment.processBlock(audio, midi);
    for (int ch = 0; ch < 2; ++ch) audio.addFrom(ch, 0, voice, ch, 0, kFrames);
    master.processBlock(audio, midi);
  }
};

TEST(StripAllocation, ProcessingThousandBlocksWithAPresetChangeAllocatesNothing) {
  // Declared before the strips, so it is destroyed after them.
  LevelReports reports;
  Strips strips;
  strips.reverb.SetSwitch(true);
  strips.reverb.InitParams(0, -12.0f);
  strips.singing.setPanorama(-4.0f);
  strips.accompaniment.setVolume(0.7f);
  strips.master.Switch(true);
  strips.master.start();
  {
    ScopedAllocationCounter counter;
    for (int b = 0; b < 500; ++b) strips.processBlock(b);
    EXPECT_EQ(counter.count(), 0u);
  }
  // Edits arrive from the user-interface side between blocks.
  strips.reverb.InitParams(3, -6.0f);
  strips.reverb.SampleRateChange(48000);
  strips.master.resetPeakLimiter();
  {
    ScopedAllocationCounter counter;
    for (int b = 500; b < 1000; ++b) strips.processBlock(b);
    EXPECT_EQ(counter.count(), 0u);
  }
  // Shows that the counted blocks really included the change of engine.
  EXPECT_EQ(strips.reverb.activeEngineIndex(), 1);
  ASSERT_TRUE(reports.last());
}

}  // namespace
}  // namespace cantiva::test
