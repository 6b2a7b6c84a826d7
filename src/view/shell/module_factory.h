#pragma once

#include <QMap>
#include <QObject>
#include <QString>
#include <QWidget>

#include "view/common/contract/base_presenter_interface.h"

namespace cantiva {

// Creates module managers by class name and keeps one of each. User-interface thread only.
class ModuleFactory {
 public:
  using Constructor = QObject* (*)(QWidget* parent);

  ModuleFactory() = delete;

  static QMap<QString, Constructor>& Constructors();
  static QMap<QString, ModuleManagerInterface*>& GetManagerMap();

  template <typename T>
  static QObject* ConstructorHelper(QWidget* parent) {
    return new T(parent);
  }

  // Registers T under its namespaced class name, replacing an earlier entry.
  template <typename T>
  static void RegisterClass() {
    Constructors().insert(ClassName<T>(), &ConstructorHelper<T>);
  }

  // Null when nothing (or a null constructor) is registered under the name.
  static QObject* CreateObject(const QString& class_name, QWidget* parent);

  // The stored manager of class T, or a new one stored in its place; null when T is not
  // registered (and then nothing is stored).
  template <typename T>
  static T* GetManager(QWidget* parent) {
    const QString name = ClassName<T>();
    if (T* existing = qobject_cast<T*>(GetManagerMap().value(name))) return existing;
    QObject* created = CreateObject(name, parent);
    auto* manager = qobject_cast<T*>(created);
    if (manager == nullptr) {
      delete created;
      return nullptr;
    }
    // An entry of another class under the name is replaced; the map owns its managers.
    delete GetManagerMap().value(name);
    GetManagerMap().insert(name, manager);
    return manager;
  }

  // Deletes the stored managers; the application calls it at shut-down.
  static void DestroyManagers();

 private:
  template <typename T>
  static QString ClassName() {
    return QString::fromLatin1(T::staticMetaObject.className());
  }
};

}  // namespace cantiva
