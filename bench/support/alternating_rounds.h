#pragma once

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace cantiva {

// The fewest rounds a comparison runs: fewer cannot give a median with a meaningful spread.
inline constexpr int kMinimumRounds = 5;

// How many times faster one side ran than its reference, as the median over the rounds with
// the slowest and the fastest round beside it.
struct RatioSpread {
  double median = 0.0;
  double min = 0.0;
  double max = 0.0;
};

// One side of a comparison. |run| does the measured work once and returns its seconds, so
// that a side can keep its set-up and teardown out of the figure exactly as the other does.
struct TimedSide {
  std::string name;
  std::function<double()> run;
};

// The reference side for work that nothing else can do the same way: every round it "takes"
// |seconds|, the budget a goal sets, so that the round's ratio is the budget over our time
// (above 1: within the budget).
inline TimedSide BudgetSide(double seconds) {
  return {"budget", [seconds] { return seconds; }};
}

// |spread| in other units: each figure times |factor|.
inline RatioSpread Scaled(const RatioSpread& spread, double factor) {
  return {spread.median * factor, spread.min * factor, spread.max * factor};
}

// Seconds of wall time that |work| takes.
inline double WallSeconds(const std::function<void()>& work) {
  const auto start = std::chrono::steady_clock::now();
  work();
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU seconds this process has used so far, all its threads together.
inline double ProcessCpuSeconds() {
  timespec used{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &used);
  return static_cast<double>(used.tv_sec) + static_cast<double>(used.tv_nsec) * 1e-9;
}

// The median of |values|; 0 for none.
inline double Median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

// The median of |values| with their lowest and highest; zeros for none.
inline RatioSpread SpreadOfValues(const std::vector<double>& values) {
  if (values.empty()) return {};
  const auto [lowest, highest] = std::minmax_element(values.begin(), values.end());
  return {Median(values), *lowest, *highest};
}

// Per-round ratios of reference seconds to our seconds, summarised; zero rounds give zeros.
inline RatioSpread SpreadOf(const std::vector<double>& reference, const std::vector<double>& ours) {
  std::vector<double> ratios;
  for (size_t round = 0; round < std::min(reference.size(), ours.size()); ++round) {
    if (ours[round] > 0.0) ratios.push_back(reference[round] / ours[round]);
  }
  return SpreadOfValues(ratios);
}

// The seconds of each side, one entry per round.
struct RoundSeconds {
  std::vector<double> reference;
  std::vector<double> ours;
};

// Runs |reference| and |ours| alternately for |rounds| rounds (at least kMinimumRounds), the
// side that goes first changing every round so that neither always finds the caches and the
// allocator as the other left them.
inline RoundSeconds RunInRounds(const TimedSide& reference, const TimedSide& ours,
                                int rounds = kMinimumRounds) {
  rounds = std::max(rounds, kMinimumRounds);
  RoundSeconds seconds;
  for (int round = 0; round < rounds; ++round) {
    if (round % 2 == 0) {
      seconds.reference.push_back(reference.run());
      seconds.ours.push_back(ours.run());
    } else {
      seconds.ours.push_back(ours.run());
      seconds.reference.push_back(reference.run());
    }
  }
  return seconds;
}

// RunInRounds, summarised: each round's ratio compares the two runs of that round.
inline RatioSpread CompareInRounds(const TimedSide& reference, const TimedSide& ours,
                                   int rounds = kMinimumRounds) {
  const RoundSeconds seconds = RunInRounds(reference, ours, rounds);
  return SpreadOf(seconds.reference, seconds.ours);
}

// "label 1.23 (1.10-1.31)": a ratio with its spread, as a benchmark's last line shows it.
inline std::string FormatRatio(const std::string& label, const RatioSpread& ratio) {
  char text[128];
  std::snprintf(text, sizeof text, "%s %.2f (%.2f-%.2f)", label.c_str(), ratio.median, ratio.min,
                ratio.max);
  return text;
}

// Prints the ratios joined on one line, the last line of a benchmark's output.
inline void PrintRatioLine(const std::vector<std::string>& ratios) {
  std::string line;
  for (const std::string& ratio : ratios) line += (line.empty() ? "" : "  ") + ratio;
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

}  // namespace cantiva
