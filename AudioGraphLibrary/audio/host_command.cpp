#include "audio/host_command.h"

#include <charconv>
#include <cmath>

namespace audio {

namespace {

// The leading decimal number of `piece`; 0 when it has none or it is not finite. Read without the
// C locale, whose decimal point the program's locale may change.
double leadingSeconds(std::string_view piece) {
  double value = 0.0;
  const auto [end, error] =
      std::from_chars(piece.data(), piece.data() + piece.size(), value, std::chars_format::fixed);
  if (error != std::errc() || !std::isfinite(value)) return 0.0;
  return value;
}

}  // namespace

HostCommand parseHostCommand(std::string_view text) {
  if (text.find("START") != std::string_view::npos) return {HostCommand::Kind::kStart, 0.0};
  if (text.find("STOP") != std::string_view::npos) return {HostCommand::Kind::kStop, 0.0};
  if (text.find("SEEK") != std::string_view::npos) {
    const auto space = text.rfind(' ');
    const std::string_view last = space == std::string_view::npos ? text : text.substr(space + 1);
    return {HostCommand::Kind::kSeek, leadingSeconds(last)};
  }
  return {};
}

const char* hostCommandName(HostCommand::Kind kind) {
  switch (kind) {
    case HostCommand::Kind::kStart:
      return "START";
    case HostCommand::Kind::kStop:
      return "STOP";
    case HostCommand::Kind::kSeek:
      return "SEEK";
    case HostCommand::Kind::kNone:
      break;
  }
  return "none";
}

}  // namespace audio
