#pragma once

#include "models/rendering/plugins/wr_request_context.h"

namespace cantiva {

// The wave call of a fragment (the sung audio, in the export audio format); error codes 25
// and 26. The reply's audio is kept as the engine plays it in place where that form holds the
// same samples (see KeepAsTheEnginePlaysIt).
class WRRequestWaveDataPlugin : public WRPluginInterface {
 public:
  static constexpr char kKey[] = "wr_request_wave_data_plugin";
  static constexpr int kBuildFailureCode = 25;
  static constexpr int kCallFailureCode = 26;

  void RequestWaveData(const QString& trace_id, std::shared_ptr<SynthStub> stub,
                       const std::shared_ptr<FragmentFeature>& fragment, const ServiceCallEnv& env,
                       ServiceCallOutcome& outcome);
};

}  // namespace cantiva
