/*
 * Holds the script and the call records behind one mutex and leads every call through them. A
 * Call's constructor uses Enter to record the call, count it as running and copy out its failure,
 * edit and delay under a single lock. The delay is then slept without the lock, so other calls and
 * the setters can go on. A script change therefore reaches calls that enter later, not those
 * already waiting.
 */
#include "synth_service_control.h"

#include <algorithm>
#include <string_view>
#include <thread>

namespace cantiva::synth {
namespace {

// How often a delayed call looks whether its client has given up.
constexpr std::chrono::milliseconds kDelayStep{5};

// Waits out a scripted delay; false when the call's deadline passed first. The service then
// answers as a real one does, so that a client learns of its deadline from the answer even
// where its own timer is late.
bool WaitOut(std::chrono::milliseconds delay, grpc::ServerContext& context) {
  // The delay is measured on the steady clock, which clock adjustments do not move; the deadline
  // is a system clock time and is compared on that clock.
  const auto until = std::chrono::steady_clock::now() + delay;
  // Cancellation ends the wait early but still returns true. With no delay the loop is skipped,
  // and the deadline is not checked.
  while (std::chrono::steady_clock::now() < until && !context.IsCancelled()) {
    if (std::chrono::system_clock::now() >= context.deadline()) return false;
    std::this_thread::sleep_for(kDelayStep);
  }
  return true;
}

// Lower case, as gRPC delivers metadata keys.
constexpr char kAuthorizationKey[] = "authorization";
constexpr char kRedacted[] = "<redacted>";

// The credential scheme of an authorization value, the credential itself replaced.
std::string Redacted(std::string_view value) {
  const size_t space = value.find(' ');
  // Without a space the scheme cannot be told from the credential, so the whole value is replaced.
  if (space == std::string_view::npos) return kRedacted;
  return std::string(value.substr(0, space + 1)) + kRedacted;
}

}  // namespace

// Callers hold mutex_ for as long as they use the reference.
SynthServiceControl::MethodScript& SynthServiceControl::ScriptOf(SynthMethod method) {
  return scripts_[static_cast<size_t>(method)];
}

void SynthServiceControl::FailMethod(SynthMethod method, FailureRule rule) {
  // Enter takes a remainder by this number, so it must not be 0.
  rule.every_nth = std::max(rule.every_nth, 1);
  if (rule.message.empty()) {
    rule.message = "scripted failure of " + std::string(SynthMethodName(method));
  }
  std::lock_guard lock(mutex_);
  ScriptOf(method).failure = std::move(rule);
  ScriptOf(method).calls_since_rule = 0;
}

void SynthServiceControl::SetDelay(SynthMethod method, std::chrono::milliseconds delay) {
  std::lock_guard lock(mutex_);
  ScriptOf(method).delay = delay;
}

void SynthServiceControl::EditReplies(SynthMethod method, ReplyEdit edit) {
  std::lock_guard lock(mutex_);
  ScriptOf(method).reply_edit = std::move(edit);
}

void SynthServiceControl::ClearScript() {
  std::lock_guard lock(mutex_);
  // Reply edits go too, and the failure counts restart; the records and the known singers stay.
  scripts_ = {};
}

std::vector<RecordedCall> SynthServiceControl::calls() const {
  std::lock_guard lock(mutex_);
  return {calls_.begin(), calls_.end()};
}

int SynthServiceControl::peak_concurrency() const {
  std::lock_guard lock(mutex_);
  return peak_concurrency_;
}

void SynthServiceControl::ClearRecords() {
  std::lock_guard lock(mutex_);
  calls_.clear();
  // Calls still running belong to the new peak, so it does not restart from 0.
  peak_concurrency_ = running_;
}

std::chrono::milliseconds SynthServiceControl::Enter(SynthMethod method,
                                                     const grpc::ServerContext& context,
                                                     std::optional<grpc::Status>* failure,
                                                     ReplyEdit* edit) {
  RecordedCall call{method, {}};
  for (const auto& [key, value] : context.client_metadata()) {
    const std::string_view name(key.data(), key.size());
    const std::string_view text(value.data(), value.size());
    call.metadata.emplace(name, name == kAuthorizationKey ? Redacted(text) : std::string(text));
  }
  std::lock_guard lock(mutex_);
  calls_.push_back(std::move(call));
  if (calls_.size() > kRecordedCallLimit) calls_.pop_front();
  peak_concurrency_ = std::max(peak_concurrency_, ++running_);
  MethodScript& script = ScriptOf(method);
  // Counts only while a rule is set: with every_nth 3, the third and sixth calls since FailMethod
  // fail.
  if (script.failure && ++script.calls_since_rule % script.failure->every_nth == 0) {
    *failure = grpc::Status(script.failure->code, script.failure->message);
  }
  *edit = script.reply_edit;
  return script.delay;
}

void SynthServiceControl::Leave() {
  std::lock_guard lock(mutex_);
  --running_;
}

SynthServiceControl::Call::Call(SynthServiceControl& control, SynthMethod method,
                                grpc::ServerContext& context)
    : control_(control) {
  // A passed deadline replaces a scripted failure.
  if (!WaitOut(control_.Enter(method, context, &failure_, &edit_), context)) {
    failure_ = grpc::Status(grpc::StatusCode::DEADLINE_EXCEEDED, "deadline exceeded");
  }
}

SynthServiceControl::Call::~Call() { control_.Leave(); }

}  // namespace cantiva::synth
