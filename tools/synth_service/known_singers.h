#pragma once

#include <grpcpp/support/status.h>

#include <mutex>
#include <optional>
#include <set>
#include <string>

namespace cantiva::synth {

// The voices the service sings. Until it is given a list it sings any voice; with one, a call
// for another voice ends with NOT_FOUND and a message that names it. Thread-safe.
class KnownSingers {
 public:
  void Set(std::set<std::string> fonts);
  // NOT_FOUND for a non-empty |font| outside the list; an empty font names no voice.
  std::optional<grpc::Status> Refusal(const std::string& font) const;

 private:
  mutable std::mutex mutex_;
  std::optional<std::set<std::string>> fonts_;
};

// The "font" of every singer of every user of an application service configuration
// (see tools/app_service/service_config.h); nullopt with |error| set when the file cannot be
// read as JSON.
std::optional<std::set<std::string>> FontsOfServiceConfig(const std::string& path,
                                                          std::string* error);

}  // namespace cantiva::synth
