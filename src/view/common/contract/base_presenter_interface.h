#pragma once

#include <QObject>

namespace cantiva {

// Base of every presenter: InitSn() makes its connections, LoadData() answers the view's
// InitData() through the view interface.
class BasePresenterInterface : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual void LoadData() {}
  virtual void InitSn() {}
};

// Base of the module managers, each of which owns one top-level window.
class ModuleManagerInterface : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  virtual void SetModuleWidget(QWidget* widget) = 0;
};

}  // namespace cantiva
