#pragma once

#include <grpcpp/channel.h>

#include <chrono>
#include <memory>
#include <string>

#include "ai/engine/synth_call_context.h"
#include "ai/engine/synth_channel.h"
#include "fastspeech_singing_v3.grpc.pb.h"

namespace cantiva {

// One channel and one stub to the synthesis service at one address. The blocking calls may run
// on several threads at once; each makes its own context with the request metadata and the
// deadline, and returns the call's status unchanged (no retry, no logging).
class SynthServiceClient {
 public:
  using Stub = Nesko::Singing::RidaruzeviZozorev::Stub;

  SynthServiceClient(std::string target, const SynthChannelSettings& settings,
                     std::chrono::milliseconds deadline = kSynthCallDeadline);

  const std::string& target() const { return target_; }
  const std::shared_ptr<Stub>& stub() const { return stub_; }

  grpc::Status FetchRapMetadata(const SynthCallInfo& info,
                                const Nesko::Singing::RapMetadataRequest& request,
                                Nesko::Singing::RapMetadataReply* reply) const;
  grpc::Status FetchBaseMetadataInput(const SynthCallInfo& info,
                                      const Nesko::Singing::SingingBaseMetadataRequest& request,
                                      Nesko::Singing::MetadataReply* reply) const;
  grpc::Status FetchAdditionMetadata(const SynthCallInfo& info,
                                     const Nesko::Singing::SingingAdditionMetadataRequest& request,
                                     Nesko::Singing::MetadataReply* reply) const;
  grpc::Status FetchWave(const SynthCallInfo& info, const Nesko::Singing::SingingRequest& request,
                         Nesko::Singing::WaveReply* reply) const;

 private:
  std::unique_ptr<grpc::ClientContext> NewContext(const SynthCallInfo& info,
                                                  SynthCallKind kind) const;

  std::string target_;
  std::chrono::milliseconds deadline_;
  std::shared_ptr<Stub> stub_;
};

}  // namespace cantiva
