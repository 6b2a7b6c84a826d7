#pragma once

#include <QJsonArray>
#include <QJsonObject>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>
#include <memory>

namespace cantiva::test {

// cantiva-app-service as a child process on a free loopback port, with its configuration
// and request record in a private folder. It stops when the object dies.
class LocalAppService {
 public:
  // Starts the program with |config| and waits for its "listening on" line; null (with a
  // test failure added) when it does not come.
  static std::unique_ptr<LocalAppService> Start(const QJsonObject& config);
  ~LocalAppService();

  // "http://127.0.0.1:<port>".
  QString base_url() const;
  QString folder() const { return dir_.path(); }

  // Replaces the configuration; the service reads it again at its next request.
  void Configure(const QJsonObject& config);
  const QJsonObject& config() const { return config_; }
  // Sets one path's script (status, body, delay_ms, cut_unranged_after_bytes).
  void Script(const QString& path_prefix, const QJsonObject& script);

  // Every request received so far, one object each (see tools/app_service/request_record.h).
  QJsonArray Requests() const;
  // The requests whose path begins with |path_prefix|.
  QJsonArray RequestsTo(const QString& path_prefix) const;

  // What was posted to the analytics sink "/sa", line by line.
  QByteArray AnalyticsLines() const;

  void Stop();

 private:
  LocalAppService() = default;

  QTemporaryDir dir_;
  QProcess process_;
  QJsonObject config_;
  int port_ = 0;
};

// A fresh 2048-bit RSA key pair made with openssl for this test process: the private key
// in the traditional PEM form and the public key, as files in a private folder.
struct TestKeyPair {
  QString private_key_file;
  QString public_key_file;
};
const TestKeyPair& GenerateTestKeyPair();

}  // namespace cantiva::test
