/*
 * Holds the optional list of voices the service sings and reads such a list from a JSON
 * configuration. A mutex guards the list, so a check and a replacement of it never overlap.
 */
#include "known_singers.h"

#include <google/protobuf/struct.pb.h>
#include <google/protobuf/util/json_util.h>

#include <fstream>
#include <sstream>

namespace cantiva::synth {

void KnownSingers::Set(std::set<std::string> fonts) {
  std::lock_guard lock(mutex_);
  fonts_ = std::move(fonts);
}

std::optional<grpc::Status> KnownSingers::Refusal(const std::string& font) const {
  std::lock_guard lock(mutex_);
  // No list and an empty list differ: without a list any font passes, while an empty set refuses
  // every non-empty font.
  if (!fonts_ || font.empty() || fonts_->count(font) != 0) return std::nullopt;
  return grpc::Status(grpc::StatusCode::NOT_FOUND,
                      "歌手不存在：本地合成服务没有音色 \"" + font + "\"");
}

std::optional<std::set<std::string>> FontsOfServiceConfig(const std::string& path,
                                                          std::string* error) {
  std::ifstream file(path);
  if (!file) {
    *error = "cannot read " + path;
    return std::nullopt;
  }
  std::ostringstream text;
  text << file.rdbuf();
  google::protobuf::Struct config;
  if (!google::protobuf::util::JsonStringToMessage(text.str(), &config).ok()) {
    *error = path + " is not a JSON object";
    return std::nullopt;
  }
  std::set<std::string> fonts;
  const auto users = config.fields().find("users");
  // Without users the result is an empty set, not nullopt. The protobuf accessors below return
  // empty defaults for a value of another type, so a misshapen entry adds no voice or an empty
  // font, which Refusal ignores.
  if (users == config.fields().end()) return fonts;
  for (const auto& user : users->second.list_value().values()) {
    const auto singers = user.struct_value().fields().find("singers");
    if (singers == user.struct_value().fields().end()) continue;
    for (const auto& singer : singers->second.list_value().values()) {
      const auto font = singer.struct_value().fields().find("font");
      if (font != singer.struct_value().fields().end()) fonts.insert(font->second.string_value());
    }
  }
  return fonts;
}

}  // namespace cantiva::synth
