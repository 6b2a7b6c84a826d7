/*
 * Builds what each synthesis call sends beside its message: SynthRequestMetadata lists the header
 * entries, and MakeSynthClientContext copies them into a new context with a deadline. The token is
 * read at that moment, so a context keeps the one it was made with. A gRPC context serves one call
 * only, so a retry needs another.
 */
#include "ai/engine/synth_call_context.h"

#include <grpc/support/time.h>

#include <QCoreApplication>
#include <QSysInfo>
#include <map>

#include "ai/engine/access_token_source.h"

namespace cantiva {

SynthMetadata SynthRequestMetadata(const SynthCallInfo& info, SynthCallKind kind) {
  SynthMetadata entries;
  // Metadata values must be printable ASCII and lyrics may not be, hence Base64 over UTF-8: "la"
  // goes out as "bGE=".
  if (kind == SynthCallKind::kBaseOrRap) {
    entries.emplace_back("pattern-info", info.fragment_lyrics.toUtf8().toBase64().toStdString());
  }
  const QString token = AccessTokenSource::instance()->getAfRefreshToken();
  // The map is walked in key order, so an entry added here is sent by its name's place, not where
  // it is written.
  const std::map<std::string, std::string> common = {
      {"application-version-code", std::to_string(kSynthApplicationVersionCode)},
      {"application-version-name", QCoreApplication::applicationVersion().toStdString()},
      {"architecture-abi", QSysInfo::currentCpuArchitecture().toStdString()},
      {"authorization", "Bearer " + token.toStdString()},
      {"platform-with-version", QSysInfo::prettyProductName().toStdString()},
  };
  entries.insert(entries.end(), common.begin(), common.end());
  entries.emplace_back("trace-id", info.trace_id.toStdString());
  entries.emplace_back("partner-id", kSynthPartnerId);
  return entries;
}

std::unique_ptr<grpc::ClientContext> MakeSynthClientContext(const SynthCallInfo& info,
                                                            SynthCallKind kind,
                                                            std::chrono::milliseconds deadline) {
  auto context = std::make_unique<grpc::ClientContext>();
  // On the monotonic clock: a call's limit is a length of time, which must not stretch or
  // shrink when the wall clock is set while the call runs.
  context->set_deadline(gpr_time_add(gpr_now(GPR_CLOCK_MONOTONIC),
                                     gpr_time_from_millis(deadline.count(), GPR_TIMESPAN)));
  for (const auto& [key, value] : SynthRequestMetadata(info, kind)) {
    context->AddMetadata(key, value);
  }
  return context;
}

}  // namespace cantiva
