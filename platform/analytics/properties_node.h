#pragma once

#include <QJsonObject>
#include <QString>
#include <cstdint>

namespace sensors_analytics {

// The properties of one record: typed values under their keys, in the order set.
class PropertiesNode {
 public:
  void SetString(const QString& key, const QString& value) { values_.insert(key, value); }
  void SetNumber(const QString& key, int value) { values_.insert(key, value); }
  void SetNumber(const QString& key, int64_t value) {
    values_.insert(key, static_cast<qint64>(value));
  }
  void SetNumber(const QString& key, double value) { values_.insert(key, value); }
  void SetBool(const QString& key, bool value) { values_.insert(key, value); }
  // A date-time given as text ("yyyy-MM-dd hh:mm:ss.zzz").
  void SetDateTime(const QString& key, const QString& value) { values_.insert(key, value); }

  const QJsonObject& values() const { return values_; }

 private:
  QJsonObject values_;
};

}  // namespace sensors_analytics
