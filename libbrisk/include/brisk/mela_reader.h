// Maps the decoded object graph of a legacy project stream onto the legacy model.
#pragma once

#include "brisk/brisk_export.h"
#include "brisk/cv_app_model.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

// Strict about types, lenient about absence: an absent or null member reads as empty or zero,
// a member of the wrong kind stops the load with one message on Qt's debug channel.
class BRISK_EXPORT MelaReader {
 public:
  explicit MelaReader(const NrbfRegistry& registry);
  ~MelaReader();

  // Fills model from the registry; on failure model keeps its defaults. Called once.
  bool load();

  CvAppModel model;
  NrbfRegistry registry;
};

}  // namespace Brisk
