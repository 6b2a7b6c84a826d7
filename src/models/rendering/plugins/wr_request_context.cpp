/*
 * Makes the client context for one synthesis call, sorting the request plugins into two call kinds
 * by their key. RunServiceRequest calls it under the rendering mutex, before the request is built.
 */
#include "models/rendering/plugins/wr_request_context.h"

#include <cstring>

#include "ai/data/fragment_feature.h"
#include "models/rendering/plugins/wr_request_base_meta_data_plugin.h"
#include "models/rendering/plugins/wr_request_rap_meta_data_plugin.h"

namespace cantiva {

std::unique_ptr<grpc::ClientContext> MakeRequestContext(
    const QString& trace_id, const char* plugin_key,
    const std::shared_ptr<FragmentFeature>& fragment, std::chrono::milliseconds deadline) {
  // The keys are compared as text, since comparing the pointers would only compare addresses. A
  // key that matches neither counts as an addition or wave call.
  const bool carries_lyrics = std::strcmp(plugin_key, WRRequestBaseMetaDataPlugin::kKey) == 0 ||
                              std::strcmp(plugin_key, WRRequestRapMetaDataPlugin::kKey) == 0;
  const SynthCallInfo info{fragment->get_fragment_lyrics(), trace_id};
  return MakeSynthClientContext(
      info, carries_lyrics ? SynthCallKind::kBaseOrRap : SynthCallKind::kAdditionOrWave, deadline);
}

}  // namespace cantiva
