#pragma once

#include <benchmark/benchmark.h>

#include <map>
#include <string>
#include <vector>

#include "alternating_rounds.h"

namespace cantiva {

// The console report, keeping the result of each benchmark so that the program can end with
// its figures or ratios on one line. With repetitions the median stands for a benchmark.
class SummaryReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.error_occurred) continue;
      const bool median = run.run_type == Run::RT_Aggregate && run.aggregate_name == "median";
      const std::string& name = run.run_name.function_name;
      if (median) medians_.insert_or_assign(name, run);
      if (run.run_type == Run::RT_Iteration) {
        latest_.insert_or_assign(name, run);
        repetition_seconds_[name].push_back(RealSeconds(run));
      }
    }
  }

  // Real seconds per iteration of |name|; 0 when it did not run.
  double Seconds(const std::string& name) const {
    const Run* run = Find(name);
    return run ? RealSeconds(*run) : 0.0;
  }

  // Real seconds per iteration of |name| over its repetitions: the median with the slowest
  // and fastest repetition; zeros when it did not run.
  RatioSpread SecondsSpread(const std::string& name) const {
    const auto found = repetition_seconds_.find(name);
    return found == repetition_seconds_.end() ? RatioSpread{} : SpreadOfValues(found->second);
  }

  // The value of |counter| of |name|; 0 when either is missing.
  double Counter(const std::string& name, const std::string& counter) const {
    const Run* run = Find(name);
    if (run == nullptr) return 0.0;
    const auto found = run->counters.find(counter);
    return found == run->counters.end() ? 0.0 : found->second.value;
  }

  // How many times faster |ours| ran than |reference|; 0 when either did not run.
  double Ratio(const std::string& reference, const std::string& ours) const {
    const double mine = Seconds(ours);
    return mine > 0.0 ? Seconds(reference) / mine : 0.0;
  }

 private:
  static double RealSeconds(const Run& run) {
    return run.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(run.time_unit);
  }

  const Run* Find(const std::string& name) const {
    if (const auto median = medians_.find(name); median != medians_.end()) return &median->second;
    const auto latest = latest_.find(name);
    return latest == latest_.end() ? nullptr : &latest->second;
  }

  std::map<std::string, Run> medians_;
  std::map<std::string, Run> latest_;
  std::map<std::string, std::vector<double>> repetition_seconds_;
};

}  // namespace cantiva
