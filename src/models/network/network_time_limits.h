#pragma once

namespace cantiva {

// The time limit of the account-service login requests, the update check and the server
// list.
inline constexpr int kServiceTimeLimitMs = 5000;

// The limit in force: kServiceTimeLimitMs unless a test has shortened it.
int ServiceTimeLimitMs();

// Shortens the limit while it lives (tests), so that a time-out takes moments.
class ScopedServiceTimeLimit {
 public:
  explicit ScopedServiceTimeLimit(int milliseconds);
  ~ScopedServiceTimeLimit();

  ScopedServiceTimeLimit(const ScopedServiceTimeLimit&) = delete;
  ScopedServiceTimeLimit& operator=(const ScopedServiceTimeLimit&) = delete;

 private:
  int previous_;
};

}  // namespace cantiva
