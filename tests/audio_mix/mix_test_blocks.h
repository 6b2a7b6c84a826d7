#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <functional>
#include <optional>

namespace cantiva::test {

// A stereo block of `frames` frames, each channel filled by `sample(channel, frame)`.
juce::AudioBuffer<float> MakeBlock(int frames, const std::function<float(int, int)>& sample);
juce::AudioBuffer<float> ConstantBlock(int frames, float left, float right);

// Runs one block through a node.
template <class Node>
void Process(Node& node, juce::AudioBuffer<float>& block) {
  juce::MidiBuffer midi;
  node.processBlock(block, midi);
}

// The last level report of the engine while the object lives.
class LevelReports {
 public:
  struct Report {
    int id;
    float left;
    float right;
  };
  LevelReports();
  ~LevelReports();
  LevelReports(const LevelReports&) = delete;
  LevelReports& operator=(const LevelReports&) = delete;

  const std::optional<Report>& last() const { return last_; }

 private:
  std::optional<Report> last_;
};

}  // namespace cantiva::test
