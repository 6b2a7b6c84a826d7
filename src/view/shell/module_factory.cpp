/*
 * Keeps both maps as function-local statics, built at first use, so a registration during static
 * initialisation finds its map ready.
 */
#include "view/shell/module_factory.h"

namespace cantiva {

QMap<QString, ModuleFactory::Constructor>& ModuleFactory::Constructors() {
  static QMap<QString, Constructor> constructors;
  return constructors;
}

QMap<QString, ModuleManagerInterface*>& ModuleFactory::GetManagerMap() {
  static QMap<QString, ModuleManagerInterface*> managers;
  return managers;
}

QObject* ModuleFactory::CreateObject(const QString& class_name, QWidget* parent) {
  const Constructor constructor = Constructors().value(class_name, nullptr);
  return constructor != nullptr ? constructor(parent) : nullptr;
}

void ModuleFactory::DestroyManagers() {
  // Deletes the managers before clearing, because clear() drops only the pointers.
  qDeleteAll(GetManagerMap());
  GetManagerMap().clear();
}

}  // namespace cantiva
