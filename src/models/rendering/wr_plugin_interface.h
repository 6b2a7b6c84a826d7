#pragma once

#include <QMap>
#include <string>

namespace cantiva {

// Base of the stateless steps of the rendering pipeline, registered once by key.
class WRPluginInterface {
 public:
  virtual ~WRPluginInterface() = default;
};

using PluginRegistry = QMap<std::string, WRPluginInterface*>;

// The plugin under `key` as a T; null when the key is not registered or holds another class.
template <typename T>
T* FindPlugin(const PluginRegistry& plugins, const char* key) {
  return dynamic_cast<T*>(plugins.value(key, nullptr));
}

}  // namespace cantiva
