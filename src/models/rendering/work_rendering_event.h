#pragma once

#include <QMap>
#include <QString>
#include <QVariant>

namespace cantiva {

enum class WorkRenderingRequestEventType {
  kSinging = 0,
  kParameters = 1,
  kSeekPosition = 2,
  kChangeAddress = 3,
  kInterrupt = 4,
  kRelease = 5,
};

// A request to the rendering pipeline: a type and keyed parameters. Copied across threads.
class WorkRenderingRequestEvent {
 public:
  WorkRenderingRequestEvent() = default;
  explicit WorkRenderingRequestEvent(WorkRenderingRequestEventType type) : type_(type) {}

  WorkRenderingRequestEventType type() const { return type_; }
  void PutParameter(const QString& key, const QVariant& value) { parameters_.insert(key, value); }
  QVariant GetParameter(const QString& key) const { return parameters_.value(key); }

 private:
  WorkRenderingRequestEventType type_ = WorkRenderingRequestEventType::kSinging;
  QMap<QString, QVariant> parameters_;
};

// A response of the rendering pipeline (0 blocking ... 9 failure event). Copied across threads.
class WorkRenderingResponseEvent {
 public:
  WorkRenderingResponseEvent() = default;
  explicit WorkRenderingResponseEvent(int type) : type_(type) {}

  int getType() const { return type_; }

 private:
  int type_ = 0;
};

}  // namespace cantiva
