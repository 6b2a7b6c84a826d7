#pragma once

#include "brisk/brisk_cantiva.h"
#include "brisk/cv_app_model.h"

namespace Brisk {

// Builds a C model tree on the C heap; the caller owns it and frees it with freeCModel.
brisk_cantiva_model* toCModel(const CvAppModel& model);

// Reads a C model tree the host built; the tree is left as it is.
CvAppModel fromCModel(const brisk_cantiva_model& model);

// Releases a C model tree with every node, record and text in it. Null is allowed.
void freeCModel(brisk_cantiva_model* model);

}  // namespace Brisk
