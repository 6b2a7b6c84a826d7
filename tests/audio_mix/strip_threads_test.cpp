/*
 * Renders blocks on one thread while the test thread changes every setting of the reverb, pan and
 * limiter, then checks that no sample became infinite or NaN. The nodes are shared without a lock;
 * two atomic flags end the rendering and carry the verdict back.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

#include "audio/panorama_node.h"
#include "audio/peak_limiter_node.h"
#include "audio/preset_reverb_node.h"
#include "mix_test_blocks.h"

namespace cantiva::test {
namespace {

// The user-interface thread edits the mix while the processing thread renders: every value is
// handed over without a lock, and the processing thread alone touches the engines.
TEST(StripThreads, EditsFromAnotherThreadReachTheProcessingThreadSafely) {
  audio::PresetReverbNode reverb(44100);
  audio::PanoramaNode pan;
  audio::PeakLimiterNode master;
  std::atomic<bool> editing{true};
  // Only ever goes from true to false, so one bad sample in any block is remembered until the end.
  std::atomic<bool> finite{true};

  std::thread processing([&] {
    juce::MidiBuffer midi;
    while (editing.load()) {
      auto block = ConstantBlock(256, 0.7f, -0.7f);
      reverb.processBlock(block, midi);
      pan.processBlock(block, midi);
      master.processBlock(block, midi);
      for (int ch = 0; ch < 2; ++ch) {
        for (int i = 0; i < 256; ++i) {
          if (!std::isfinite(block.getSample(ch, i))) finite.store(false);
        }
      }
    }
  });
  for (int edit = 0; edit < 300; ++edit) {
    // The different divisors keep the settings from changing in step: the volume runs from 0 to 2
    // and the panorama from -10 to 10.
    reverb.SetSwitch(edit % 3 != 0);
    reverb.InitParams(edit % 6, -12.0f);
    reverb.SetRatio(-6.0f);
    pan.setVolume(static_cast<float>(edit % 5) * 0.5f);
    pan.setPanorama(static_cast<float>(edit % 21) - 10.0f);
    pan.setMute(edit % 7 == 0);
    master.Switch(edit % 2 == 0);
    master.resetPeakLimiter();
    master.setDuration(2.0);
    std::this_thread::yield();
  }
  editing.store(false);
  // From here on the test thread is alone with the nodes and may process a block itself.
  processing.join();
  EXPECT_TRUE(finite.load());

  reverb.SetSwitch(true);
  reverb.InitParams(4, -12.0f);
  auto block = ConstantBlock(64, 0.0f, 0.0f);
  Process(reverb, block);
  EXPECT_EQ(reverb.activeEngineIndex(), 2);
}

}  // namespace
}  // namespace cantiva::test
