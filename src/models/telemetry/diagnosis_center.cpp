#include "models/telemetry/diagnosis_center.h"

#include <QMutexLocker>

#include "models/rendering/rendering_responses.h"
#include "models/rendering/work_rendering_keys.h"
#include "util/single_instance.h"
#include "works/bean/constants.h"

namespace cantiva {

DiagnosisCenter* DiagnosisCenter::instance() { return SingleInstance<DiagnosisCenter>::Get(); }

DiagnosisCenter::DiagnosisCenter(Clock clock)
    : clock_(std::move(clock)), default_endpoint_(kSynthServiceEndpoint), last_restart_(clock_()) {}

void DiagnosisCenter::RetryConnect(int code) {
  {
    QMutexLocker lock(&mutex_);
    const QString text = QString::number(code);
    if (!diagnosis_.contains(text)) diagnosis_ += "grpc error code: " + text + ";";
    const auto now = clock_();
    if (restarts_ > kMaxRestarts || now - last_restart_ <= kRestartInterval) return;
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

}  // namespace cantiva
