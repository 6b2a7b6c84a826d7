#pragma once

#include <google/protobuf/message.h>
#include <grpcpp/server_context.h>
#include <grpcpp/support/status.h>

#include <array>
#include <chrono>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "known_singers.h"
#include "synth_method.h"

namespace cantiva::synth {

// Makes a method fail: every `every_nth` call (1: every call) ends with `code` and `message`.
struct FailureRule {
  grpc::StatusCode code = grpc::StatusCode::UNAVAILABLE;
  int every_nth = 1;
  std::string message;
};

// Changes a reply after the service has made it, so that tests can send what a real service
// never should (values out of range, audio of another shape).
using ReplyEdit = std::function<void(google::protobuf::Message& reply)>;

// One call as the service saw it. The value of "authorization" keeps only its scheme
// ("Bearer <redacted>"), so no token stays in the service's memory.
struct RecordedCall {
  SynthMethod method;
  std::multimap<std::string, std::string> metadata;
};

// The service keeps the most recent calls only, so its memory stays flat over long runs.
inline constexpr size_t kRecordedCallLimit = 1000;

// The script the service follows (failures, delays) and what it saw (calls, concurrency).
// Thread-safe: tests steer it while calls run.
class SynthServiceControl {
 public:
  void FailMethod(SynthMethod method, FailureRule rule);
  void SetDelay(SynthMethod method, std::chrono::milliseconds delay);
  // Every successful reply of `method` passes through `edit` before it is sent.
  void EditReplies(SynthMethod method, ReplyEdit edit);
  // Drops every failure and delay.
  void ClearScript();

  // The voices the service sings (any until a list is set).
  KnownSingers& known_singers() { return known_singers_; }

  // The most recent calls (at most kRecordedCallLimit), oldest first.
  std::vector<RecordedCall> calls() const;
  int peak_concurrency() const;
  void ClearRecords();

  // One call from its arrival to its reply: records it, counts it as running, waits out the
  // method's delay (less if the client gives up) and tells whether the script fails it.
  class Call {
   public:
    Call(SynthServiceControl& control, SynthMethod method, grpc::ServerContext& context);
    ~Call();
    Call(const Call&) = delete;
    Call& operator=(const Call&) = delete;

    // The scripted failure of this call, if any.
    const std::optional<grpc::Status>& failure() const { return failure_; }
    // Applies the scripted edit, if any, to this call's successful reply.
    void EditReply(google::protobuf::Message& reply) const {
      if (edit_) edit_(reply);
    }

   private:
    SynthServiceControl& control_;
    std::optional<grpc::Status> failure_;
    ReplyEdit edit_;
  };

 private:
  struct MethodScript {
    std::optional<FailureRule> failure;
    int calls_since_rule = 0;
    std::chrono::milliseconds delay{0};
    ReplyEdit reply_edit;
  };

  std::chrono::milliseconds Enter(SynthMethod method, const grpc::ServerContext& context,
                                  std::optional<grpc::Status>* failure, ReplyEdit* edit);
  void Leave();
  MethodScript& ScriptOf(SynthMethod method);

  KnownSingers known_singers_;
  mutable std::mutex mutex_;
  std::array<MethodScript, kAllSynthMethods.size()> scripts_;
  std::deque<RecordedCall> calls_;
  int running_ = 0;
  int peak_concurrency_ = 0;
};

}  // namespace cantiva::synth
