#pragma once

#include "util/single_instance.h"

namespace cantiva {

// Test-only: while alive, T::instance() (through SingleInstance<T>) returns |stand_in|
// instead of the real process-wide instance; the destructor restores whatever was installed
// before, so overrides nest. The stand-in is not owned and must outlive this object.
//
//   SingerCenter fake;
//   ScopedInstanceOverride<SingerCenter> scoped(&fake);
template <typename T>
class ScopedInstanceOverride {
 public:
  explicit ScopedInstanceOverride(T* stand_in)
      : previous_(SingleInstance<T>::ExchangeStandIn(stand_in)) {}
  ~ScopedInstanceOverride() { SingleInstance<T>::ExchangeStandIn(previous_); }

  ScopedInstanceOverride(const ScopedInstanceOverride&) = delete;
  ScopedInstanceOverride& operator=(const ScopedInstanceOverride&) = delete;

 private:
  T* previous_;
};

}  // namespace cantiva
