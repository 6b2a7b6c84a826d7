/*
 * Guards the set and the cancelled flag with one mutex, so that a call racing with CancelAll is
 * cancelled either by its loop or by Add.
 */
#include "models/rendering/in_flight_calls.h"

#include <grpcpp/client_context.h>

namespace cantiva {

void InFlightCalls::Add(grpc::ClientContext* context) {
  std::lock_guard lock(mutex_);
  contexts_.insert(context);
  if (cancelled_) context->TryCancel();
}

void InFlightCalls::Remove(grpc::ClientContext* context) {
  std::lock_guard lock(mutex_);
  contexts_.erase(context);
}

void InFlightCalls::CancelAll() {
  std::lock_guard lock(mutex_);
  cancelled_ = true;
  for (grpc::ClientContext* context : contexts_) context->TryCancel();
}

}  // namespace cantiva
