/*
 * Defines the instance() accessors of several signal buses. Each passes on what SingleInstance
 * returns for its own type, so senders and listeners can meet on a bus without knowing each other.
 */
#include "models/module/create_module_service.h"
#include "models/module/piano_module_service.h"
#include "models/module/shell_module_services.h"
#include "models/module/track_module_service.h"
#include "util/single_instance.h"

using cantiva::SingleInstance;

namespace cantiva {

PianoModuleService* PianoModuleService::instance() {
  return SingleInstance<PianoModuleService>::Get();
}
CreateModuleService* CreateModuleService::instance() {
  return SingleInstance<CreateModuleService>::Get();
}
SingerModuleService* SingerModuleService::instance() {
  return SingleInstance<SingerModuleService>::Get();
}
WorkListModuleService* WorkListModuleService::instance() {
  return SingleInstance<WorkListModuleService>::Get();
}
MaterialLibModuleService* MaterialLibModuleService::instance() {
  return SingleInstance<MaterialLibModuleService>::Get();
}
TrackModuleService* TrackModuleService::instance() {
  return SingleInstance<TrackModuleService>::Get();
}

}  // namespace cantiva

// This class and the next are declared outside namespace cantiva, so the using-declaration above
// is what lets the unqualified name SingleInstance resolve here.
TopBarModuleService* TopBarModuleService::instance() {
  return SingleInstance<TopBarModuleService>::Get();
}
ChatModuleService* ChatModuleService::instance() {
  return SingleInstance<ChatModuleService>::Get();
}
