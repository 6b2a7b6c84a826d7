#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QVariant>
#include <cstdint>

namespace sensors_analytics {

// The kit's kinds of property values.
enum class PropertyType { kString, kInt, kInt64, kDouble, kBool, kDateTime };

struct Property {
  QString key;
  PropertyType type;
  QVariant value;
};

// The properties of one record: typed values under their keys, in the order set. Setting a
// key again replaces its value in place.
class PropertiesNode {
 public:
  void SetString(const QString& key, const QString& value) {
    Set(key, PropertyType::kString, value);
  }
  void SetNumber(const QString& key, int value) { Set(key, PropertyType::kInt, value); }
  void SetNumber(const QString& key, int64_t value) {
    Set(key, PropertyType::kInt64, static_cast<qint64>(value));
  }
  void SetNumber(const QString& key, double value) { Set(key, PropertyType::kDouble, value); }
  void SetBool(const QString& key, bool value) { Set(key, PropertyType::kBool, value); }
  // A date-time given as text ("yyyy-MM-dd hh:mm:ss.zzz").
  void SetDateTime(const QString& key, const QString& value) {
    Set(key, PropertyType::kDateTime, value);
  }

  const QList<Property>& properties() const { return properties_; }
  // The values as a JSON object, as the staging file keeps them.
  QJsonObject ToJson() const;

 private:
  void Set(const QString& key, PropertyType type, const QVariant& value);

  QList<Property> properties_;
};

}  // namespace sensors_analytics
