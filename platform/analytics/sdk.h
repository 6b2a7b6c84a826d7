#pragma once

#include <QByteArray>
#include <QString>

#include "analytics/properties_node.h"

namespace sensors_analytics {

// The analytics kit: every record (an event, the installation event, a login, a profile
// property) becomes one JSON line of the staging file, which keeps the newest
// |max_staging_record_size| lines; Flush() posts the staged lines to the server and empties
// the file when the server accepts them. Every operation may be called from any thread.
// Before Init() and after Shutdown() records are dropped and Flush() sends nothing.
// While an SdkRecorder lives, every call goes to it instead (see sdk_recorder.h).
class Sdk {
 public:
  Sdk() = delete;

  // Time limit of one flush, connection included.
  static constexpr long kFlushTimeoutMs = 10000;

  static bool Init(const QString& staging_file_path, const QString& server_url,
                   const QString& distinct_id, bool is_login_id, int max_staging_record_size);
  // The certificates (PEM) that the server must be signed by, held in memory; without them
  // the system's store is used.
  static void SetCertificateBundle(const QByteArray& pem);
  static void RegisterSuperProperties(const PropertiesNode& properties);
  static void Track(const QString& event);
  static void Track(const QString& event, const PropertiesNode& properties);
  static void TrackInstallation(const QString& event, const PropertiesNode& properties);
  static void Login(const QString& login_id);
  static void ProfileSetOnce(const PropertiesNode& properties);
  // Posts the staged records; true when the server answered with a 2xx status, and then the
  // staging file is empty. Nothing staged counts as sent.
  static bool Flush();
  static void Shutdown();
};

}  // namespace sensors_analytics
