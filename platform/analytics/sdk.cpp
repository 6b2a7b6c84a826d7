/*
 * Turns analytics calls into JSON lines appended to a staging file and posts the collected lines
 * in one batch on request. Each public method first offers its call to the recorder and does
 * nothing more when that gives an answer. Otherwise it works on one process-wide state under a
 * mutex. Init() creates the queue that Stage() appends to; without it records are dropped. A flush
 * copies the lines out under the lock, posts them without it, then locks again to remove them.
 */
#include "analytics/sdk.h"

#include <QDateTime>
#include <QJsonDocument>
#include <mutex>
#include <optional>

#include "analytics/http_post.h"
#include "analytics/sdk_recorder.h"
#include "analytics/staging_file.h"

namespace sensors_analytics {

namespace {

struct KitState {
  // Recursive because Login() holds it while calling Stage(), which locks it again; a plain mutex
  // would deadlock there.
  std::recursive_mutex mutex;
  // One flush at a time, so two flushes never post the same records; tracking goes on
  // meanwhile under |mutex|.
  std::mutex flush_mutex;
  std::optional<StagingFile> staging;
  QString server_url;
  QString distinct_id;
  bool is_login_id = false;
  QString login_id;
  QJsonObject super_properties;
  // Init() does not reset this, so a bundle may be set before or after it and applies from the
  // next flush.
  QByteArray ca_pem;
};

KitState& State() {
  static KitState state;
  return state;
}

// Stages one record of |type|; event records carry the super properties under their own.
void Stage(const char* type, const QString& event, const QJsonObject& properties) {
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.staging) return;
  QJsonObject merged = properties;
  // Login and profile records pass an empty event name, so they get neither the super properties
  // nor an "event" field.
  if (!event.isEmpty()) {
    for (auto it = state.super_properties.begin(); it != state.super_properties.end(); ++it) {
      // The record's own property wins: with a super property a=1 and an event carrying a=2, the
      // line holds a=2.
      if (!merged.contains(it.key())) merged.insert(it.key(), it.value());
    }
  }
  QJsonObject record{{"type", type},
                     {"distinct_id", state.distinct_id},
                     {"is_login_id", state.is_login_id},
                     {"time", QDateTime::currentMSecsSinceEpoch()},
                     {"properties", merged}};
  if (!event.isEmpty()) record.insert("event", event);
  if (!state.login_id.isEmpty()) record.insert("login_id", state.login_id);
  // Compact JSON has no line breaks, and those inside strings are escaped, so one record fills
  // exactly one line of the queue.
  state.staging->Append(QJsonDocument(record).toJson(QJsonDocument::Compact));
}

}  // namespace

bool Sdk::Init(const QString& staging_file_path, const QString& server_url,
               const QString& distinct_id, bool is_login_id, int max_staging_record_size) {
  if (const auto answer = SdkRecorder::Intercept(
          {"Init",
           {staging_file_path, server_url, distinct_id, is_login_id ? "true" : "false",
            QString::number(max_staging_record_size)},
           {}})) {
    return *answer;
  }
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  // A second Init() replaces the queue object, not its file: lines already staged under the same
  // path stay there.
  state.staging.emplace(staging_file_path, max_staging_record_size);
  state.server_url = server_url;
  state.distinct_id = distinct_id;
  state.is_login_id = is_login_id;
  state.login_id.clear();
  state.super_properties = {};
  return true;
}

void Sdk::SetCertificateBundle(const QByteArray& pem) {
  if (SdkRecorder::Intercept({"SetCertificateBundle", {QString::fromUtf8(pem)}, {}})) return;
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  state.ca_pem = pem;
}

void Sdk::RegisterSuperProperties(const PropertiesNode& properties) {
  if (SdkRecorder::Intercept({"RegisterSuperProperties", {}, properties.properties()})) return;
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  const QJsonObject values = properties.ToJson();
  for (auto it = values.begin(); it != values.end(); ++it) {
    state.super_properties.insert(it.key(), it.value());
  }
}

void Sdk::Track(const QString& event) {
  if (SdkRecorder::Intercept({"Track", {event}, {}})) return;
  Stage("track", event, {});
}

void Sdk::Track(const QString& event, const PropertiesNode& properties) {
  if (SdkRecorder::Intercept({"Track", {event}, properties.properties()})) return;
  Stage("track", event, properties.ToJson());
}

void Sdk::TrackInstallation(const QString& event, const PropertiesNode& properties) {
  if (SdkRecorder::Intercept({"TrackInstallation", {event}, properties.properties()})) return;
  Stage("track_installation", event, properties.ToJson());
}

void Sdk::Login(const QString& login_id) {
  if (SdkRecorder::Intercept({"Login", {login_id}, {}})) return;
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  if (!state.staging) return;
  // Set before Stage() so that the sign-up record itself carries the new login id.
  state.login_id = login_id;
  Stage("track_signup", QString(), {});
}

void Sdk::ProfileSetOnce(const PropertiesNode& properties) {
  if (SdkRecorder::Intercept({"ProfileSetOnce", {}, properties.properties()})) return;
  Stage("profile_set_once", QString(), properties.ToJson());
}

bool Sdk::Flush() {
  if (const auto answer = SdkRecorder::Intercept({"Flush", {}, {}})) return *answer;
  KitState& state = State();
  // Lock order: flush_mutex comes before mutex. Code that took them the other way round could
  // deadlock with a running flush.
  std::lock_guard flushing(state.flush_mutex);
  QByteArrayList lines;
  QString url;
  QByteArray ca_pem;
  {
    std::lock_guard lock(state.mutex);
    if (!state.staging) return false;
    lines = state.staging->Read();
    url = state.server_url;
    ca_pem = state.ca_pem;
  }
  if (lines.isEmpty()) return true;
  // The post runs outside the lock, so events tracked meanwhile are not held up; they stay
  // behind the lines that were sent.
  if (!PostLines(url, lines.join('\n') + '\n', ca_pem, kFlushTimeoutMs)) return false;
  std::lock_guard lock(state.mutex);
  // Shutdown() may have run during the post, so the queue is checked again before it is used.
  return state.staging && state.staging->DropFirst(lines.size());
}

void Sdk::Shutdown() {
  if (SdkRecorder::Intercept({"Shutdown", {}, {}})) return;
  KitState& state = State();
  std::lock_guard lock(state.mutex);
  // Drops the queue object and leaves the file, so unsent lines are found again by a later Init()
  // with the same path.
  state.staging.reset();
}

}  // namespace sensors_analytics
