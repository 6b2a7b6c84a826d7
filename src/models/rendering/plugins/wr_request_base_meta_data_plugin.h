#pragma once

#include "models/rendering/plugins/wr_request_context.h"

namespace cantiva {

// The base metadata call of a fragment (phone timing and pitch); error codes 21 and 22.
class WRRequestBaseMetaDataPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_request_base_meta_data_plugin";
  static constexpr int kBuildFailureCode = 21;
  static constexpr int kCallFailureCode = 22;

  void RequestBaseMetaData(const QString& trace_id, std::shared_ptr<SynthStub> stub,
                           const std::shared_ptr<FragmentFeature>& fragment,
                           const ServiceCallEnv& env, ServiceCallOutcome& outcome);
};

}  // namespace cantiva
