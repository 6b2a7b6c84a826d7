// Maps the decoded object graph of a legacy project stream onto the legacy model.
#pragma once

#include "brisk/cv_app_model.h"
#include "brisk/nrbf_registry.h"
#include "flat_graph.h"

namespace Brisk {

// Strict about types, lenient about absence: an absent or null member reads as empty or zero,
// a member of the wrong kind stops the load with one message on Qt's debug channel. On
// failure the model is left as it was.
bool readLegacyModel(const NrbfRegistry& registry, CvAppModel& model);
bool readLegacyModel(const Flat::Graph& graph, CvAppModel& model);

}  // namespace Brisk
