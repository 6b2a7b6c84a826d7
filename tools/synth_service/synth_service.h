#pragma once

#include <memory>

#include "fastspeech_singing_v3.grpc.pb.h"
#include "synth_service_control.h"

namespace cantiva::synth {

// The synthesis service answered from the request alone: phone timings, pitch, energy and breath
// from the score, and the sung audio as a voiced tone at the sung pitch. It follows the failures
// and delays its control scripts and records every call there.
class SynthService final : public Nesko::Singing::RidaruzeviZozorev::Service {
 public:
  explicit SynthService(std::shared_ptr<SynthServiceControl> control);

  grpc::Status FetchRapMetadata(grpc::ServerContext* context,
                                const Nesko::Singing::RapMetadataRequest* request,
                                Nesko::Singing::RapMetadataReply* reply) override;
  grpc::Status FetchBaseMetadataInput(grpc::ServerContext* context,
                                      const Nesko::Singing::SingingBaseMetadataRequest* request,
                                      Nesko::Singing::MetadataReply* reply) override;
  grpc::Status FetchAdditionMetadata(grpc::ServerContext* context,
                                     const Nesko::Singing::SingingAdditionMetadataRequest* request,
                                     Nesko::Singing::MetadataReply* reply) override;
  grpc::Status FetchWave(grpc::ServerContext* context,
                         const Nesko::Singing::SingingRequest* request,
                         Nesko::Singing::WaveReply* reply) override;

 private:
  std::shared_ptr<SynthServiceControl> control_;
};

}  // namespace cantiva::synth
