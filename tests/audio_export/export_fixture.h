#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <string>
#include <vector>

#include "audio_fixtures.h"
#include "engine_fixture.h"

namespace cantiva::test {

// An engine at 44,100 Hz on the virtual device, started, with the export slots recording what
// the render thread reports.
class ExportTest : public EngineTest {
 protected:
  static constexpr int kRate = 44100;

  ExportTest();
  ~ExportTest() override;

  // A float WAV clip of `interleaved` samples written by our own writer into the folder.
  std::string clip(const std::string& name, const std::vector<float>& interleaved,
                   int channels) const;
  // An audio track playing `file` from `start` for `seconds`.
  int clipTrack(const std::string& file, double start, double seconds) const;
  int master() const { return ContextBridge::getMasterTrackID(); }

  // Waits for the export-end slot of the next export not yet waited for; false when it does not
  // come.
  bool waitForEnd();
  int ends();
  std::vector<double> progress();
  // The live transport clock (ContextBridge::getCurrentTime) at each progress report.
  std::vector<double> liveClockAtProgress();
  // From now on the render thread waits at its first progress report until `release()`.
  void holdAtFirstProgress();
  void release();
  // Forgets the reports so far, so that the waits above see only the next export's.
  void forgetReports();
  // Waits until the render thread has reported progress at least once.
  bool waitForProgress();
  // Names of the files in the folder.
  std::vector<std::string> folderFiles() const;

  FixtureFolder folder_;

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  std::vector<double> progress_;
  std::vector<double> live_clock_;
  int ends_ = 0;
  int awaitedEnds_ = 0;
  bool hold_ = false;
};

}  // namespace cantiva::test
