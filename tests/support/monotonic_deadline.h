#pragma once

#include <grpc/support/time.h>
#include <grpcpp/client_context.h>
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

namespace cantiva::test {

// Expects the context |make| returns to end |length| after it was made, on the monotonic
// clock, so that setting the wall clock while a call runs moves nothing.
inline void ExpectMonotonicDeadline(
    const std::function<std::unique_ptr<grpc::ClientContext>()>& make,
    std::chrono::milliseconds length) {
  const gpr_timespec span = gpr_time_from_millis(length.count(), GPR_TIMESPAN);
  const gpr_timespec before = gpr_time_add(gpr_now(GPR_CLOCK_MONOTONIC), span);
  const auto context = make();
  const gpr_timespec after = gpr_time_add(gpr_now(GPR_CLOCK_MONOTONIC), span);
  const gpr_timespec deadline = context->raw_deadline();
  ASSERT_EQ(deadline.clock_type, GPR_CLOCK_MONOTONIC);
  EXPECT_GE(gpr_time_cmp(deadline, before), 0);
  EXPECT_LE(gpr_time_cmp(deadline, after), 0);
}

}  // namespace cantiva::test
