/*
 * Keeps typed values in a list searched by key, so a key set again keeps its first position, and
 * turns the list into a JSON object without the type tags.
 */
#include "analytics/properties_node.h"

#include <QJsonValue>

namespace sensors_analytics {

QJsonObject PropertiesNode::ToJson() const {
  QJsonObject values;
  for (const Property& property : properties_) {
    values.insert(property.key, QJsonValue::fromVariant(property.value));
  }
  return values;
}

void PropertiesNode::Set(const QString& key, PropertyType type, const QVariant& value) {
  for (Property& property : properties_) {
    if (property.key == key) {
      property.type = type;
      property.value = value;
      return;
    }
  }
  properties_.append({key, type, value});
}

}  // namespace sensors_analytics
