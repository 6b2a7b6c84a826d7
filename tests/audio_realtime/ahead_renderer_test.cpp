#include "audio/ahead_renderer.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <barrier>
#include <bit>
#include <cstdint>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "audio/AISingerNode.h"
#include "audio/preset_reverb_node.h"
#include "audio/render_workers.h"
#include "signal_measures.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;

using Graph = juce::AudioProcessorGraph;

std::shared_ptr<audio::Fragment> Tone(double hz, double start, double end) {
  const auto frames = static_cast<int>((end - start) * kRate);
  const auto bytes = cantiva::test::MakeWavBytes(cantiva::test::Sine(hz, kRate, frames), kRate);
  return std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), start, end, start,
                                           start + 0.05, end - 0.05, end, kRate);
}

// Singing chains (a source with a sung fragment, then a reverb: hall, plate, room, ...) whose
// blocks the test plays in the order a graph would: each chain's source, then its reverb. The
// graph here only owns the nodes; it never renders.
class SingingChains {
 public:
  explicit SingingChains(int count, audio::AheadRenderer* renderer = nullptr)
      : renderer_(renderer) {
    for (int i = 0; i < count; ++i) {
      auto source =
          graph_.addNode(std::make_unique<audio::AISingerNode>(), {}, Graph::UpdateKind::async);
      auto reverb = graph_.addNode(std::make_unique<audio::PresetReverbNode>(kRate), {},
                                   Graph::UpdateKind::async);
      auto& singer = *static_cast<audio::AISingerNode*>(source->getProcessor());
      auto& effect = *static_cast<audio::PresetReverbNode*>(reverb->getProcessor());
      singer.prepareToPlay(kRate, kBlock);
      singer.start();
      const auto pattern = singer.AddPattern(0, 4, 0, 4);
      singer.AddFragment(pattern->id(), Tone(220.0 * (i + 1), 0.02 * i, 1.0 + 0.02 * i));
      effect.InitParams((2 * i) % audio::PresetReverbNode::kPresetTypes, -6.0f);
      effect.SetSwitch(true);
      if (renderer_ != nullptr) renderer_->add(source, reverb);
      chains_.push_back(Chain{source, reverb, {}});
    }
  }

  // One block of the chains in `played` (every chain when empty); each played chain's block is
  // appended to its output.
  void playBlock(const std::vector<int>& played = {}) {
    if (renderer_ != nullptr) renderer_->beginBlock();
    for (int i = 0; i < static_cast<int>(chains_.size()); ++i) {
      if (!played.empty() && std::find(played.begin(), played.end(), i) == played.end()) continue;
      Chain& chain = chains_[i];
      buffer_.clear();
      chain.source->getProcessor()->processBlock(buffer_, midi_);
      chain.reverb->getProcessor()->processBlock(buffer_, midi_);
      for (int channel = 0; channel < 2; ++channel) {
        const float* samples = buffer_.getReadPointer(channel);
        chain.output[channel].insert(chain.output[channel].end(), samples, samples + kBlock);
      }
    }
  }

  const std::vector<float>& output(int chain, int channel) const {
    return chains_[chain].output[channel];
  }
  audio::AISingerNode& singer(int chain) {
    return *static_cast<audio::AISingerNode*>(chains_[chain].source->getProcessor());
  }

 private:
  struct Chain {
    Graph::Node::Ptr source;
    Graph::Node::Ptr reverb;
    std::array<std::vector<float>, 2> output;
  };

  Graph graph_;
  audio::AheadRenderer* renderer_;
  std::vector<Chain> chains_;
  juce::AudioBuffer<float> buffer_{2, kBlock};
  juce::MidiBuffer midi_;
};

// The graphs that own the nodes start JUCE's timer thread; it ends with each test.
class AheadRendererTest : public ::testing::Test {
 private:
  juce::ScopedJuceInitialiser_GUI juce_;
};

TEST_F(AheadRendererTest, ChainsRenderedSideBySideGiveTheBlocksOfTheGraphBitForBit) {
  constexpr int kChains = 5;
  constexpr int kBlocks = 120;
  SingingChains alone(kChains);
  audio::AheadRenderer renderer(2);
  SingingChains ahead(kChains, &renderer);
  for (int block = 0; block < kBlocks; ++block) {
    alone.playBlock();
    ahead.playBlock();
  }
  for (int chain = 0; chain < kChains; ++chain) {
    EXPECT_GT(cantiva::test::Rms(alone.output(chain, 0)), 0.01) << chain;
    for (int channel = 0; channel < 2; ++channel) {
      EXPECT_EQ(ahead.output(chain, channel), alone.output(chain, channel))
          << "chain " << chain << " channel " << channel;
    }
  }
}

TEST_F(AheadRendererTest, AChainTheGraphDidNotPlayIsLeftToTheGraph) {
  audio::AheadRenderer renderer(2);
  SingingChains chains(3, &renderer);
  // Chain 2 is listed but not yet in the graph's render order: the others' blocks go ahead,
  // its play position stays where it was.
  for (int block = 0; block < 10; ++block) chains.playBlock({0, 1});
  EXPECT_EQ(chains.singer(2).getPosition(), 0);
  EXPECT_EQ(chains.singer(0).getPosition(), 10 * kBlock);
  // Once the graph plays it, it sounds from its start, as a chain played from the first block.
  SingingChains reference(3);
  for (int block = 0; block < 20; ++block) {
    chains.playBlock();
    reference.playBlock();
  }
  EXPECT_EQ(chains.output(2, 0), reference.output(2, 0));
}

TEST(RenderWorkers, EveryJobRunsOnceInEveryBatch) {
  struct Case {
    int threads;
    std::size_t jobs;
  };
  for (const Case& c : {Case{0, 7}, Case{1, 1}, Case{1, 2}, Case{3, 0}, Case{3, 5}, Case{3, 64}}) {
    audio::RenderWorkers workers(c.threads);
    std::vector<std::atomic<int>> runs(c.jobs);
    for (int batch = 0; batch < 300; ++batch) {
      auto job = [&](std::size_t index) { runs[index].fetch_add(1, std::memory_order_relaxed); };
      workers.forEachIndex(c.jobs, job);
      for (std::size_t i = 0; i < c.jobs; ++i) {
        ASSERT_EQ(runs[i].load(), batch + 1) << c.threads << " threads, job " << i;
      }
    }
  }
}

// Helpers take the scheduling of the thread that hands them work. The caller here takes the
// batch policy, which every user may choose; a real-time policy is copied the same way.
TEST(RenderWorkers, HelpersTakeTheSchedulingOfTheCaller) {
  audio::RenderWorkers workers(2);
  std::array<int, 3> policies{};
  int set = -1;
  std::thread caller([&] {
    const sched_param priority{.sched_priority = 0};
    set = pthread_setschedparam(pthread_self(), SCHED_BATCH, &priority);
    // Each job waits for the other two, so each thread takes one.
    std::barrier together(3);
    auto job = [&](std::size_t index) {
      sched_param own{};
      pthread_getschedparam(pthread_self(), &policies[index], &own);
      together.arrive_and_wait();
    };
    workers.forEachIndex(policies.size(), job);
  });
  caller.join();
  ASSERT_EQ(set, 0);
  EXPECT_EQ(policies, (std::array<int, 3>{SCHED_BATCH, SCHED_BATCH, SCHED_BATCH}));
}

// A job gives the same result on a helper as on the caller: the caller here flushes denormals to
// zero, as the audio thread does, and so does every thread that runs one of its jobs.
TEST(RenderWorkers, HelpersComputeInTheFloatingPointModeOfTheCaller) {
  // Threads start in the mode of the thread that starts them: these helpers keep denormals.
  std::optional<audio::RenderWorkers> workers;
  std::thread([&] {
    juce::FloatVectorOperations::disableDenormalisedNumberSupport(false);
    workers.emplace(2);
  }).join();
  // The products' bits: a comparison of floats could itself treat denormals as zero.
  std::array<std::uint32_t, 3> products{};
  std::thread caller([&] {
    const juce::ScopedNoDenormals flushed;
    std::barrier together(3);
    auto job = [&](std::size_t index) {
      volatile float smallest = 1e-37f;
      products[index] = std::bit_cast<std::uint32_t>(smallest * 1e-3f);  // denormal unless flushed
      together.arrive_and_wait();
    };
    workers->forEachIndex(products.size(), job);
  });
  caller.join();
  EXPECT_EQ(products, (std::array<std::uint32_t, 3>{0, 0, 0}));
}

}  // namespace
