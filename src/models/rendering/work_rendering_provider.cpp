#include "models/rendering/work_rendering_provider.h"

#include "models/hub/model_provider.h"

namespace cantiva {

void WorkRenderingProvider::SlThreadInit() { emit ModelProvider::instance()->SnGrpcInitSuccess(); }

}  // namespace cantiva
