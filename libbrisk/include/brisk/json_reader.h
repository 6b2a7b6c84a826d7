#pragma once

#include <QJsonObject>
#include <QJsonValue>

#include "brisk/brisk_export.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

// Describes a whole registry as JSON: header, identified objects, classes and libraries.
class BRISK_EXPORT JsonReader {
 public:
  explicit JsonReader(const NrbfRegistry& registry);
  ~JsonReader();

  // Fails, leaving the description empty, when the header's root object is not found.
  bool load();
  QJsonValue dfs_shallow() const;

  const QJsonObject& json() const { return json_; }

 private:
  QJsonObject json_;
  NrbfRegistry registry_;
};

}  // namespace Brisk
