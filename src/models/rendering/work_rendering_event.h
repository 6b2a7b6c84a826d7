#pragma once

#include <QMap>
#include <QMetaType>
#include <QString>
#include <QVariant>
#include <memory>

#include "works/bean/pattern/pattern_id.h"

namespace cantiva {

struct RenderingWorkSnapshot;

// A request to the rendering pipeline: what is asked and its named arguments (the keys
// are listed in work_rendering_keys.h). A plain value, copied across threads by the hub.
class WorkRenderingRequestEvent {
 public:
  enum WorkRenderingRequestEventType : int {
    Singing = 0,
    Parameter = 1,
    SeekPos = 2,
    ChangeUrl = 3,
    Shutdown = 4,
    Release = 5,
  };

  WorkRenderingRequestEvent() = default;
  explicit WorkRenderingRequestEvent(WorkRenderingRequestEventType type) : type_(type) {}
  WorkRenderingRequestEvent(WorkRenderingRequestEventType type,
                            const QMap<QString, QVariant>& parameter)
      : type_(type), parameter_(parameter) {}

  WorkRenderingRequestEventType getType() const { return type_; }
  void setType(WorkRenderingRequestEventType type) { type_ = type; }
  const QMap<QString, QVariant>& getParameter() const { return parameter_; }
  void setParameter(const QMap<QString, QVariant>& parameter) { parameter_ = parameter; }
  // Inserts the key or replaces its value.
  void PutParameter(const QString& key, const QVariant& value) { parameter_.insert(key, value); }
  // The display name of the type for log lines; "无" for a value outside 0 to 5.
  QString GetTypeName() const;

  // The song as it was when a singing or parameter request was sent; attached by the
  // rendering provider on the user-interface thread.
  const std::shared_ptr<const RenderingWorkSnapshot>& workSnapshot() const { return snapshot_; }
  void setWorkSnapshot(std::shared_ptr<const RenderingWorkSnapshot> snapshot) {
    snapshot_ = std::move(snapshot);
  }

 private:
  WorkRenderingRequestEventType type_ = Singing;
  QMap<QString, QVariant> parameter_;
  std::shared_ptr<const RenderingWorkSnapshot> snapshot_;
};

// What the rendering pipeline tells the rest of the program. A plain value.
class WorkRenderingResponseEvent {
 public:
  enum WorkRenderingResponseEventType : int {
    Blocking = 0,
    UnBlocking = 1,
    Interrupted = 2,
    Released = 3,
    SingingFragmentDone = 4,
    ParameterFragmentDone = 5,
    AllSingingDone = 6,
    AllParametersDone = 7,
    FailMessage = 8,
    FailEvent = 9,
  };
  enum WorkRenderingResponseTipLevel : int {
    Normal = 0,
    // A dialog-tip failure that has now repeated as often as its tip allows.
    Escalated = 1,
  };

  WorkRenderingResponseEvent() = default;
  explicit WorkRenderingResponseEvent(WorkRenderingResponseEventType type) : type_(type) {}

  WorkRenderingResponseEventType getType() const { return type_; }
  void setType(WorkRenderingResponseEventType type) { type_ = type; }
  WorkRenderingResponseTipLevel getLevel() const { return level_; }
  void setLevel(WorkRenderingResponseTipLevel level) { level_ = level; }
  const PatternID& getPatternId() const { return pattern_id_; }
  void setPatternId(const PatternID& id) { pattern_id_ = id; }
  unsigned long getFraHash() const { return fragment_hash_; }
  void setFraHash(unsigned long hash) { fragment_hash_ = hash; }
  const QString& getFailMsg() const { return fail_message_; }
  void setFailMsg(const QString& message) { fail_message_ = message; }

 private:
  WorkRenderingResponseEventType type_ = Blocking;
  WorkRenderingResponseTipLevel level_ = Normal;
  PatternID pattern_id_;
  unsigned long fragment_hash_ = 0;
  QString fail_message_;
};

}  // namespace cantiva

Q_DECLARE_METATYPE(cantiva::WorkRenderingRequestEvent)
Q_DECLARE_METATYPE(cantiva::WorkRenderingResponseEvent)
