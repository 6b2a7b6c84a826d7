/*
 * Books a finished task on the fragment its pattern now holds under the same hash id. The
 * running-task entry acts as a once-only gate: it is removed before anything is applied, so a
 * second delivery of the same hash stops there. Base and addition results then go to the work and
 * the cache, and a singing task's audio goes to the engine. If the listed object is not the one
 * the task filled, it first adopts the replies, and the delivered state is copied back at the end.
 */
#include "models/rendering/plugins/wr_delivery_task_plugin.h"

#include "fastspeech_singing_v3.pb.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/result_cache_keys.h"

namespace cantiva {

namespace {

std::shared_ptr<FragmentFeature> FindByHash(const FragmentList& list, unsigned long hash_id) {
  for (const auto& fragment : list) {
    if (fragment->GetHashId() == hash_id) return fragment;
  }
  return nullptr;
}

// Fills the slots `target` lacks from `source`.
void AdoptReplies(FragmentFeature& target, const FragmentFeature& source) {
  if (!target.rap_reply_) target.rap_reply_ = source.rap_reply_;
  if (!target.base_reply_) target.base_reply_ = source.base_reply_;
  if (!target.addition_reply_) target.addition_reply_ = source.addition_reply_;
  if (!target.wave_reply_) target.wave_reply_ = source.wave_reply_;
}

// Only flags and the engine id travel back; the finished fragment is where the replies came from.
void CopyDeliveredState(FragmentFeature& target, const FragmentFeature& source) {
  target.set_is_set_base(source.is_set_base());
  target.set_is_set_addition(source.is_set_addition());
  target.set_is_set_audio(source.is_set_audio());
  target.set_fragment_id(source.get_fragment_id());
}

std::shared_ptr<google::protobuf::Message> BaseStageReply(const FragmentFeature& fragment) {
  if (fragment.is_rap_) return fragment.rap_reply_;
  return fragment.base_reply_;
}

}  // namespace

void WRDeliveryTaskPlugin::DeliveryTask(const work_rendering::WRTaskType& type,
                                        PatternFragmentLists& pattern_fragment_lists,
                                        const FragmentList& /*wait_queue*/,
                                        RunningTaskMap& running_task_map, ResultCache& result_cache,
                                        std::shared_ptr<FragmentFeature>& fragment, int& error_code,
                                        const RenderingTarget& target) {
  const unsigned long hash_id = fragment->GetHashId();
  const std::shared_ptr<FragmentFeature> current =
      FindByHash(pattern_fragment_lists.value(fragment->get_pattern_id()), hash_id);
  // The pattern is gone or was cut differently, so the results are dropped. The entry must still
  // go, or WREnqueueTaskPlugin would take this hash for a running task and refuse to queue it
  // again.
  if (!current) {
    running_task_map.remove(hash_id);
    return;
  }
  if (!running_task_map.contains(hash_id)) return;
  running_task_map.remove(hash_id);
  if (current != fragment) AdoptReplies(*current, *fragment);

  target.AddBaseParameter(current);
  target.AddAdditionParameter(current);
  current->set_is_set_base(true);
  current->set_is_set_addition(true);
  const unsigned long cache_id = current->GetCacheId();
  result_cache.Put(ResultCacheKey(cache_id, CacheStage::kBase), BaseStageReply(*current));
  result_cache.Put(ResultCacheKey(cache_id, CacheStage::kAddition), current->addition_reply_);

  // The flag test keeps audio the engine already has from being added a second time under another
  // id.
  if (type == work_rendering::SingingTask && !current->is_set_audio()) {
    const long engine_id = AddFragmentAudioToEngine(current, error_code);
    // A refusal leaves the flag clear and the wave reply out of the cache, while the base and
    // addition results stay cached.
    if (error_code == 0) {
      current->set_is_set_audio(true);
      current->set_fragment_id(engine_id);
      result_cache.Put(ResultCacheKey(cache_id, CacheStage::kWave), current->wave_reply_);
    }
  }
  if (current != fragment) CopyDeliveredState(*fragment, *current);
}

}  // namespace cantiva
