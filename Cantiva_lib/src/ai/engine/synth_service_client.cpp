/*
 * Sends the four synthesis requests as blocking gRPC calls through one shared stub. Each call
 * builds a fresh context from the caller's info, a call kind and the stored deadline, then hands
 * back the stub's status. Base and rap calls share one kind, addition and wave calls the other.
 */
#include "ai/engine/synth_service_client.h"

#include <utility>

namespace cantiva {

using Nesko::Singing::MetadataReply;

// Members initialise in declaration order, so target_ is set before the channel is made from it;
// the parameter has been moved from by then and must not be read.
SynthServiceClient::SynthServiceClient(std::string target, const SynthChannelSettings& settings,
                                       std::chrono::milliseconds deadline)
    : target_(std::move(target)),
      deadline_(deadline),
      stub_(std::make_shared<Stub>(CreateSynthChannel(target_, settings))) {}

std::unique_ptr<grpc::ClientContext> SynthServiceClient::NewContext(const SynthCallInfo& info,
                                                                    SynthCallKind kind) const {
  return MakeSynthClientContext(info, kind, deadline_);
}

grpc::Status SynthServiceClient::FetchRapMetadata(const SynthCallInfo& info,
                                                  const Nesko::Singing::RapMetadataRequest& request,
                                                  Nesko::Singing::RapMetadataReply* reply) const {
  // A gRPC client context serves one call only, and this local pointer keeps it alive until the
  // blocking call returns.
  const auto context = NewContext(info, SynthCallKind::kBaseOrRap);
  return stub_->FetchRapMetadata(context.get(), request, reply);
}

grpc::Status SynthServiceClient::FetchBaseMetadataInput(
    const SynthCallInfo& info, const Nesko::Singing::SingingBaseMetadataRequest& request,
    MetadataReply* reply) const {
  const auto context = NewContext(info, SynthCallKind::kBaseOrRap);
  return stub_->FetchBaseMetadataInput(context.get(), request, reply);
}

grpc::Status SynthServiceClient::FetchAdditionMetadata(
    const SynthCallInfo& info, const Nesko::Singing::SingingAdditionMetadataRequest& request,
    MetadataReply* reply) const {
  const auto context = NewContext(info, SynthCallKind::kAdditionOrWave);
  return stub_->FetchAdditionMetadata(context.get(), request, reply);
}

grpc::Status SynthServiceClient::FetchWave(const SynthCallInfo& info,
                                           const Nesko::Singing::SingingRequest& request,
                                           Nesko::Singing::WaveReply* reply) const {
  const auto context = NewContext(info, SynthCallKind::kAdditionOrWave);
  return stub_->FetchWave(context.get(), request, reply);
}

}  // namespace cantiva
