#pragma once

#include <QObject>

namespace cantiva {

// Base of every provider of the hub. A threaded provider does its first work in
// SlThreadInit() on its own thread; SnRelease() asks it to stop.
class ModelProviderInterface : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;
  ~ModelProviderInterface() override = default;

 signals:
  void SnRelease();

 public slots:
  virtual void SlThreadInit() = 0;
};

}  // namespace cantiva
