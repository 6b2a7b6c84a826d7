#pragma once

#include "models/rendering/rendering_shared_state.h"

namespace cantiva {

// Orders the wait queues around the play position: the fragments under it first (by their
// start within their own pattern), then those ahead of it, then those already passed, each
// group by song time. Keeps the position from one request to the next.
class WRSortPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_sort_fragment_plugin";

  void SetCurPos(double seconds) { current_position_ = seconds; }
  double GetCurPos() const { return current_position_; }
  // Whether the play position lies in the fragment's span of song time.
  bool IsInFragment(const std::shared_ptr<FragmentFeature>& fragment) const;
  void Sort(WaitQueues& wait_queues);

 private:
  bool GoesBefore(const std::shared_ptr<FragmentFeature>& a,
                  const std::shared_ptr<FragmentFeature>& b) const;
  void LogQueue(const FragmentList& queue) const;

  double current_position_ = 0;
};

}  // namespace cantiva
