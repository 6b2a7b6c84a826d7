/*
 * Carries results from a pattern's old fragments to the newly cut ones, so that unchanged stages
 * keep their replies. Each old fragment is matched to a new one by base hash; the hash is then
 * continued through addition and wave, and every matching stage hands over its reply and set flag.
 * At the first mismatch the old fragment's results are cleared from that stage on. The clearing
 * methods cascade in the same order, from all results to addition to wave.
 */
#include "models/rendering/plugins/wr_merge_fragment_plugin.h"

#include "fastspeech_singing_v3.pb.h"
#include "models/rendering/fragment_hash.h"
#include "models/rendering/rendering_engine.h"
#include "models/util/model_log.h"

namespace cantiva {

void WRMergeFragmentPlugin::MergeFragment(const PatternID& pattern_id,
                                          PatternFragmentLists& pattern_fragment_lists,
                                          FragmentList& new_fragments,
                                          const RenderingTarget& target) {
  const auto entry = pattern_fragment_lists.constFind(pattern_id);
  if (entry == pattern_fragment_lists.cend()) return;
  for (const auto& old_fragment : entry.value()) {
    std::shared_ptr<FragmentFeature> twin;
    uint64_t hash = 0;
    for (const auto& candidate : new_fragments) {
      // ComputeBaseHash restarts from its seed for each candidate, so after the break `hash` holds
      // the twin's base hash, which ComputeAdditionHash below continues.
      ComputeBaseHash(candidate, hash);
      if (hash == old_fragment->GetBaseHashId()) {
        twin = candidate;
        break;
      }
    }
    if (!twin) {
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << "未找到老片，删除老片全部数据，HashId：" << old_fragment->GetHashId();
      ClearAllResults(old_fragment, target);
      continue;
    }
    if (twin->is_rap_) {
      twin->rap_reply_ = old_fragment->rap_reply_;
    } else {
      twin->base_reply_ = old_fragment->base_reply_;
    }
    // The flag moves with the reply, so a base result already in the work is not applied again for
    // the twin.
    twin->set_is_set_base(old_fragment->is_set_base());

    ComputeAdditionHash(twin, hash);
    if (hash != old_fragment->GetAdditionHashId()) {
      // A changed pitch curve ends here: the twin keeps the base reply, while the old addition and
      // wave results are dropped.
      ClearAdditionResult(old_fragment, target);
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << "寻到相同片，用户修改了Addition参数，HashId：" << old_fragment->GetHashId();
      continue;
    }
    twin->addition_reply_ = old_fragment->addition_reply_;
    twin->set_is_set_addition(old_fragment->is_set_addition());
    twin->set_fragment_id(old_fragment->get_fragment_id());

    ComputeWaveHash(twin, hash);
    if (hash != old_fragment->GetWaveHashId()) {
      // The old fragment still holds its engine id, which is needed to remove its audio; the
      // twin's audio flag is not taken over.
      ClearWaveResult(old_fragment);
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << "寻到相同片，用户修改了Wave参数，HashId：" << old_fragment->GetHashId();
      continue;
    }
    twin->wave_reply_ = old_fragment->wave_reply_;
    twin->set_is_set_audio(old_fragment->is_set_audio());
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "寻到相同片，用户参数无改变，HashId：" << old_fragment->GetHashId() << "，Base："
        << old_fragment->GetBaseHashId() << "，Addition：" << old_fragment->GetAdditionHashId()
        << "，Wave：" << old_fragment->GetWaveHashId();
  }
}

void WRMergeFragmentPlugin::ClearWaveResult(const std::shared_ptr<FragmentFeature>& fragment) {
  // The engine is asked to remove a fragment only if its audio was handed over. Clearing the flag
  // keeps a second call from removing it twice.
  if (fragment->is_set_audio()) {
    const PatternID& id = fragment->get_pattern_id();
    RenderingEngine::instance()->RemoveAISingerFragment(id.audio_track_id, id.audio_pattern_id,
                                                        fragment->get_fragment_id());
    fragment->set_is_set_audio(false);
  }
  fragment->wave_reply_.reset();
}

void WRMergeFragmentPlugin::ClearAdditionResult(const std::shared_ptr<FragmentFeature>& fragment,
                                                const RenderingTarget& target) {
  target.RemoveAdditionParameter(fragment);
  fragment->set_is_set_addition(false);
  fragment->addition_reply_.reset();
  // The wave hash continues the addition hash, so a wave result cannot outlast the addition result
  // it belongs to.
  ClearWaveResult(fragment);
}

void WRMergeFragmentPlugin::ClearAllResults(const std::shared_ptr<FragmentFeature>& fragment,
                                            const RenderingTarget& target) {
  target.RemoveBaseParameter(fragment);
  fragment->set_is_set_base(false);
  fragment->base_reply_.reset();
  ClearAdditionResult(fragment, target);
}

}  // namespace cantiva
