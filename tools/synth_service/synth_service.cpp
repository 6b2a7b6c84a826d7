/*
 * Turns requests into replies by one sequence that the four handlers share. Each builds a Call,
 * which waits out the scripted delay, and returns its scripted failure if there is one; then it
 * refuses voices that are not sung, lays the request out as a ScoreTimeline and fills the reply
 * from the timeline's curves. The scripted edit comes last, on successful replies only. The
 * handlers share no state but the control object, so values from an earlier reply count only when
 * the client sends them again.
 */
#include "synth_service.h"

#include <cmath>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "audio_encoder.h"
#include "score_timeline.h"
#include "tone_renderer.h"

namespace cantiva::synth {
namespace {

using Nesko::Singing::MetadataReply;

grpc::Status Invalid(const std::string& message) {
  return grpc::Status(grpc::StatusCode::INVALID_ARGUMENT, message);
}

// Replaces the whole list, so nothing that was in the field before stays.
template <typename Field>
void Assign(const std::vector<float>& values, Field* field) {
  field->Assign(values.begin(), values.end());
}

// A request's per-frame list when it has one, else what the score gives.
std::vector<float> OrScore(const google::protobuf::RepeatedField<float>& sent,
                           std::vector<float> from_score) {
  // This return also guards values.back() below, which needs at least one element.
  if (sent.empty()) return from_score;
  std::vector<float> values(sent.begin(), sent.end());
  // The score's length wins: a longer list is cut and a shorter one holds its last value. For five
  // frames, {1, 2} becomes {1, 2, 2, 2, 2}.
  values.resize(from_score.size(), values.back());
  return values;
}

// Takes orif0 as it stands when it is sent, else logf0 converted to Hz, else the score's pitch.
std::vector<float> WavePitch(const Nesko::Singing::SingingParameter& param,
                             std::vector<float> from_score) {
  if (!param.orif0().empty()) return OrScore(param.orif0(), std::move(from_score));
  if (param.logf0().empty()) return from_score;
  std::vector<float> hz;
  // The logarithm is natural: 5.394 gives about 220 Hz. A value that is not finite, such as the
  // minus infinity that log(0) yields, becomes 0, the mark of an unsung frame.
  for (const float log_hz : param.logf0())
    hz.push_back(std::isfinite(log_hz) ? std::exp(log_hz) : 0);
  hz.resize(from_score.size(), hz.back());
  return hz;
}

// The refusal of the first voice of |fonts| the service does not sing, if any.
std::optional<grpc::Status> RefusedVoice(const KnownSingers& singers,
                                         std::initializer_list<std::string> fonts) {
  // The order of the list matters: when several voices would be refused, the client hears about
  // the earliest.
  for (const std::string& font : fonts) {
    if (auto refusal = singers.Refusal(font)) return refusal;
  }
  return std::nullopt;
}

constexpr int kMaxFrames = kMaxFragmentSeconds * kFramesPerSecond;

// The frames a reply covers: as many as the request asks for, else as the score lasts.
grpc::Status FramesOf(int sent, const ScoreTimeline& timeline, int* frames) {
  *frames = sent > 0 ? sent : timeline.frame_count();
  // Runs before the callers build their per-frame lists, so a count sent by the client cannot size
  // them past the limit. Exactly kMaxFrames still passes.
  if (*frames > kMaxFrames) {
    return Invalid("frameCount " + std::to_string(sent) + " is longer than " +
                   std::to_string(kMaxFragmentSeconds) + " seconds");
  }
  return grpc::Status::OK;
}

}  // namespace

SynthService::SynthService(std::shared_ptr<SynthServiceControl> control)
    : control_(std::move(control)) {}

grpc::Status SynthService::FetchRapMetadata(grpc::ServerContext* context,
                                            const Nesko::Singing::RapMetadataRequest* request,
                                            Nesko::Singing::RapMetadataReply* reply) {
  // Must live until the handler returns: its destructor takes the call off the running count on
  // every path below.
  SynthServiceControl::Call call(*control_, SynthMethod::kFetchRapMetadata, *context);
  if (call.failure()) return *call.failure();
  if (auto refusal = RefusedVoice(control_->known_singers(), {request->fontid()})) return *refusal;
  std::string error;
  const auto timeline = ScoreTimeline::FromRap(*request, &error);
  if (!timeline) return Invalid(error);
  timeline->PredictPhones(reply->mutable_predictedphones());
  Assign(timeline->PitchPerFrame(timeline->frame_count()), reply->mutable_f0s());
  timeline->PitchTrends(reply->mutable_ctrlinfos());
  // Comes after every field is filled, so the edit sees the whole reply and nothing overwrites its
  // changes.
  call.EditReply(*reply);
  return grpc::Status::OK;
}

grpc::Status SynthService::FetchBaseMetadataInput(
    grpc::ServerContext* context, const Nesko::Singing::SingingBaseMetadataRequest* request,
    MetadataReply* reply) {
  SynthServiceControl::Call call(*control_, SynthMethod::kFetchBaseMetadataInput, *context);
  if (call.failure()) return *call.failure();
  if (auto refusal = RefusedVoice(control_->known_singers(),
                                  {request->phonealignfontid(), request->pitchfontid()})) {
    return *refusal;
  }
  std::string error;
  const auto timeline = ScoreTimeline::FromScore(request->scoretemplate(), &error);
  if (!timeline) return Invalid(error);
  timeline->PredictPhones(reply->mutable_predictedphones());
  Assign(timeline->PitchPerFrame(timeline->frame_count()), reply->mutable_f0s());
  call.EditReply(*reply);
  return grpc::Status::OK;
}

grpc::Status SynthService::FetchAdditionMetadata(
    grpc::ServerContext* context, const Nesko::Singing::SingingAdditionMetadataRequest* request,
    MetadataReply* reply) {
  SynthServiceControl::Call call(*control_, SynthMethod::kFetchAdditionMetadata, *context);
  if (call.failure()) return *call.failure();
  if (auto refusal = RefusedVoice(control_->known_singers(),
                                  {request->energyfontid(), request->powerfontid()})) {
    return *refusal;
  }
  std::string error;
  const auto timeline = ScoreTimeline::FromScore(request->scoretemplate(), &error);
  if (!timeline) return Invalid(error);
  int frames = 0;
  if (auto status = FramesOf(request->param().framecount(), *timeline, &frames); !status.ok()) {
    return status;
  }
  // OrScore gives the sent pitch the length of the score's list, so it can be indexed together
  // with the energy below.
  const std::vector<float> pitch = OrScore(request->param().f0(), timeline->PitchPerFrame(frames));
  std::vector<float> energy = timeline->EnergyPerFrame(frames);
  // A frame without pitch gets no energy even where the score sings. Pitch {220, 0} with energy
  // {0.8, 0.8} gives {0.8, 0}.
  for (int frame = 0; frame < frames; ++frame) {
    if (pitch[frame] <= 0) energy[frame] = 0;
  }
  Assign(energy, reply->mutable_energy());
  Assign(timeline->BreathPerFrame(frames), reply->mutable_breath());
  call.EditReply(*reply);
  return grpc::Status::OK;
}

grpc::Status SynthService::FetchWave(grpc::ServerContext* context,
                                     const Nesko::Singing::SingingRequest* request,
                                     Nesko::Singing::WaveReply* reply) {
  SynthServiceControl::Call call(*control_, SynthMethod::kFetchWave, *context);
  if (call.failure()) return *call.failure();
  if (auto refusal = RefusedVoice(control_->known_singers(), {request->fontname()})) {
    return *refusal;
  }
  std::string error;
  const auto timeline = ScoreTimeline::FromScore(request->scoretemplate(), &error);
  if (!timeline) return Invalid(error);
  // Without the flag, parameters that were sent are ignored: the default instance has empty lists
  // and a zero frame count, so the score decides everything below. Both branches are const
  // references to one type, so nothing is copied.
  const auto& param = request->isusingsingingparam()
                          ? request->singingparam()
                          : Nesko::Singing::SingingParameter::default_instance();
  int frames = 0;
  if (auto status = FramesOf(param.framecount(), *timeline, &frames); !status.ok()) return status;
  ToneCurves curves;
  curves.pitch_hz = WavePitch(param, timeline->PitchPerFrame(frames));
  curves.energy = OrScore(param.energyvalue(), timeline->EnergyPerFrame(frames));
  curves.breath = OrScore(param.apvalue(), timeline->BreathPerFrame(frames));
  // Taken from the score even when the request brings its own pitch, energy and breath, so notes
  // are separated where the score puts them.
  curves.gate = timeline->NoteGatePerFrame(frames);
  const grpc::Status encoded = EncodeAudio(RenderTone(curves), kToneSampleRate,
                                           param.mediaformat().format(), reply->mutable_wavedata());
  // A failed encoding is returned as it is, without running the edit.
  if (encoded.ok()) call.EditReply(*reply);
  return encoded;
}

}  // namespace cantiva::synth
