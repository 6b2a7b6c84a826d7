#pragma once

#include <QByteArray>

#include "brisk/cv_app_model.h"

namespace cantiva::test {

// The bare legacy stream of |model| laid out as .NET's binary formatter writes a live object
// graph: texts met again refer to their first string, list arrays have their lists' capacity
// and their unused tails go out as null runs. It decodes to the same model as the plain
// stream.
QByteArray FrameworkShapedStream(const Brisk::CvAppModel& model);

}  // namespace cantiva::test
