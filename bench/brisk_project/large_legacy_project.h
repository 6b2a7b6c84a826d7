// The large legacy project of the legacy benchmarks: 30 tracks, 20,000 notes with pitch,
// volume and vibrato curves.
#pragma once

#include "brisk/cv_app_model.h"

namespace cantiva::bench {

Brisk::CvAppModel LargeLegacyProject();

}  // namespace cantiva::bench
