#pragma once

#include <string_view>

namespace audio {

// A transport command of the plug-in inside a digital audio workstation, read from the text of
// one link message. The words are looked for as substrings of the whole text, in the order
// START, STOP, SEEK, and the first found decides; for SEEK the text is split at every space and
// the leading decimal number of the last piece is the position in seconds (0 when it has none,
// so a trailing space seeks to 0).
struct HostCommand {
  enum class Kind { kNone, kStart, kStop, kSeek };
  Kind kind = Kind::kNone;
  double seconds = 0.0;

  bool operator==(const HostCommand&) const = default;
};

HostCommand parseHostCommand(std::string_view text);

// "START", "STOP", "SEEK" or "none", for the log.
const char* hostCommandName(HostCommand::Kind kind);

}  // namespace audio
