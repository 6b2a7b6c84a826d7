// The analytics events: each builds its properties in the order the analytics server's
// reports expect and hands them on with its flush.
#include <QDateTime>
#include <QMetaObject>

#include "analytics/sdk.h"
#include "models/account/user_account.h"
#include "models/telemetry/sensor_center.h"
#include "models/telemetry/work_singer_models.h"
#include "models/work/user_work_center.h"
#include "works/bean/work.h"

namespace cantiva {

namespace {

using sensors_analytics::PropertiesNode;

// Without an AM/PM part in the pattern, hh runs from 00 to 23.
constexpr char kFirstVisitTimePattern[] = "yyyy-MM-dd hh:mm:ss.zzz";
constexpr int kSecondsDecimals = 2;
constexpr double kMillisecondsPerSecond = 1000.0;

// Seconds with two decimals, as the reports show them: 1234 ms is 1.23.
double RoundedSeconds(qint64 milliseconds) {
  // The number passes through text to be rounded. Both conversions use the C locale, so the
  // decimal point survives whatever the user's locale is.
  return QString::number(milliseconds / kMillisecondsPerSecond, 'f', kSecondsDecimals).toDouble();
}

// A duration text in seconds; 0 when it is not a number.
double SecondsOfText(const QString& text) {
  bool ok = false;
  const double seconds = text.toDouble(&ok);
  // "12.5" gives 12.5, while "12.5s" does not parse as a whole and gives 0.
  return ok ? seconds : 0.0;
}

// Puts the outcome first for the import, finish and export events, which append their own
// properties after it. The reason is sent on success too, just as the caller gave it.
PropertiesNode OutcomeProperties(bool is_successful, const QString& reason) {
  PropertiesNode properties;
  properties.SetBool("is_successful", is_successful);
  properties.SetString("which_failed_reason", reason);
  return properties;
}

PropertiesNode ImportProperties(bool is_successful, const QString& reason, bool is_material_drop) {
  PropertiesNode properties = OutcomeProperties(is_successful, reason);
  properties.SetBool("is_material_drop", is_material_drop);
  return properties;
}

PropertiesNode OneString(const QString& key, const QString& value) {
  PropertiesNode properties;
  properties.SetString(key, value);
  return properties;
}

}  // namespace

void SensorCenter::Login() {
  if (!enabled()) return;
  sensors_analytics::Sdk::Login(UserAccount::instance()->getTunevaleUnionId());
  // This flush runs on the pool while the profile call below goes ahead, so the profile may or may
  // not be part of it.
  ImmFlush("login");
  PropertiesNode profile;
  profile.SetDateTime("$first_visit_time",
                      QDateTime::currentDateTime().toString(kFirstVisitTimePattern));
  sensors_analytics::Sdk::ProfileSetOnce(profile);
}

void SensorCenter::ClickLogin() { Track("click_login", Flush::kImm); }

void SensorCenter::SendGoToMainPageEvent(const QString& reason) {
  Track("go_to_main_page", OneString("which_failed_reason", reason), Flush::kImm);
}

void SensorCenter::SendStartCreate(bool flush, bool from_background) {
  PropertiesNode properties;
  properties.SetBool("from_background", from_background);
  // With flush false this call starts no flush and leaves later_flush_count_ untouched as well.
  Track("start_create", properties, flush ? Flush::kImm : Flush::kNone);
}

void SensorCenter::SendExitCreate(double using_time, bool flush) {
  PropertiesNode properties;
  properties.SetNumber("using_time", using_time);
  Track("exit_create", properties, flush ? Flush::kImm : Flush::kNone);
}

void SensorCenter::SendFinishRendingEvent(const bool& success, const QString& reason,
                                          qint64 milliseconds) {
  if (!enabled()) return;
  const double seconds = RoundedSeconds(milliseconds);
  // The lambda holds copies because success and reason are references that may be gone when it
  // runs. The queued call returns at once even on this object's own thread, and the work read is
  // the one current when the lambda runs, not when the rendering ended.
  QMetaObject::invokeMethod(
      this,
      [this, success, reason, seconds] {
        const auto work = UserWorkCenter::instance()->GetCurWork();
        PropertiesNode properties = OutcomeProperties(success, reason);
        // work may be null: the list is then empty and which_font is an empty string. Singers the
        // catalogue lacks are left out.
        properties.SetString("which_font", JoinedSingerModels(DistinctSingerModels(
                                               work.get(), MissingSinger::kSkipped)));
        properties.SetNumber("how_long_rendering", seconds);
        Track("finish_rendering", properties, Flush::kLater);
      },
      Qt::QueuedConnection);
}

void SensorCenter::SendExportFileEvent(const bool& is_successful, const QString& reason,
                                       const bool& is_adjusted, const QList<QString>& params,
                                       int rendering_times, int rendering_failed_times,
                                       const QString& how_long, const QString& file_name,
                                       const QString& export_way) {
  // Track tests this as well; returning early spares the walk through the work, which here happens
  // on the caller's thread.
  if (!enabled()) return;
  const auto work = UserWorkCenter::instance()->GetCurWork();
  // One list feeds both how_many_font_use and font_id, so the two agree. Three sing tracks using
  // models A, B and A report 3 tracks, 2 models and "A-B"; with no work the values are 0, 0 and an
  // empty string.
  const QStringList models = DistinctSingerModels(work.get(), MissingSinger::kOwnId);
  const int sing_tracks = work ? static_cast<int>(work->GetAllSingTrack().size()) : 0;
  PropertiesNode properties = OutcomeProperties(is_successful, reason);
  properties.SetBool("is_adjusted", is_adjusted);
  properties.SetString("which_para", params.join('-'));
  properties.SetNumber("rendering_times", rendering_times);
  properties.SetNumber("rendering_failed_times", rendering_failed_times);
  properties.SetNumber("how_long_exporting", SecondsOfText(how_long));
  properties.SetNumber("how_many_font_use", static_cast<int64_t>(models.size()));
  properties.SetNumber("how_many_track", sing_tracks);
  properties.SetString("font_id", JoinedSingerModels(models));
  properties.SetString("file_name", file_name);
  properties.SetString("which_way_export", export_way);
  Track("export_file", properties, Flush::kLater);
}

void SensorCenter::SendMidiImportEvent(bool is_successful, const QString& reason,
                                       bool is_material_drop) {
  // Shares one count of ten with the other kLater events, such as the audio import and the export,
  // so a different event may set off the flush.
  Track("import_midi", ImportProperties(is_successful, reason, is_material_drop), Flush::kLater);
}

void SensorCenter::SendAudioImportEvent(bool is_successful, const QString& reason,
                                        bool is_material_drop) {
  Track("import_audio", ImportProperties(is_successful, reason, is_material_drop), Flush::kLater);
}

void SensorCenter::SendCrashEvent(const QString& dump_id) {
  Track("crash_event", OneString("dump_id", dump_id), Flush::kImm);
}

void SensorCenter::SendClickChat() { Track("click_chat", Flush::kImm); }

void SensorCenter::SendChatContent(const QString& text) {
  Track("send_chat", OneString("chat_content", text), Flush::kImm);
}

void SensorCenter::SendClickLike(bool like) {
  PropertiesNode properties;
  properties.SetBool("is_like", like);
  Track("click_like", properties, Flush::kImm);
}

void SensorCenter::SendClickBanner(const QString& url) {
  if (!enabled()) return;
  PropertiesNode properties = OneString("which_url", url);
  // The account is asked only after the enabled test, so it is not touched while analytics is off.
  properties.SetString("which_user_id", UserAccount::instance()->getTunevaleUnionId());
  Track("click_banner", properties, Flush::kImm);
}

// DiagnosisCenter calls this from a pool thread with its whole report as content. The account is
// read and the event tracked on the caller's thread, with no hop to another one.
void SensorCenter::SendLog(const QString& content, const QString& type) {
  if (!enabled()) return;
  PropertiesNode properties = OneString("log_type", type);
  properties.SetString("which_user_id", UserAccount::instance()->getTunevaleUnionId());
  properties.SetString("log_content", content);
  Track("log_info", properties, Flush::kImm);
}

void SensorCenter::SendClickKeyboard() { Track("click_keyboard", Flush::kImm); }

void SensorCenter::SendClickHistory() { Track("click_history", Flush::kImm); }

void SensorCenter::SendClickMaterial() { Track("click_material", Flush::kImm); }

void SensorCenter::SendDrawNote() {
  if (!enabled()) return;
  // The value before the increment is compared: calls one to nine see 0 to 8 and return, the tenth
  // sees 9, resets the count and sends. The counter is a plain int without a lock, so the calls
  // must stay on one thread.
  if (drawn_note_count_++ < kDrawNoteSampling - 1) return;
  drawn_note_count_ = 0;
  Track("draw_note", Flush::kImm);
}

void SensorCenter::SendChangeParams(const QString& params_type) {
  Track("change_params", OneString("params_type", params_type), Flush::kLater);
}

void SensorCenter::SendChangeTool(const QString& paramsType, const QString& useTool) {
  PropertiesNode properties = OneString("params_type", paramsType);
  properties.SetString("use_tool", useTool);
  Track("change_params_tool", properties, Flush::kLater);
}

void SensorCenter::SendTaskEvent(const QString& task_type, const QString& task_from) {
  PropertiesNode properties = OneString("task_type", task_type);
  properties.SetString("task_from", task_from);
  Track("task_event", properties, Flush::kImm);
}

void SensorCenter::SendTaskResult(const QString& task_type, bool task_success,
                                  const QString& task_reason) {
  // Task results use keys of their own, task_success and task_reason, so they are not built with
  // OutcomeProperties. The reason goes out for successes too.
  PropertiesNode properties = OneString("task_type", task_type);
  properties.SetBool("task_success", task_success);
  properties.SetString("task_reason", task_reason);
  Track("task_result", properties, Flush::kImm);
}

}  // namespace cantiva
