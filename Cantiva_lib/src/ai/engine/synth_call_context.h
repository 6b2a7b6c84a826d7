#pragma once

#include <grpcpp/client_context.h>

#include <QString>
#include <chrono>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace cantiva {

// Every synthesis call must be over this long after its context was made.
inline constexpr std::chrono::seconds kSynthCallDeadline{30};
// The build number the service knows this client by.
inline constexpr int kSynthApplicationVersionCode = 40;
// The partner the service accounts these calls to.
inline constexpr char kSynthPartnerId[] = "656";

// What a call's metadata carries beyond the process-wide values.
struct SynthCallInfo {
  // Lyrics text of the fragment, sent (Base64) with the base and rap calls only.
  QString fragment_lyrics;
  // The rendering pipeline's current trace id (a UUID without braces).
  QString trace_id;
};

enum class SynthCallKind { kBaseOrRap, kAdditionOrWave };

using SynthMetadata = std::vector<std::pair<std::string, std::string>>;

// The header entries of one call in the order they are added. They hold the user's token:
// never log them.
SynthMetadata SynthRequestMetadata(const SynthCallInfo& info, SynthCallKind kind);

// A fresh context carrying SynthRequestMetadata and a deadline `deadline` from now.
std::unique_ptr<grpc::ClientContext> MakeSynthClientContext(
    const SynthCallInfo& info, SynthCallKind kind,
    std::chrono::milliseconds deadline = kSynthCallDeadline);

}  // namespace cantiva
