/*
 * Renders five audio nodes on one thread while the test thread keeps editing them, then checks
 * that the render thread made no heap allocation and that sound really came out. The nodes are
 * prepared and started, and the singer's first pattern and the clip added, before the render
 * thread exists; from then on both threads call into the same nodes. An atomic block count tells
 * the editing loop when to stop, and the two results are read after the join.
 */
#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

#include "allocation_counter.h"
#include "audio/AISingerNode.h"
#include "audio/MetronomeNode.h"
#include "audio/RawAudioNode.h"
#include "audio/piano_node.h"
#include "audio/piano_samples.h"
#include "audio/realtime_log.h"
#include "audio_fixtures.h"
#include "signal_measures.h"
#include "wav_bytes.h"

namespace {

constexpr int kRate = 48000;
constexpr int kBlock = 512;
constexpr int kBlocks = 1000;

// Builds a 330 Hz fragment from WAV bytes in memory. The vowel-like inner part is not needed here:
// the two middle times are simply 50 ms inside each end, so Tone(0.9, 1.9) passes 0.95 and 1.85.
std::shared_ptr<audio::Fragment> Tone(double start, double end) {
  const auto frames = static_cast<int>((end - start) * kRate);
  const auto bytes = cantiva::test::MakeWavBytes(cantiva::test::Sine(330.0, kRate, frames), kRate);
  return std::make_shared<audio::Fragment>(bytes.data(), bytes.size(), start, end, start,
                                           start + 0.05, end - 0.05, end, kRate);
}

// Every source node renders 1,000 blocks on its own thread (one of them 10,000 frames long)
// while the test thread edits patterns, fragments, mutes, curves, maps and keys; the processing
// thread allocates nothing.
TEST(SourceNodes, RenderWithoutAllocatingWhileEditsArrive) {
  // The clip is written by our own writer: no child process runs in this threaded test.
  cantiva::test::FixtureFolder folder;
  const auto clip_file = folder / "clip.wav";
  {
    const auto bytes = cantiva::test::MakeWavBytes(
        cantiva::test::Sine(220.0, kRate, 12 * kRate, 0.5f, 2), kRate, 2);
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // addPattern() gets the path.
    std::ofstream(clip_file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
  }
  audio::PianoSamples::instance().setSampleRate(kRate);

  audio::AISingerNode singer;
  audio::AISingerNode keyboard;
  audio::RawAudioNode clips;
  audio::MetronomeNode metronome(kRate);
  audio::PianoNode piano(kRate);
  ASSERT_TRUE(piano.LoadPitch(
      cantiva::test::MakeWavBytes(cantiva::test::Sine(262.0, kRate, 2 * 110400, 0.5f, 2), kRate, 2),
      60));
  for (audio::ProcessorBase* node : std::initializer_list<audio::ProcessorBase*>{
           &singer, &keyboard, &clips, &metronome, &piano}) {
    node->prepareToPlay(kRate, kBlock);
    node->start();
  }
  const auto pattern = singer.AddPattern(0, 12, 0, 12);
  // Neighbours overlap on purpose: 0.0-1.0 meets 0.9-1.9, and 1.8-2.8 shares most of its length
  // with 2.0-3.0.
  for (double start : {0.0, 0.9, 1.8, 2.0}) {
    singer.AddFragment(pattern->id(), Tone(start, start + 1.0));
  }
  const auto clip = clips.addPattern(0.5, 0.5, 0.5, 0.5, clip_file.string());
  clips.SetPitch(clip->id(), 3.0f);
  metronome.SetSongTempos({{0, 120}});
  metronome.SetSongBeats({{0, 4, 4}});
  metronome.set_on();
  keyboard.setMode(audio::AISingerNode::kMidiInputMode);

  std::atomic<int> rendered{0};
  std::atomic<std::size_t> allocations{0};
  std::atomic<double> loudest{0.0};
  std::thread processing([&] {
    // Both buffers are allocated before the counter starts, so their own memory is not counted.
    juce::AudioBuffer<float> block(2, kBlock);
    juce::AudioBuffer<float> long_block(2, 10000);
    juce::MidiBuffer midi;
    double peak = 0.0;
    cantiva::test::ScopedAllocationCounter counter;
    for (int i = 0; i < kBlocks; ++i) {
      // Block 500 has 10,000 frames although the nodes were prepared for 512, which would reveal a
      // node that grows its storage on demand.
      juce::AudioBuffer<float>& buffer = i == kBlocks / 2 ? long_block : block;
      for (audio::ProcessorBase* node : std::initializer_list<audio::ProcessorBase*>{
               &singer, &keyboard, &clips, &metronome, &piano}) {
        node->processBlock(buffer, midi);
        peak = std::max(peak, static_cast<double>(buffer.getMagnitude(0, buffer.getNumSamples())));
      }
      rendered.store(i + 1);
    }
    // The count is read before the thread ends, so thread shutdown stays out of it.
    allocations.store(counter.count());
    loudest.store(peak);
  });
  int edit = 0;
  while (rendered.load() < kBlocks) {
    // The increment comes first, so the cases see the new value: the first pass runs case 0 with
    // edit at 1 and adds the tone 4.0-5.0.
    switch (edit++ % 6) {
      case 0:
        singer.AddFragment(pattern->id(), Tone(3.0 + edit % 5, 4.0 + edit % 5));
        break;
      case 1:
        singer.MutePattern(pattern->id(), edit % 4 == 1);
        clips.MutePattern(clip->id(), edit % 4 == 1);
        break;
      case 2:
        singer.SetVolumeCurve(pattern->id(), edit % 100, std::vector<float>(50, 0.8f));
        break;
      case 3:
        piano.PlayPitch(edit % 2 == 0 ? 60 : 62);
        keyboard.NoteOn(edit % 2 == 0 ? 60 : 20);
        break;
      case 4:
        metronome.SetSongTempos({{0, 100.0 + edit % 40}});
        keyboard.NoteOff(20);
        break;
      default:
        clips.setPatternRange(clip->id(), 0.5, 12.5, 0.5 + (edit % 3) * 0.1, 10.0, true);
        break;
    }
    std::this_thread::yield();
  }
  processing.join();
  EXPECT_EQ(allocations.load(), 0u);
  // Silent nodes could pass the allocation check without doing any work, so a peak above 0.1 is
  // required as well.
  EXPECT_GT(loudest.load(), 0.1);
  audio::RealtimeLog::instance().drain();
  audio::PianoSamples::instance().clear();
}

}  // namespace
