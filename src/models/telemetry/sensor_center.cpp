/*
 * Starts the analytics kit, passes it events and decides when its queue is sent. enabled_ is fixed
 * in the constructor and gates start-up, tracking and flushing. Init settles the device id before
 * starting the kit; ordinary events then go through Track, which hands them over and lets FlushAs
 * choose a pool flush, a counted one or none. The exit path comes last, because it shuts the kit
 * down before it signals. mutex_ covers the device id and the start time, while the flush count is
 * atomic.
 */
#include "models/telemetry/sensor_center.h"

#include <QDebug>
#include <QDir>
#include <QFile>
#include <QMutexLocker>
#include <QThreadPool>
#include <QUuid>

#include "analytics/sdk.h"
#include "models/hub/model_provider.h"
#include "models/local/setting_keys.h"
#include "util/path_utils.h"
#include "util/single_instance.h"

namespace cantiva {

namespace {

constexpr char kAnalyticsHostVariable[] = "CANTIVA_ANALYTICS_HOST";
constexpr char kServerPathAndQuery[] = "/sa?project=cantiva_production";
constexpr char kStagingFileName[] = "staging_file";
constexpr char kCertificateResource[] = ":/ca/cacert";
constexpr char kVersionName[] = "1.2.2";
constexpr int kVersionCode = 40;
constexpr char kPlatform[] = "macos";

QString BoolText(bool value) { return value ? "true" : "false"; }

}  // namespace

SensorCenter* SensorCenter::instance() { return SingleInstance<SensorCenter>::Get(); }

// The setting is read when the object is made and enabled_ is const, so a later change of the
// setting does not affect this instance.
SensorCenter::SensorCenter()
    : enabled_(ModelProvider::instance()->LocalReqGetBoolData(settings::kGroupCrashWithLog,
                                                              settings::kNeedSensorFlush,
                                                              settings::kNeedSensorFlushDefault)) {
  qDebug().noquote() << "sensor check need flush: " + BoolText(enabled_);
}

QString SensorCenter::ServerUrl() {
  // The default applies when the variable is unset. Trailing slashes go because the path brings
  // its own: "host//" becomes "host/sa?project=cantiva_production".
  QString host = qEnvironmentVariable(kAnalyticsHostVariable, CANTIVA_ANALYTICS_HOST_DEFAULT);
  while (host.endsWith('/')) host.chop(1);
  return host + kServerPathAndQuery;
}

void SensorCenter::Init() {
  if (!enabled_) return;
  ModelProvider* hub = ModelProvider::instance();
  QString id = hub->LocalReqGetQStrData(settings::kGroupAppSetting, settings::kAppSettingUniqueCode,
                                        settings::kAppSettingUniqueCodeDefault);
  // A new id is made only when none is stored, and it is put under the key read above so that a
  // later start can find it.
  if (id.isEmpty()) {
    id = QUuid::createUuid().toString(QUuid::WithBraces);
    hub->LocalReqPutData(settings::kGroupAppSetting, settings::kAppSettingUniqueCode, id);
  }
  setDeviceId(id);
  // The certificates come from the program's own resource, in memory: no file of the
  // application's folder decides whom the kit trusts.
  QFile bundle(kCertificateResource);
  if (bundle.open(QIODevice::ReadOnly))
    sensors_analytics::Sdk::SetCertificateBundle(bundle.readAll());
  const QString sensors_dir = PathUtils::GetSensorsPath();
  PathUtils::CreatePath(sensors_dir);
  // The id is the fallback here, so a read that finds no stored value still gives the kit the
  // device id set above.
  const QString distinct_id =
      hub->LocalReqGetQStrData(settings::kGroupAppSetting, settings::kAppSettingUniqueCode, id);
  sensors_analytics::Sdk::Init(QDir(sensors_dir).filePath(kStagingFileName), ServerUrl(),
                               distinct_id, false, kMaxStagedRecords);
  sensors_analytics::PropertiesNode super_properties;
  super_properties.SetString("version_name", kVersionName);
  super_properties.SetNumber("version_code", kVersionCode);
  super_properties.SetString("platform", kPlatform);
  sensors_analytics::Sdk::RegisterSuperProperties(super_properties);
}

QString SensorCenter::getDeviceId() const {
  QMutexLocker lock(&mutex_);
  return device_id_;
}

void SensorCenter::setDeviceId(const QString& id) {
  QMutexLocker lock(&mutex_);
  device_id_ = id;
}

void SensorCenter::setAppStartTime(const QDateTime& start) {
  QMutexLocker lock(&mutex_);
  app_start_time_ = start;
}

void SensorCenter::ImmFlush(const QString& name) {
  if (!enabled_) return;
  // name is captured by value because the task may run after the caller's string is gone.
  QThreadPool::globalInstance()->start([name] {
    const bool sent = sensors_analytics::Sdk::Flush();
    qDebug().noquote() << "sensor center flush event result: " + BoolText(sent) + " name: " + name;
  });
}

void SensorCenter::LaterFlush(const QString& name) {
  if (!enabled_) return;
  // Counting and resetting is one step, so two threads never both take the tenth count and
  // no count is lost to a reset.
  int previous = later_flush_count_.load();
  int count = 0;
  // From 3 the count becomes 4 and 4 is stored; from 9 it becomes 10 and 0 is stored, and that
  // caller flushes. A failed exchange reloads previous, so the count is worked out again.
  do {
    count = previous + 1;
  } while (
      !later_flush_count_.compare_exchange_weak(previous, count >= kLaterFlushEvery ? 0 : count));
  qDebug().noquote() << "sensor center later flush name: " + name +
                            " count: " + QString::number(count);
  if (count >= kLaterFlushEvery) ImmFlush(name);
}

void SensorCenter::Track(const QString& event, Flush flush) {
  if (!enabled_) return;
  sensors_analytics::Sdk::Track(event);
  FlushAs(flush, event);
}

void SensorCenter::Track(const QString& event, const sensors_analytics::PropertiesNode& properties,
                         Flush flush) {
  if (!enabled_) return;
  sensors_analytics::Sdk::Track(event, properties);
  FlushAs(flush, event);
}

void SensorCenter::FlushAs(Flush flush, const QString& event) {
  switch (flush) {
    case Flush::kImm:
      ImmFlush(event);
      return;
    case Flush::kLater:
      LaterFlush(event);
      return;
    case Flush::kNone:
      return;
  }
}

void SensorCenter::SendLaunchEvent(bool const& is_successful, const QString& reason,
                                   bool flush_now) {
  if (!enabled_) return;
  const QString event = "launch_cantiva";
  const bool first_time = ModelProvider::instance()->LocalReqGetBoolData(
      settings::kGroupAppSetting, settings::kAppSettingIsFirstStart,
      settings::kAppSettingIsFirstStartDefault);
  if (first_time) sensors_analytics::Sdk::TrackInstallation("AppInstall", {});
  sensors_analytics::PropertiesNode properties;
  properties.SetBool("is_first_time", first_time);
  properties.SetBool("is_successful", is_successful);
  properties.SetString("which_failed_reason", reason);
  // With flush_now the event is tracked without a pool flush, because the call below flushes on
  // this thread before returning.
  Track(event, properties, flush_now ? Flush::kNone : Flush::kImm);
  if (flush_now) sensors_analytics::Sdk::Flush();
}

void SensorCenter::SendExitAppEvent() {
  if (!enabled_) {
    emit ExitSensorSuccess();
    return;
  }
  std::optional<QDateTime> start;
  {
    QMutexLocker lock(&mutex_);
    start = app_start_time_;
  }
  QThreadPool::globalInstance()->start([this, start] {
    // With no start time handed over the event is skipped; a null time reports 0, and a real one
    // reports seconds, 2500 ms giving 2.5.
    if (start) {
      const double using_time =
          start->isNull() ? 0.0 : start->msecsTo(QDateTime::currentDateTime()) / 1000.0;
      sensors_analytics::PropertiesNode properties;
      properties.SetNumber("using_time", using_time);
      sensors_analytics::Sdk::Track("exit_cantiva", properties);
    }
    // Flush is called directly, since the separate task of ImmFlush could run after Shutdown. The
    // signal is emitted last and on the pool thread, so receivers living in other threads need an
    // automatic or queued connection.
    const bool sent = sensors_analytics::Sdk::Flush();
    qDebug().noquote() << "sensor center exit flush result: " + BoolText(sent);
    sensors_analytics::Sdk::Shutdown();
    emit ExitSensorSuccess();
  });
}

}  // namespace cantiva
