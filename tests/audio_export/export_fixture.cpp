/*
 * Runs an engine for the export tests and turns the render thread's progress and end callbacks
 * into state a test can wait on. One mutex guards the reports, the counters and the hold flag, and
 * one condition variable announces changes to them in both directions. A test that wants to act in
 * the middle of an export sets the hold before starting it, waits for progress, acts, then
 * releases.
 */
#include "export_fixture.h"

#include <fstream>

#include "wav_bytes.h"

namespace cantiva::test {

namespace {
constexpr auto kGenerous = std::chrono::seconds(60);
}

ExportTest::ExportTest() {
  useDevices({kRate});
  startEngine();
  ContextBridge::mExportProgressHandler = [this](double fraction) {
    std::unique_lock lock(mutex_);
    progress_.push_back(fraction);
    live_clock_.push_back(ContextBridge::getCurrentTime());
    changed_.notify_all();
    // The report is stored and announced before this wait, and the wait gives up the mutex, so a
    // test can read the reports while the render thread is parked here.
    changed_.wait(lock, [this] { return !hold_; });
  };
  ContextBridge::mExportEndHandler = [this] {
    std::lock_guard lock(mutex_);
    ++ends_;
    changed_.notify_all();
  };
}

ExportTest::~ExportTest() {
  // Released first, because a render thread parked in the progress handler could not react to the
  // cancel. Both handlers capture `this`, so they are cleared before the members go.
  release();
  ContextBridge::cancelExport();
  ContextBridge::mExportProgressHandler = nullptr;
  ContextBridge::mExportEndHandler = nullptr;
}

std::string ExportTest::clip(const std::string& name, const std::vector<float>& interleaved,
                             int channels) const {
  const auto path = folder_ / name;
  const auto bytes = MakeWavBytes(interleaved, kRate, channels);
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char*>(bytes.data()),
             static_cast<std::streamsize>(bytes.size()));
  return path.string();
}

int ExportTest::clipTrack(const std::string& file, double start, double seconds) const {
  const int track = ContextBridge::addTrack(audio::kRawAudioNodeType);
  EXPECT_GT(ContextBridge::addRawAudioPattern(track, start, start + seconds, start, start + seconds,
                                              file),
            0);
  return track;
}

bool ExportTest::waitForEnd() {
  std::unique_lock lock(mutex_);
  // Each call asks for one more end than the last, so an end that came before the call still
  // counts.
  const int wanted = ++awaitedEnds_;
  return changed_.wait_for(lock, kGenerous, [this, wanted] { return ends_ >= wanted; });
}

int ExportTest::ends() {
  std::lock_guard lock(mutex_);
  return ends_;
}

std::vector<double> ExportTest::progress() {
  std::lock_guard lock(mutex_);
  return progress_;
}

std::vector<double> ExportTest::liveClockAtProgress() {
  std::lock_guard lock(mutex_);
  return live_clock_;
}

void ExportTest::holdAtFirstProgress() {
  std::lock_guard lock(mutex_);
  hold_ = true;
}

void ExportTest::release() {
  std::lock_guard lock(mutex_);
  hold_ = false;
  changed_.notify_all();
}

void ExportTest::forgetReports() {
  std::lock_guard lock(mutex_);
  progress_.clear();
  live_clock_.clear();
  // Both counters are reset together: with only `ends_` cleared after one export, the next wait
  // would ask for a second end.
  ends_ = 0;
  awaitedEnds_ = 0;
}

bool ExportTest::waitForProgress() {
  std::unique_lock lock(mutex_);
  return changed_.wait_for(lock, kGenerous, [this] { return !progress_.empty(); });
}

std::vector<std::string> ExportTest::folderFiles() const {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    names.push_back(entry.path().filename().string());
  }
  // Directory order is unspecified; sorting lets tests compare with a fixed list.
  std::sort(names.begin(), names.end());
  return names;
}

}  // namespace cantiva::test
