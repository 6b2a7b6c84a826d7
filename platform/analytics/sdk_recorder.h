#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "analytics/properties_node.h"

namespace sensors_analytics {

// One call into the kit: the operation's name ("Init", "Track", "Flush", ...), its plain
// arguments as text in the order given, and the properties it was handed.
struct SdkCall {
  QString operation;
  QStringList arguments;
  QList<Property> properties;
};

// While a recorder lives, the kit keeps every call, from any thread, instead of performing
// it: nothing is staged or sent, and Flush() answers |flush_result|. One recorder at a time.
class SdkRecorder {
 public:
  explicit SdkRecorder(bool flush_result = true);
  ~SdkRecorder();

  SdkRecorder(const SdkRecorder&) = delete;
  SdkRecorder& operator=(const SdkRecorder&) = delete;

  QList<SdkCall> calls() const;

  // The kit's side: keeps |call| when a recorder lives and gives the call's answer (the
  // flush result for "Flush", true otherwise); nothing when none lives.
  static std::optional<bool> Intercept(const SdkCall& call);

 private:
  const bool flush_result_;
  QList<SdkCall> calls_;
};

}  // namespace sensors_analytics
