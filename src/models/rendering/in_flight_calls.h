#pragma once

#include <mutex>
#include <set>

namespace grpc {
class ClientContext;
}

namespace cantiva {

// The service calls on the wire. Tear-down cancels them all at once, so that no task stays
// blocked in a call after the provider has decided to go.
class InFlightCalls {
 public:
  // Records a call about to start; once CancelAll() has run, cancels it at once instead.
  void Add(grpc::ClientContext* context);
  void Remove(grpc::ClientContext* context);
  // Cancels every recorded call and every call added from now on.
  void CancelAll();

 private:
  std::mutex mutex_;
  std::set<grpc::ClientContext*> contexts_;
  bool cancelled_ = false;
};

// Keeps one call recorded for the scope.
class InFlightCall {
 public:
  InFlightCall(InFlightCalls& calls, grpc::ClientContext* context)
      : calls_(calls), context_(context) {
    calls_.Add(context_);
  }
  ~InFlightCall() { calls_.Remove(context_); }
  InFlightCall(const InFlightCall&) = delete;
  InFlightCall& operator=(const InFlightCall&) = delete;

 private:
  InFlightCalls& calls_;
  grpc::ClientContext* context_;
};

}  // namespace cantiva
