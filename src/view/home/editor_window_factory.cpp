/*
 * Holds one replaceable function that opens an editor window, so callers can request a window
 * without knowing its class.
 */
#include "view/home/editor_window_factory.h"

#include "models/util/model_log.h"

namespace cantiva {

namespace {

// Created on first use, so installing works even during static initialisation.
EditorWindowFactory::Maker& InstalledMaker() {
  static EditorWindowFactory::Maker maker;
  return maker;
}

}  // namespace

void EditorWindowFactory::Make() {
  if (!InstalledMaker()) {
    MODEL_LOG(WARNING, LOG_CAT_CREATE) << "no editor window maker is installed";
    return;
  }
  InstalledMaker()();
}

// The returned maker lets the caller put the previous one back.
EditorWindowFactory::Maker EditorWindowFactory::Install(Maker maker) {
  Maker previous = std::move(InstalledMaker());
  InstalledMaker() = std::move(maker);
  return previous;
}

}  // namespace cantiva
