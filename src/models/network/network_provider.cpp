#include "models/network/network_provider.h"

#include "models/hub/model_provider.h"

namespace cantiva {

void NetworkProvider::SlThreadInit() { emit ModelProvider::instance()->SnNetworkInitSuccess(); }

}  // namespace cantiva
