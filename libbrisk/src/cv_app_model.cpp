#include "brisk/cv_app_model.h"

namespace Brisk {

// Defined here, not inline, so that the vtables and type information of the track classes
// live in the library alone and a checked downcast works in every program that links it.
int CvSingingTrack::type() const { return 0; }

int CvInstrumentTrack::type() const { return 1; }

}  // namespace Brisk
