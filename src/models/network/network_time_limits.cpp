/*
 * Keeps the time limit in one atomic that scoped guards swap out and restore; nested guards must
 * end in reverse order.
 */
#include "models/network/network_time_limits.h"

#include <atomic>

namespace cantiva {

namespace {

std::atomic<int> service_time_limit_ms{kServiceTimeLimitMs};

}  // namespace

int ServiceTimeLimitMs() { return service_time_limit_ms.load(); }

ScopedServiceTimeLimit::ScopedServiceTimeLimit(int milliseconds)
    : previous_(service_time_limit_ms.exchange(milliseconds)) {}

ScopedServiceTimeLimit::~ScopedServiceTimeLimit() { service_time_limit_ms.store(previous_); }

}  // namespace cantiva
