#include "models/rendering/plugins/wr_request_wave_data_plugin.h"

#include "ai/engine/synth_util.h"
#include "models/config/app_config_center.h"
#include "models/rendering/plugins/wr_service_request.h"

namespace cantiva {

void WRRequestWaveDataPlugin::RequestWaveData(const QString& trace_id,
                                              std::shared_ptr<SynthStub> stub,
                                              const std::shared_ptr<FragmentFeature>& fragment,
                                              const ServiceCallEnv& env,
                                              ServiceCallOutcome& outcome) {
  const QByteArray format = AppConfigCenter::instance()->export_audio_format().toUtf8();
  Nesko::Singing::SingingRequest request;
  RunServiceRequest(
      kKey, trace_id, stub, fragment, &FragmentFeature::wave_reply_, request,
      [&format](auto& message, const std::shared_ptr<FragmentFeature>& source) {
        return SynthUtil::CreateWaveRequest(message, source, format);
      },
      [](SynthStub& service, grpc::ClientContext* context, const auto& message, auto* reply) {
        return service.FetchWave(context, message, reply);
      },
      kBuildFailureCode, kCallFailureCode, env, outcome);
}

}  // namespace cantiva
