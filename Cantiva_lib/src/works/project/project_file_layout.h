#pragma once

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "works/bean/curve/curve_type.h"
#include "works/project/curve_nodes.h"
#include "works/project/wire_reader.h"

// A project file taken apart at the wire level, so that its bulk never becomes messages:
// the track list stays where it lies in the file, and the curves of a singing track are
// decoded straight into plain nodes. Everything else is copied out, field by field and in
// order, for protobuf to parse as usual. Each function returns nothing where the bytes are
// irregular (see WireReader), for the caller to leave them to protobuf whole.
namespace cantiva::project_layout {

// One element of the model's track list: the last type and value it names.
struct TrackElement {
  wire::ByteRange type_url;
  wire::ByteRange value;
};

struct ModelLayout {
  // Every field of the model but the track list.
  std::string head;
  std::vector<TrackElement> tracks;
};

// Also nothing where a track element's type is not UTF-8 text: whether that refuses the file
// is protobuf's to decide.
std::optional<ModelLayout> SplitModel(wire::ByteRange bytes);

// A pattern's node lists, indexed by CurveType.
using PatternCurveNodes = std::array<std::vector<CurveNode>, kCurveTypeCount>;

struct PatternLayout {
  // Every field of the pattern but its three node lists.
  std::string head;
  PatternCurveNodes curves;
};

struct SingTrackLayout {
  // Every field of the singing track but its pattern list.
  std::string head;
  std::vector<PatternLayout> patterns;
};

std::optional<SingTrackLayout> SplitSingTrack(wire::ByteRange bytes);

}  // namespace cantiva::project_layout
