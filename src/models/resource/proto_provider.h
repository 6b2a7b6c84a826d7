#pragma once

#include "models/hub/model_provider_interface.h"

namespace cantiva {

// The placeholder provider of the hub: it has a thread of its own and does nothing.
class ProtoProvider : public ModelProviderInterface {
  Q_OBJECT

 public:
  using ModelProviderInterface::ModelProviderInterface;

 public slots:
  void SlThreadInit() override {}
  void SlGetUserWorkInfos() {}
  void SlUpdateWorkInfo() {}
};

}  // namespace cantiva
