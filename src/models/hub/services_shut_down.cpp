#include "models/hub/services_shut_down.h"

#include <QCoreApplication>
#include <QThreadPool>

#include "models/hub/model_provider.h"
#include "util/single_instance.h"

namespace cantiva {

void ShutDownServices() {
  // A hub nobody asked for has no providers; it is not created just to be released.
  if (ModelProvider* hub = SingleInstance<ModelProvider>::Existing()) hub->SlRelease();
  // Pool tasks (opening, saving, backups) hand their results to single instances.
  QThreadPool::globalInstance()->waitForDone();
  QCoreApplication::sendPostedEvents();
  QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  DestroySingleInstances();
}

}  // namespace cantiva
