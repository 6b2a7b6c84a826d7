#pragma once

#include "models/rendering/plugins/wr_request_context.h"

namespace cantiva {

// The rap metadata call of a rap fragment, through the base stub; error codes 21 and 22.
class WRRequestRapMetaDataPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_request_rap_meta_data_plugin";
  static constexpr int kBuildFailureCode = 21;
  static constexpr int kCallFailureCode = 22;

  void RequestRapMetaData(const QString& trace_id, std::shared_ptr<SynthStub> stub,
                          const std::shared_ptr<FragmentFeature>& fragment,
                          const ServiceCallEnv& env, ServiceCallOutcome& outcome);
};

}  // namespace cantiva
