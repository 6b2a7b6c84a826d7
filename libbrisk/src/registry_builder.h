#pragma once

#include "brisk/nrbf_registry.h"
#include "flat_graph.h"

namespace Brisk::Flat {

// The registry of shared objects that a graph stands for: one object per node, members under
// their names, references that were resolved while reading as the same object, and the
// objects and classes filed in the order the stream filed them.
NrbfRegistry buildRegistry(const Graph& graph);

}  // namespace Brisk::Flat
