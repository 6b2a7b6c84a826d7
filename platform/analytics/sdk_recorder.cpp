/*
 * Lets a living recorder stand in for the kit: Intercept() looks up the installed recorder under
 * one mutex, stores the call in it and returns an answer, or returns nothing so that the caller
 * goes on with the real work.
 */
#include "analytics/sdk_recorder.h"

#include <mutex>

namespace sensors_analytics {

namespace {

// Guards the installed recorder and its list of calls.
std::mutex& RecorderMutex() {
  static std::mutex mutex;
  return mutex;
}

SdkRecorder*& InstalledRecorder() {
  static SdkRecorder* recorder = nullptr;
  return recorder;
}

}  // namespace

SdkRecorder::SdkRecorder(bool flush_result) : flush_result_(flush_result) {
  std::lock_guard lock(RecorderMutex());
  InstalledRecorder() = this;
}

SdkRecorder::~SdkRecorder() {
  std::lock_guard lock(RecorderMutex());
  // A newer recorder may have taken the place since, and it must stay installed when this one
  // ends.
  if (InstalledRecorder() == this) InstalledRecorder() = nullptr;
}

QList<SdkCall> SdkRecorder::calls() const {
  std::lock_guard lock(RecorderMutex());
  return calls_;
}

std::optional<bool> SdkRecorder::Intercept(const SdkCall& call) {
  std::lock_guard lock(RecorderMutex());
  SdkRecorder* recorder = InstalledRecorder();
  if (!recorder) return std::nullopt;
  recorder->calls_.append(call);
  return call.operation == "Flush" ? recorder->flush_result_ : true;
}

}  // namespace sensors_analytics
