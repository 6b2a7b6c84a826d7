/*
 * Turns a song snapshot into queued synthesis work. A first pass cuts the dirty patterns without
 * holding the mutex for the cutting; a second, under the mutex, merges them with the shared
 * fragment lists, hashes each fragment, applies cached results and queues it. The queues are then
 * sorted, the interrupt flag cleared and the workers woken, and a last look at the queues decides
 * between an all-done answer and a pending one. Results are recorded in the snapshot's copy and
 * posted to the live pattern, and every early exit for a failure gives back dirty flags of
 * patterns it did not process.
 */
#include "models/rendering/wr_fragment_request_handlers.h"

#include <QUuid>

#include "models/account/user_account.h"
#include "models/config/app_config_center.h"
#include "models/rendering/fragment_hash.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/plugins/wr_cleaning_pattern_group_plugin.h"
#include "models/rendering/plugins/wr_enqueue_task_plugin.h"
#include "models/rendering/plugins/wr_merge_fragment_plugin.h"
#include "models/rendering/plugins/wr_pattern_info_plugin.h"
#include "models/rendering/plugins/wr_quantified_plugin.h"
#include "models/rendering/plugins/wr_sort_plugin.h"
#include "models/rendering/plugins/wr_split_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/rendering_responses.h"
#include "models/rendering/rendering_work_snapshot.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/rendering/wr_shutdown_handler.h"
#include "models/util/model_log.h"
#include "works/bean/singer_center.h"
#include "works/bean/track/sing_track.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

using Response = WorkRenderingResponseEvent;

const QString kMissingSingerText = QStringLiteral("歌手不存在，请尝试更换歌手后再进行创作");

// The plugins of the chain, looked up once per request.
struct ChainPlugins {
  explicit ChainPlugins(const PluginRegistry& plugins)
      : quantified(FindPlugin<WRQuantifiedPlugin>(plugins, WRQuantifiedPlugin::kKey)),
        split(FindPlugin<WRSplitPlugin>(plugins, WRSplitPlugin::kKey)),
        cleaning(
            FindPlugin<WRCleaningPatternGroupPlugin>(plugins, WRCleaningPatternGroupPlugin::kKey)),
        merge(FindPlugin<WRMergeFragmentPlugin>(plugins, WRMergeFragmentPlugin::kKey)),
        pattern_info(FindPlugin<WRPatternInfoPlugin>(plugins, WRPatternInfoPlugin::kKey)),
        cached(FindPlugin<WRCachedPlugin>(plugins, WRCachedPlugin::kKey)),
        enqueue(FindPlugin<WREnqueueTaskPlugin>(plugins, WREnqueueTaskPlugin::kKey)),
        sort(FindPlugin<WRSortPlugin>(plugins, WRSortPlugin::kKey)) {}

  WRQuantifiedPlugin* quantified;
  WRSplitPlugin* split;
  WRCleaningPatternGroupPlugin* cleaning;
  WRMergeFragmentPlugin* merge;
  WRPatternInfoPlugin* pattern_info;
  WRCachedPlugin* cached;
  WREnqueueTaskPlugin* enqueue;
  WRSortPlugin* sort;
};

// Sets the live dirty flags of the patterns again that the request will not come to.
void RestoreDirtyFlags(const RenderingWorkSnapshot& snapshot, const QList<PatternID>& patterns) {
  // The list may name patterns that were clean to begin with, so it is filtered by the flags the
  // snapshot cleared. With cleared flags for A and C and a list of B and C, only C is set dirty
  // again.
  for (const PatternID& id : patterns) {
    if (!snapshot.cleared_dirty.contains(id)) continue;
    PostToLivePattern(snapshot.live, id,
                      [](const SingPattern& pattern) { pattern.set_dirty(true); });
  }
}

// Hands what the request recorded in the copy's fragment infos to the live pattern: all of
// them for a re-cut pattern, the newly succeeded keys for the others.
void PublishFragmentInfos(const RenderingWorkSnapshot& snapshot, const PatternID& id,
                          const SingPattern& copy, bool rebuilt, const QList<uint64_t>& succeeded) {
  if (rebuilt) {
    // A new cut can change the fragment keys, so the live infos are emptied before the copy's are
    // pushed; otherwise entries of the old cut would stay beside the new ones. The infos are
    // captured by value, so the posted function does not depend on the copy or on this call's
    // locals.
    PostToLivePattern(
        snapshot.live, id, [infos = copy.GetFragmentsInfo()](const SingPattern& live) {
          live.ResetFragmentsInfo();
          for (auto info = infos.cbegin(); info != infos.cend(); ++info) {
            live.PushFragmentInfo(info.key(), info->start_time, info->end_time, info->success);
          }
        });
  } else if (!succeeded.isEmpty()) {
    // An unchanged cut keeps its entries, so only success marks are added and the live list is not
    // rebuilt.
    PostToLivePattern(snapshot.live, id, [succeeded](const SingPattern& live) {
      for (const uint64_t key : succeeded) live.SetFragmentInfoSuccess(key);
    });
  }
}

// Maps each sing track's pointer id to its singer for the rendering target. Tracks of another
// class fail the cast and are left out.
QMap<int64_t, QString> TrackSingers(const Work& work) {
  QMap<int64_t, QString> singers;
  for (const auto& track : work.GetAllSingTrack()) {
    if (const auto sing = std::dynamic_pointer_cast<const SingTrack>(track)) {
      singers.insert(sing->track_id().track_ptr_id, sing->singer_id());
    }
  }
  return singers;
}

}  // namespace

QString WRFragmentRequestHandler::Label(int step) const {
  // Label '5' with step 3 gives "5.3 ", so log lines of the two request types can be told apart by
  // their first character.
  return QString("%1.%2 ").arg(QChar(label_)).arg(step);
}

void WRFragmentRequestHandler::SendBlocking(const QMap<QString, QVariant>& /*parameters*/) {
  SendRenderingResponse(Response::Blocking);
}

void WRFragmentRequestHandler::SendUnBlocking(const QMap<QString, QVariant>& /*parameters*/) {
  SendRenderingResponse(Response::UnBlocking);
}

void WRFragmentRequestHandler::AnswerDropped(const QMap<QString, QVariant>& parameters) {
  SendUnBlocking(parameters);
}

void WRFragmentRequestHandler::handle(RenderingSharedState& state,
                                      const WorkRenderingRequestEvent& request) {
  const QMap<QString, QVariant>& parameters = request.getParameter();
  const bool singing = type_ == work_rendering::SingingTask;
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << Label(0) << (singing ? "请求合成Handler开始执行" : "请求参数Handler开始执行");
  const std::shared_ptr<const RenderingWorkSnapshot> snapshot = request.workSnapshot();
  // Without a current work there is nothing to render.
  if (!snapshot) {
    SendUnBlocking(parameters);
    return;
  }
  // Tested before the blocking answer goes out and before shared state is touched, so there is
  // nothing to undo but the dirty flags. Restoring them lets a later request find the same edits
  // again.
  if (UserAccount::instance()->isRefreshing()) {
    RestoreDirtyFlags(*snapshot, snapshot->cleared_dirty);
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(0) << "用户Token正在刷新中";
    AnswerDropped(parameters);
    return;
  }
  SendBlocking(parameters);
  const ChainPlugins plugins(state.plugins);
  const Work& work = *snapshot->work;

  // First pass: cut the changed patterns, without the lock (this is the costly part).
  PatternFragmentLists current;
  bool trace_renewed = false;
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(1) << "检测被标脏的Pattern：";
  for (const auto& pattern : work.GetAllSingPattern()) {
    const PatternID& id = pattern->pattern_id();
    if (!pattern->dirty()) {
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << Label(3) << "Pattern " << id.pattern_ptr_id << " 分片完整";
      // The lock covers just this lookup, because the cutting of other patterns in the same loop
      // must not hold up the workers. A clean pattern with no known list is left out of the second
      // pass altogether.
      std::lock_guard lock(state.rendering_mutex);
      const auto known = state.pattern_fragment_lists.constFind(id);
      if (known != state.pattern_fragment_lists.cend()) current.insert(id, known.value());
      continue;
    }
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(2) << "Pattern " << id.pattern_ptr_id << " 被标脏";
    const auto sing = std::static_pointer_cast<const SingPattern>(pattern);
    // One missing singer ends the whole request, even if earlier patterns were already cut. Those
    // cuts exist only in the local lists, so all cleared flags are restored and the work is done
    // afresh next time.
    if (!SingerCenter::instance()->SingerIsExist(sing->singer_id())) {
      MODEL_LOG(WARNING, LOG_CAT_RENDERING)
          << "歌手不存在：歌手 " << sing->singer_id() << " 不在歌手列表中";
      RestoreDirtyFlags(*snapshot, snapshot->cleared_dirty);
      Response failure(Response::FailMessage);
      failure.setFailMsg(kMissingSingerText);
      SendRenderingResponse(failure);
      return;
    }
    // The trace id changes once per request, at the first dirty pattern whose singer exists; a
    // request with only clean patterns keeps the old one. Tasks read the id under the same mutex.
    if (!trace_renewed) {
      std::lock_guard lock(state.rendering_mutex);
      state.trace_id = QUuid::createUuid().toString(QUuid::WithoutBraces);
      trace_renewed = true;
    }
    const auto score = plugins.quantified->quantifiedPattern(snapshot->work, pattern);
    const FragmentList fragments = plugins.split->TransferFragment(
        score, plugins.split->SplitFragmentByQuantifiedScore(score));
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << Label(3) << "Pattern " << id.pattern_ptr_id << " 分片完成，数量：" << fragments.size();
    current.insert(id, fragments);
  }

  // The mutex is held from here until the queues are sorted, so no task can deliver into lists or
  // queues that are half updated. The target is set first because the merge and the cache read
  // below both receive it.
  std::unique_lock lock(state.rendering_mutex);
  state.target = RenderingTarget{snapshot->live.lock(), work.tempo_map(), TrackSingers(work)};
  // Has to run while the shared lists still hold the previous state, since the loop below
  // overwrites them pattern by pattern.
  plugins.cleaning->CleaningPatternGroup(state.pattern_fragment_lists, current);
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(4) << "开始对Pattern分片处理：合并->缓存->入队";
  // A fixed copy of the keys gives each pattern an index, which the error path uses to tell the
  // patterns still to come from those already handled.
  const QList<PatternID> order = current.keys();
  for (int index = 0; index < order.size(); ++index) {
    const PatternID& id = order[index];
    FragmentList list = current.value(id);
    const auto pattern = std::dynamic_pointer_cast<const SingPattern>(work.GetPattern(id));
    if (!pattern) continue;
    const bool dirty = pattern->dirty();
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << Label(5) << "Pattern " << id.pattern_ptr_id << " 开始整理，is_dirty："
        << (singing ? (dirty ? "是" : "否") : (dirty ? "脏" : "不脏")) << "，分片数量："
        << list.size();
    if (dirty) {
      // The merge needs the pattern's previous list from the shared state, so it must come before
      // the insert below replaces that list. Clean patterns skip it: their list came from the
      // shared state and goes back unchanged.
      plugins.merge->MergeFragment(id, state.pattern_fragment_lists, list, state.target);
      pattern->ResetFragmentsInfo();
    }
    state.pattern_fragment_lists.insert(id, list);
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << Label(6) << "Pattern " << id.pattern_ptr_id << " 整理完成，开始重新计算Id->缓存->入队";
    // These two start again at zero for each pattern and are handed to every info reset of its
    // fragments. The last argument of that call marks the end of the pattern: with three fragments
    // it is true at position 2 only.
    double previous_end = 0.0;
    int gap_key = 0;
    QList<uint64_t> succeeded;
    for (int position = 0; position < list.size(); ++position) {
      const auto& fragment = list[position];
      // The hash has to be set before the steps below, because the success keys and the tasks'
      // lookup in the running map go by it. The cache id comes from the wave hash instead, so the
      // two ids can differ.
      fragment->SetHashId(ComputeFragmentHash(fragment));
      fragment->SetCacheId(fragment->GetWaveHashId());
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << Label(7) << "Fragment Hash Id：" << fragment->GetHashId() << "，Cache Id："
          << fragment->GetCacheId();
      if (dirty) {
        plugins.pattern_info->ResetPatternFragmentInfo(pattern, work, fragment, previous_end,
                                                       gap_key, position == list.size() - 1);
      }
      int error_code = 0;
      plugins.cached->ReadCacheToFragment(state.result_cache, fragment, fragment->GetCacheId(),
                                          error_code, state.target);
      // Stops at the refused fragment. Earlier patterns are already published, this one publishes
      // what it has so far, and later ones become dirty again: with three patterns and an error at
      // index 1, mid(2) holds just the third. The sort, the clearing of the interrupt flag and the
      // wake-up are all skipped.
      if (error_code != 0) {
        lock.unlock();
        PublishFragmentInfos(*snapshot, id, *pattern, dirty, succeeded);
        RestoreDirtyFlags(*snapshot, order.mid(index + 1));
        SendUnBlocking(parameters);
        OnCacheReadError(error_code);
        return;
      }
      // A fragment can be complete here without a new call, for instance through the cache read
      // above. Its key is collected so that a pattern that was not re-cut can publish just the new
      // successes. The queue step below is called for complete fragments as well.
      if (MarksCompleteFragments() && IsFragmentComplete(*fragment)) {
        plugins.pattern_info->UpdatePatternInfo(pattern, fragment);
        succeeded.append(fragment->GetHashId());
      }
      plugins.enqueue->EmitFragmentToTaskQueue(type_, state.wait_queues, state.running_task_maps,
                                               fragment);
      MODEL_LOG(INFO, LOG_CAT_RENDERING)
          << Label(8) << "Fragment " << fragment->GetHashId() << " 处理完成，当前状态："
          << (IsFragmentComplete(*fragment) ? "完成" : "未完成");
    }
    PublishFragmentInfos(*snapshot, id, *pattern, dirty, succeeded);
  }
  if (parameters.contains(rendering_keys::kPlayPos)) {
    // The position must be set before the sort that uses it. Without the parameter, the sort works
    // from the position the plugin already has.
    plugins.sort->SetCurPos(parameters.value(rendering_keys::kPlayPos).toDouble());
  }
  plugins.sort->Sort(state.wait_queues);
  lock.unlock();

  // Runs before the workers are woken, so a render-time measurement started here begins ahead of
  // the work this request queued.
  OnQueued(trace_renewed, state);
  // Cleared before the wake-up: a task that starts while the flag is still set returns at its
  // first stop test without making a call.
  state.interrupt_flag.exchange(false);
  state.wake_up.notify_all();
  SendUnBlocking(parameters);

  lock.lock();
  // The mutex is taken again because workers may have moved or finished fragments since it was
  // released. Both containers count: an empty queue with one running fragment is still pending
  // work. A type with no entry reads as empty.
  const bool idle =
      state.wait_queues.value(type_).isEmpty() && state.running_task_maps.value(type_).isEmpty();
  lock.unlock();
  if (idle) {
    SendAllDone();
  } else {
    OnWorkPending(parameters);
  }
}

void WRParameterHandler::SendAllDone() {
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(9) << "参数类型任务全部完成...";
  SendRenderingResponse(Response::AllParametersDone);
}

void WRSingingHandler::SendBlocking(const QMap<QString, QVariant>& parameters) {
  if (!parameters.contains(rendering_keys::kExportAudio)) {
    WRFragmentRequestHandler::SendBlocking(parameters);
  }
}

void WRSingingHandler::SendUnBlocking(const QMap<QString, QVariant>& parameters) {
  if (!parameters.contains(rendering_keys::kExportAudio)) {
    WRFragmentRequestHandler::SendUnBlocking(parameters);
  }
}

void WRSingingHandler::AnswerDropped(const QMap<QString, QVariant>& parameters) {
  if (!parameters.contains(rendering_keys::kExportAudio)) {
    SendUnBlocking(parameters);
    return;
  }
  // An export waits for AllSingingDone or a failure; a dropped request sends neither, so
  // it is answered as a failure the user can retry.
  Response failure(Response::FailMessage);
  failure.setFailMsg(kRequestFailedTip);
  SendRenderingResponse(failure);
}

// Hands the error to the hub as a shutdown request with the code alone. The base version does
// nothing, so a parameter request ends with its unblocking answer.
void WRSingingHandler::OnCacheReadError(int error_code) {
  WorkRenderingRequestEvent report(WorkRenderingRequestEvent::Shutdown);
  report.PutParameter(rendering_keys::kErrorCode, error_code);
  SendRenderingRequest(report);
}

void WRSingingHandler::OnQueued(bool trace_renewed, RenderingSharedState& state) {
  // No renewed trace means that no pattern was cut, so a measurement already under way is not
  // started again.
  if (!trace_renewed) return;
  if (auto* statistics = FindPlugin<WRStatisticsPlugin>(state.plugins, WRStatisticsPlugin::kKey)) {
    statistics->BeginStatistics();
  }
}

void WRSingingHandler::SendAllDone() {
  MODEL_LOG(INFO, LOG_CAT_RENDERING) << Label(9) << "合成类型任务全部完成...";
  SendRenderingResponse(Response::AllSingingDone);
}

void WRSingingHandler::OnWorkPending(const QMap<QString, QVariant>& parameters) {
  // Reached only if singing work is left after queueing. An export served wholly from finished
  // fragments takes the all-done path and is not counted.
  if (parameters.contains(rendering_keys::kExportAudio)) {
    AppConfigCenter::instance()->IncreaseExportNum();
  }
}

}  // namespace cantiva
