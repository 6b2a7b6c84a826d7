/*
 * Fetches a fragment's sung audio through RunServiceRequest and adapts the received bytes to the
 * engine before they are stored. The builder step works out the expected length in seconds and the
 * call step uses it, so the two lambdas share a local variable. This relies on the helper building
 * before it calls.
 */
#include "models/rendering/plugins/wr_request_wave_data_plugin.h"

#include "ai/engine/synth_util.h"
#include "models/config/app_config_center.h"
#include "models/rendering/engine_fragment_factory.h"
#include "models/rendering/plugins/wr_cached_plugin.h"
#include "models/rendering/plugins/wr_service_request.h"
#include "models/rendering/rendering_engine.h"

namespace cantiva {

void WRRequestWaveDataPlugin::RequestWaveData(const QString& trace_id,
                                              std::shared_ptr<SynthStub> stub,
                                              const std::shared_ptr<FragmentFeature>& fragment,
                                              const ServiceCallEnv& env,
                                              ServiceCallOutcome& outcome) {
  const QByteArray format = AppConfigCenter::instance()->export_audio_format().toUtf8();
  Nesko::Singing::SingingRequest request;
  // Both lambdas capture this by reference, which holds because RunServiceRequest runs them before
  // it returns.
  double seconds = 0.0;
  RunServiceRequest(
      kKey, trace_id, stub, fragment, &FragmentFeature::wave_reply_, request,
      [&format, &seconds](auto& message, const std::shared_ptr<FragmentFeature>& source) {
        // Measured in the builder because that step runs under the rendering mutex. Audio ending
        // at 7.5 in a fragment that starts at 5.0 gives 2.5 seconds.
        seconds = SungAudioEnd(*source) - source->GetStartInSec();
        return SynthUtil::CreateWaveRequest(message, source, format);
      },
      [&seconds](SynthStub& service, grpc::ClientContext* context, const auto& message,
                 auto* reply) {
        const grpc::Status status = service.FetchWave(context, message, reply);
        // Here, before anyone shares the reply and outside the rendering lock.
        if (status.ok()) {
          KeepAsTheEnginePlaysIt(*reply->mutable_wavedata(), seconds,
                                 RenderingEngine::instance()->GetSampleRate());
        }
        // The status goes back unchanged, so the helper still decides between failure and storing,
        // and its reply check sees the adapted audio.
        return status;
      },
      kBuildFailureCode, kCallFailureCode, env, outcome);
}

}  // namespace cantiva
