#pragma once

#include <optional>
#include <string>

namespace cantiva {

// Where opening a project file's |bytes| gives another song or another error than building
// the song from protobuf's own parse of them (the model parsed whole, every track unpacked
// by protobuf): a description of the difference; nothing when the two agree.
std::optional<std::string> DisagreementWithProtobuf(const std::string& bytes);

}  // namespace cantiva
