#pragma once

#include "models/rendering/plugins/wr_request_context.h"

namespace cantiva {

// The addition metadata call of a fragment (energy); error codes 23 and 24.
class WRRequestAdditionMetaDataPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_request_addition_meta_data_plugin";
  static constexpr int kBuildFailureCode = 23;
  static constexpr int kCallFailureCode = 24;

  void RequestAdditionMetaData(const QString& trace_id, std::shared_ptr<SynthStub> stub,
                               const std::shared_ptr<FragmentFeature>& fragment,
                               const ServiceCallEnv& env, ServiceCallOutcome& outcome);
};

}  // namespace cantiva
