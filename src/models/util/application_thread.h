#pragma once

#include <QCoreApplication>
#include <QObject>

namespace cantiva {

// Puts a service object that may be created on first use from a worker thread (the network
// client's) on the user-interface thread, where its slots must run. Call in its constructor.
inline void MoveToApplicationThread(QObject* object) {
  if (QCoreApplication* application = QCoreApplication::instance()) {
    object->moveToThread(application->thread());
  }
}

}  // namespace cantiva
