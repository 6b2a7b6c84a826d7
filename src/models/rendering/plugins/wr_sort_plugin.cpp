#include "models/rendering/plugins/wr_sort_plugin.h"

#include <algorithm>

#include "models/util/model_log.h"

namespace cantiva {

namespace {

double SongStart(const FragmentFeature& fragment) {
  return fragment.GetStartInSec() + fragment.real_start_time_;
}

double SongEnd(const FragmentFeature& fragment) {
  return fragment.GetEndInSec() + fragment.real_start_time_;
}

}  // namespace

bool WRSortPlugin::IsInFragment(const std::shared_ptr<FragmentFeature>& fragment) const {
  return SongStart(*fragment) <= current_position_ && current_position_ < SongEnd(*fragment);
}

bool WRSortPlugin::GoesBefore(const std::shared_ptr<FragmentFeature>& a,
                              const std::shared_ptr<FragmentFeature>& b) const {
  // Under the play position first, ordered by the start within the own pattern; then those
  // ahead of it, then those before it, both by song time. As a key, so the order is strict
  // and weak even for a fragment that starts exactly at the position.
  const auto key = [this](const FragmentFeature& fragment) {
    const double start = SongStart(fragment);
    if (start <= current_position_ && current_position_ < SongEnd(fragment)) {
      return std::pair{0, fragment.GetStartInSec()};
    }
    return std::pair{start >= current_position_ ? 1 : 2, start};
  };
  return key(*a) < key(*b);
}

void WRSortPlugin::LogQueue(const FragmentList& queue) const {
  for (const auto& fragment : queue) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "Id：" << fragment->GetHashId() << "，开始：" << fragment->GetStartInSec() << "，结束："
        << fragment->GetEndInSec();
  }
}

void WRSortPlugin::Sort(WaitQueues& wait_queues) {
  for (FragmentList& queue : wait_queues) {
    LogQueue(queue);
    std::sort(queue.begin(), queue.end(),
              [this](const auto& a, const auto& b) { return GoesBefore(a, b); });
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "队列重排序后，当前播放位置：" << current_position_;
    LogQueue(queue);
  }
}

}  // namespace cantiva
