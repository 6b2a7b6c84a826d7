/*
 * Handles an interrupt or failure report in three stages: it closes the render statistics, works
 * out the text for the user, then lets the shutdown plugin act on the wait queues and running
 * tasks. Codes from the service are first mapped to rendering error codes, which key the text
 * tables filled at construction. Shared rendering state is touched under its mutex in two short
 * sections, and the text work between them uses copies. The repeat counters are the one thing
 * remembered from report to report, and they decide when a dialog tip escalates.
 */
#include "models/rendering/wr_shutdown_handler.h"

#include <QDebug>

#include "models/hub/model_provider.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/plugins/wr_request_addition_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_wave_data_plugin.h"
#include "models/rendering/plugins/wr_shutdown_plugin.h"
#include "models/rendering/plugins/wr_statistics_plugin.h"
#include "models/rendering/rendering_responses.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/telemetry/diagnosis_center.h"
#include "models/util/model_log.h"
#include "works/bean/singer_center.h"

namespace cantiva {

// The header's extern declaration gives this constant external linkage; without it a
// namespace-level const would be local to this source file.
const QString kRequestFailedTip = QStringLiteral("请求失败，请稍后重试~");

namespace {

using Response = WorkRenderingResponseEvent;

const QString kBadParameterTip = QStringLiteral("请求参数错误，请稍后重试~");
const QString kBuildFailedTip = QStringLiteral("创建请求失败，请重试");
// Used for statistics only, when a report carries neither a service status nor a rendering error
// code.
const QString kNoReason = QStringLiteral("未找到具体的合成失败原因");

// The temporary QDebug is destroyed at the end of its statement, so everything it buffered has
// reached the string before the return.
QString DebugText(const QMap<QString, QVariant>& parameters) {
  QString text;
  QDebug(&text) << parameters;
  return text;
}

// The fragment whose call failed; a default one, of no track, when the report has none.
FragmentFeature FailedFragment(const QMap<QString, QVariant>& parameters) {
  const QVariant value = parameters.value(rendering_keys::kTargetFragment);
  // A missing key yields an invalid QVariant, which cannot convert, so absent and wrongly typed
  // values both end in the default fragment.
  return value.canConvert<FragmentFeature>() ? value.value<FragmentFeature>() : FragmentFeature();
}

// The display name of the failed fragment's singer, as the last request's copy of the song
// assigned it; empty when the track or the catalogue's singer is unknown.
QString SingerName(const FragmentFeature& fragment, const RenderingTarget& target) {
  const auto singer_id =
      target.track_singers.constFind(fragment.get_pattern_id().track_id.track_ptr_id);
  // The iterator must be checked before use: a default fragment, or a track missing from the
  // copied target, has no entry here.
  if (singer_id == target.track_singers.cend()) return QString();
  const auto singer = SingerCenter::instance()->GetSingerById(singer_id.value());
  return singer ? singer->getName() : QString();
}

// "；Fragment Id：... start time：... end time：..." for a report that carried a fragment.
QString FragmentSuffix(const QMap<QString, QVariant>& parameters, const FragmentFeature& fragment) {
  if (!parameters.contains(rendering_keys::kTargetFragment)) return QString();
  // Times are printed with six significant digits, so 12.3456789 seconds appears as 12.3457.
  return QString("；Fragment Id：%1，start time：%2，end time：%3")
      .arg(fragment.GetHashId())
      .arg(fragment.GetStartInSec(), 0, 'g', 6)
      .arg(fragment.GetEndInSec(), 0, 'g', 6);
}

}  // namespace

WRShutdownHandler::WRShutdownHandler() { InitTipMap(); }

// Each assignment replaces a whole table, so calling this again gives the same texts and leaves
// the repeat counters alone. A code absent from a table reads as an empty string, which is why a
// new error code needs its entries here.
void WRShutdownHandler::InitTipMap() {
  tip_texts_ = {
      {kAudioSetErrorCode, QStringLiteral("设置Audio音频失败，请重试")},
      {WRRequestBaseMetaDataPlugin::kBuildFailureCode, kBuildFailedTip},
      {WRRequestAdditionMetaDataPlugin::kBuildFailureCode, kBuildFailedTip},
      {WRRequestWaveDataPlugin::kBuildFailureCode, kBuildFailedTip},
      {kUnauthenticatedCode, kRequestFailedTip},
      {kInvalidArgumentCode, kBadParameterTip},
      {kOutOfRangeCode, kBadParameterTip},
      {kSingerSuspendedCode, QStringLiteral("您如下歌手已暂停使用，请更换歌手后重试：")},
      {kAccountLimitedCode, QStringLiteral("很抱歉，您的账户已被限制")},
      {kSensitiveWordsCode,
       QStringLiteral(
           "检测到有敏感文案，请尝试重新输入或替换文字，如有问题可点击软件左上角「帮助」-"
           "「用户反馈」与我们联系~")},
      {kOtherServiceErrorCode,
       QStringLiteral(
           "合成失败~请检查网络问题，如仍然无法合成，可点击软件左上角「帮助」-「用户反馈」"
           "与我们联系~")},
  };
  // Replacement texts for an escalated dialog tip. A dialog code without an entry keeps its
  // ordinary tip when it escalates.
  dialog_tip_texts_ = {
      {kSensitiveWordsCode,
       QStringLiteral("注意：\n检测到您多次输入敏感词汇，请重新检查您的歌词输入")},
  };
  // Wording for the statistics upload, kept apart from the user's tips because it names the
  // technical cause. It also covers the user interrupt, which has no tip.
  statistics_reason_texts_ = {
      {kUserInterruptCode, QStringLiteral("主动打断：用户主动打断合成")},
      {kAudioSetErrorCode, QStringLiteral("被动打断：Audio SDK设置分片返回错误")},
      {WRRequestBaseMetaDataPlugin::kBuildFailureCode, QStringLiteral("创建BaseMeta请求失败")},
      {WRRequestAdditionMetaDataPlugin::kBuildFailureCode,
       QStringLiteral("创建AdditionData请求失败")},
      {WRRequestWaveDataPlugin::kBuildFailureCode, QStringLiteral("创建WaveData请求失败")},
      {kUnauthenticatedCode, QStringLiteral("用户Token过期，grpc code：UNAUTHENTICATED")},
      {kInvalidArgumentCode, QStringLiteral("用户请求参数错误，grpc code：INVALID_ARGUMENT")},
      {kOutOfRangeCode, QStringLiteral("用户请求参数错误，grpc code：OUT_OF_RANGE")},
      {kSingerSuspendedCode, QStringLiteral("用户如下歌手已暂停使用：")},
      {kAccountLimitedCode, QStringLiteral("用户账户被限制：grpc code：PERMISSION_DENIED")},
      {kSensitiveWordsCode, QStringLiteral("用户输入了敏感词：grpc code：FAILED_PRECONDITION")},
      {kOtherServiceErrorCode, QStringLiteral("其他合成错误：grpc code：")},
  };
}

// Statistics and the tip come before the interrupt flag is tested, so a report arriving during an
// interrupt of everything still counts towards escalation and may still raise a FailEvent. Only
// the shutdown and the closing response are skipped for it.
void WRShutdownHandler::handle(RenderingSharedState& state,
                               const WorkRenderingRequestEvent& request) {
  const QMap<QString, QVariant>& parameters = request.getParameter();
  QString trace_id;
  RenderingTarget target;
  {
    // Copies what the text work needs and releases the mutex, so that logging, signals and
    // responses do not run while it is held.
    std::lock_guard lock(state.rendering_mutex);
    trace_id = state.trace_id;
    target = state.target;
  }
  HandleStatistics(state.plugins, parameters, target);
  const QString text = HandleFailEvent(trace_id, parameters, target);
  {
    // The flag test and the shutdown share one lock, so no other holder of the mutex can change
    // the queues or task maps between them. The plugin must be registered under its key, since the
    // pointer is used directly.
    std::lock_guard lock(state.rendering_mutex);
    if (state.interrupt_flag.load()) return;
    FindPlugin<WRShutdownPlugin>(state.plugins, WRShutdownPlugin::kKey)
        ->Shutdown(parameters, state.wait_queues, state.running_task_maps, state.interrupt_flag);
  }
  // A user interrupt is answered with Interrupted. Every other report that gets this far is
  // answered with FailMessage, even when its text is empty, as for an expired login.
  if (parameters.contains(rendering_keys::kErrorCode) &&
      parameters.value(rendering_keys::kErrorCode).toInt() == kUserInterruptCode) {
    SendRenderingResponse(Response::Interrupted);
    return;
  }
  Response failure(Response::FailMessage);
  failure.setFailMsg(text);
  SendRenderingResponse(failure);
}

QString WRShutdownHandler::HandleFailEvent(const QString& trace_id,
                                           const QMap<QString, QVariant>& parameters,
                                           const RenderingTarget& target) {
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << "9.0 失败打印 RequestId：" << trace_id << "，Error Param：" << DebugText(parameters);
  // Checked before the service status, so a report with a status but no rendering error code gets
  // no tip.
  if (!parameters.contains(rendering_keys::kErrorCode)) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "9.0 任务失败：无具体原因";
    return QString();
  }
  int code = parameters.value(rendering_keys::kErrorCode).toInt();
  if (code == kUserInterruptCode) {
    MODEL_LOG(INFO, LOG_CAT_RENDERING) << "9.1 任务失败：用户主动打断任务";
    return QString();
  }
  const FragmentFeature fragment = FailedFragment(parameters);
  // Without a service status the failure arose locally, so the reported code is looked up as it
  // stands. A code with no tip gives an empty text.
  if (!parameters.contains(rendering_keys::kGrpcCode)) {
    const QString text = tip_texts_.value(code);
    MODEL_LOG(INFO, LOG_CAT_RENDERING)
        << "9.3 任务失败：非Grpc错误 " << text << FragmentSuffix(parameters, fragment);
    return text;
  }
  const int status = parameters.value(rendering_keys::kGrpcCode).toInt();
  // Returns before the mapping and the repeat counting: an expired login leads to a refresh
  // request instead of a tip, and it never counts towards escalation.
  if (status == grpc::StatusCode::UNAUTHENTICATED) {
    emit ModelProvider::instance()->SnReqRefreshUserInfoWithTunevaleTokenByNet(true, false);
    return QString();
  }
  // The mapped value overwrites the reported code. For example, NOT_FOUND becomes 104, and the tip
  // for 104 is used whatever code the report carried.
  ConvertGRPCCode2WRErrorCode(static_cast<grpc::StatusCode>(status), code);
  QString text = tip_texts_.value(code);
  // The service's own words on a singer it cannot sing tell the user which voice is missing.
  const QString reason = parameters.value(rendering_keys::kSysErrorInfo).toString();
  // This tip ends in a colon and is completed here: first the singer's name, if known, then the
  // service's reason in full-width brackets, if there is one.
  if (code == kSingerSuspendedCode) {
    text += SingerName(fragment, target);
    if (!reason.isEmpty()) text += QStringLiteral("（%1）").arg(reason);
  }
  if (IsDialogTip(code)) {
    Response event(Response::FailEvent);
    // Counted per service status, starting from 0 for one not seen before. With a threshold of 3,
    // the first two failures store 1 and 2; the third escalates and stores 0, so the sixth is the
    // next to escalate. Different statuses do not add up.
    int repeats = repeat_counts_.value(status) + 1;
    if (repeats >= kRepeatThreshold) {
      // The returned text changes too, so the later FailMessage carries the same wording as this
      // event.
      if (dialog_tip_texts_.contains(code)) text = dialog_tip_texts_.value(code);
      repeats = 0;
      event.setLevel(Response::Escalated);
    }
    repeat_counts_.insert(status, repeats);
    event.setFailMsg(text);
    SendRenderingResponse(event);
  }
  MODEL_LOG(INFO, LOG_CAT_RENDERING)
      << "9.2 任务失败：Grpc Code： " << status << "，合成错误码：" << code << "，错误信息："
      << text << "，服务原因：" << reason << FragmentSuffix(parameters, fragment);
  return text;
}

void WRShutdownHandler::HandleStatistics(const PluginRegistry& plugins,
                                         const QMap<QString, QVariant>& parameters,
                                         const RenderingTarget& target) {
  auto* statistics = FindPlugin<WRStatisticsPlugin>(plugins, WRStatisticsPlugin::kKey);
  // Worked out before the early return but used only by the upload; it tells the statistics plugin
  // to treat the end as the user's choice.
  const bool user_interrupt =
      parameters.contains(rendering_keys::kErrorCode) &&
      parameters.value(rendering_keys::kErrorCode).toInt() == kUserInterruptCode;
  // The mere presence of either key marks a partial interrupt, whatever its value. The measurement
  // belongs to the whole rendering, so it must go on.
  if (parameters.contains(rendering_keys::kTargetTrackId) ||
      parameters.contains(rendering_keys::kTargetPatternId)) {
    return;
  }
  QString reason = kNoReason;
  // A service status takes precedence over the rendering error code, being the more exact cause.
  // The initial 0 is never looked up, because each branch of the mapping assigns a code.
  if (parameters.contains(rendering_keys::kGrpcCode)) {
    int code = 0;
    ConvertGRPCCode2WRErrorCode(
        static_cast<grpc::StatusCode>(parameters.value(rendering_keys::kGrpcCode).toInt()), code);
    reason = statistics_reason_texts_.value(code);
    if (code == kSingerSuspendedCode) reason += SingerName(FailedFragment(parameters), target);
  } else if (parameters.contains(rendering_keys::kErrorCode)) {
    reason = statistics_reason_texts_.value(parameters.value(rendering_keys::kErrorCode).toInt());
  }
  statistics->UploadStatistics(false, reason, user_interrupt);
}

// Several outcomes depend on this mapping: the tip, the statistics wording and whether a dialog is
// raised. The default branch also has a side effect, so calling this is more than a lookup:
// UNAVAILABLE, for example, gives 109 and asks for a reconnect.
void WRShutdownHandler::ConvertGRPCCode2WRErrorCode(const grpc::StatusCode& status,
                                                    int& error_code) {
  switch (status) {
    case grpc::StatusCode::INVALID_ARGUMENT:
      error_code = kInvalidArgumentCode;
      return;
    case grpc::StatusCode::NOT_FOUND:
      error_code = kSingerSuspendedCode;
      return;
    case grpc::StatusCode::PERMISSION_DENIED:
      error_code = kAccountLimitedCode;
      return;
    case grpc::StatusCode::FAILED_PRECONDITION:
      error_code = kSensitiveWordsCode;
      return;
    case grpc::StatusCode::OUT_OF_RANGE:
      error_code = kOutOfRangeCode;
      return;
    case grpc::StatusCode::UNAUTHENTICATED:
      error_code = kUnauthenticatedCode;
      return;
    default:
      error_code = kOtherServiceErrorCode;
      DiagnosisCenter::instance()->RetryConnect(status);
  }
}

// These codes, 104 to 106, raise a FailEvent ahead of the closing FailMessage and take part in the
// repeat counting.
bool WRShutdownHandler::IsDialogTip(int& error_code) {
  return error_code == kSingerSuspendedCode || error_code == kAccountLimitedCode ||
         error_code == kSensitiveWordsCode;
}

}  // namespace cantiva
