#pragma once

#include <benchmark/benchmark.h>
#include <glog/logging.h>

#include <QApplication>
#include <cstdio>
#include <functional>

#include "summary_reporter.h"

namespace cantiva {

// The main of a benchmark of widgets: an offscreen application, the fixture `Bench` made once
// and published through `current` while the registered benchmarks run, and the last line
// printed by `summarise` from their results.
template <typename Bench>
int RunWidgetBenchmarks(int argc, char** argv, Bench*& current, void (*register_benchmarks)(),
                        const std::function<void(const SummaryReporter&)>& summarise) {
  FLAGS_minloglevel = google::GLOG_WARNING;
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QApplication app(argc, argv);
  benchmark::Initialize(&argc, argv);
  {
    Bench bench;
    if (!bench.ready()) {
      std::fprintf(stderr, "the benchmark's song could not be opened\n");
      return 1;
    }
    current = &bench;
    register_benchmarks();
    SummaryReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    summarise(reporter);
    current = nullptr;
  }
  benchmark::Shutdown();
  return 0;
}

}  // namespace cantiva
