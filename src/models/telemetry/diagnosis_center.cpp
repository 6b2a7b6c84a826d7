/*
 * Gathers error lines into one text, asks the rendering side to reconnect while errors go on, and
 * sends the text with a ping transcript through SensorCenter::SendLog. RetryConnect feeds the text
 * and obeys the throttle; StartDiagnosis bypasses the throttle and leaves the ping and the report
 * to a pool thread. Both restart through RenderRestart, which takes mutex_ itself to read the
 * endpoint. The mutex is not recursive, so RenderRestart must be called with it released.
 */
#include "models/telemetry/diagnosis_center.h"

#include <QDateTime>
#include <QMutexLocker>
#include <QtConcurrent/QtConcurrentRun>
#include <utility>

#include "models/rendering/rendering_responses.h"
#include "models/rendering/work_rendering_keys.h"
#include "models/telemetry/ping_probe.h"
#include "models/telemetry/sensor_center.h"
#include "util/single_instance.h"
#include "works/bean/constants.h"

namespace cantiva {

namespace {

constexpr char kReportType[] = "render_diagnosis";
constexpr char kPingStart[] = "------------ping start--------------\n";
constexpr char kPingEnd[] = "\n------------ping end--------------";

QString Header() {
  return "log file\ntime: " + QDateTime::currentDateTime().toString(Qt::TextDate) + "\n";
}

}  // namespace

DiagnosisCenter* DiagnosisCenter::instance() { return SingleInstance<DiagnosisCenter>::Get(); }

// clock_ is declared before last_restart_, so it is ready when clock_() marks the start of the
// first interval. Swapping the two members would call it before it is constructed.
DiagnosisCenter::DiagnosisCenter(Clock clock)
    : clock_(std::move(clock)),
      diagnosis_(Header()),
      last_restart_(clock_()),
      default_endpoint_(kSynthServiceEndpoint) {}

DiagnosisCenter::~DiagnosisCenter() { checks_.waitForFinished(); }

void DiagnosisCenter::StartDiagnosis() {
  RenderRestart(true);
  checks_.addFuture(QtConcurrent::run([this] { RunNetworkCheck(); }));
}

void DiagnosisCenter::RetryConnect(int code) {
  {
    QMutexLocker lock(&mutex_);
    // The code is marked even when the line limit drops its line, so it is not tried again until a
    // report clears the set.
    if (!written_codes_.contains(code)) {
      written_codes_.insert(code);
      WriteLogLocked("grpc error code: " + QString::number(code) + ";");
    }
    const auto now = clock_();
    // A gap of exactly 61 seconds passes. Refused calls leave last_restart_ alone, so steady
    // failures cannot keep postponing the next restart.
    if (restarts_ >= kMaxRestarts || now - last_restart_ < kRestartInterval) return;
    ++restarts_;
    last_restart_ = now;
  }
  RenderRestart(false);
}

void DiagnosisCenter::RenderRestart(bool clear_cache) {
  const QString endpoint = default_endpoint();
  WorkRenderingRequestEvent restart(WorkRenderingRequestEvent::ChangeUrl);
  restart.PutParameter(rendering_keys::kBaseMetaUrl, endpoint);
  restart.PutParameter(rendering_keys::kAdditionMetaUrl, endpoint);
  restart.PutParameter(rendering_keys::kWaveUrl, endpoint);
  restart.PutParameter(rendering_keys::kClearCache, clear_cache);
  SendRenderingRequest(restart);
}

void DiagnosisCenter::WriteLog(const QString& line) {
  QMutexLocker lock(&mutex_);
  WriteLogLocked(line);
}

void DiagnosisCenter::WriteLogLocked(const QString& line) {
  if (written_lines_ >= kMaxLines) return;
  diagnosis_ += line + "\n";
  ++written_lines_;
}

void DiagnosisCenter::RunNetworkCheck() {
  QString host;
  std::chrono::milliseconds timeout;
  {
    QMutexLocker lock(&mutex_);
    diagnosis_ += kPingStart;
    host = EndpointHost(default_endpoint_);
    timeout = ping_timeout_;
  }
  const QString output = PingOutput(host, timeout);
  QString report;
  {
    QMutexLocker lock(&mutex_);
    diagnosis_ += output + kPingEnd;
    // Taking the text and clearing the codes under one lock lets a repeated code appear again in
    // the next text. The header is not put back, and written_lines_ keeps counting across reports.
    report = std::exchange(diagnosis_, QString());
    written_codes_.clear();
  }
  SensorCenter::instance()->SendLog(report, kReportType);
}

QString DiagnosisCenter::diagnosis() const {
  QMutexLocker lock(&mutex_);
  return diagnosis_;
}

int DiagnosisCenter::restarts() const {
  QMutexLocker lock(&mutex_);
  return restarts_;
}

QString DiagnosisCenter::default_endpoint() const {
  QMutexLocker lock(&mutex_);
  return default_endpoint_;
}

void DiagnosisCenter::set_default_endpoint(const QString& endpoint) {
  QMutexLocker lock(&mutex_);
  default_endpoint_ = endpoint;
}

void DiagnosisCenter::set_ping_timeout(std::chrono::milliseconds timeout) {
  QMutexLocker lock(&mutex_);
  ping_timeout_ = timeout;
}

}  // namespace cantiva
