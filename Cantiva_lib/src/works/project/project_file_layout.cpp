#include "works/project/project_file_layout.h"

#include <google/protobuf/any.pb.h>
#include <google/protobuf/stubs/common.h>
#include <google/protobuf/wire_format_lite.h>

#include <bit>
#include <cstring>
#include <limits>

#include "cantiva_model.pb.h"

namespace cantiva::project_layout {

namespace {

using google::protobuf::internal::WireFormatLite;
using wire::ByteRange;
using wire::Field;
using wire::FieldCopier;
using wire::WireReader;
using wire::WireType;

bool IsMessageField(const Field& field, int number) {
  return field.type == WireType::kLengthDelimited && field.number == static_cast<uint32_t>(number);
}

// The curve a pattern field holds, if it is one of the three node lists.
std::optional<CurveType> CurveOfField(const Field& field) {
  if (field.type != WireType::kLengthDelimited) return std::nullopt;
  switch (field.number) {
    case proto::SingingPattern::kEditedPitchLineFieldNumber:
      return CurveType::kPitch;
    case proto::SingingPattern::kEditedEnergyValueLineFieldNumber:
      return CurveType::kPower;
    case proto::SingingPattern::kEditedVolumeLineFieldNumber:
      return CurveType::kVolume;
    default:
      return std::nullopt;
  }
}

// One node as protobuf reads it: a field absent stays 0, a later one replaces an earlier one,
// and a field of another number or wire type is passed over.
bool DecodeNodeInGeneral(ByteRange bytes, CurveNode* node) {
  *node = CurveNode{};
  WireReader reader(bytes);
  Field field;
  while (reader.Next(&field)) {
    if (field.number == proto::LineParamNode::kPosFieldNumber && field.type == WireType::kVarint) {
      // A position beyond 32 bits would be cut by the parser; such bytes are left to it.
      if (field.number_value > std::numeric_limits<uint32_t>::max()) return false;
      node->pos_ = WireFormatLite::ZigZagDecode32(static_cast<uint32_t>(field.number_value));
    } else if (field.number == proto::LineParamNode::kValueFieldNumber &&
               field.type == WireType::kFixed32) {
      node->value_ = std::bit_cast<float>(static_cast<uint32_t>(field.number_value));
    }
  }
  return !reader.irregular();
}

constexpr int kVarintPayloadBits = 7;
constexpr uint8_t kVarintPayloadMask = 0x7f;
constexpr uint8_t kVarintMoreBit = 0x80;
constexpr uint8_t kPosTag =
    WireFormatLite::MakeTag(proto::LineParamNode::kPosFieldNumber, WireFormatLite::WIRETYPE_VARINT);
constexpr uint8_t kValueTag = WireFormatLite::MakeTag(proto::LineParamNode::kValueFieldNumber,
                                                      WireFormatLite::WIRETYPE_FIXED32);
// Positions of up to four bytes (every tick below 2^27, either side of 0) are decoded at once,
// longer ones the general way.
constexpr int kShortPosBytes = 4;

// A node as the writer leaves it (a position, then a value, either left out when 0) decoded
// at once; any other form goes the general way.
bool DecodeNode(ByteRange bytes, CurveNode* node) {
  const auto* next = reinterpret_cast<const uint8_t*>(bytes.data);
  const auto* const end = next + bytes.size;
  uint32_t zigzag_pos = 0;
  if (next != end && *next == kPosTag) {
    ++next;
    for (int i = 0;; ++i) {
      if (next == end || i == kShortPosBytes) return DecodeNodeInGeneral(bytes, node);
      const uint8_t byte = *next++;
      zigzag_pos |= static_cast<uint32_t>(byte & kVarintPayloadMask) << (kVarintPayloadBits * i);
      if ((byte & kVarintMoreBit) == 0) break;
    }
  }
  uint32_t value_bits = 0;
  if (next != end && *next == kValueTag &&
      end - next >= 1 + static_cast<ptrdiff_t>(sizeof(value_bits))) {
    std::memcpy(&value_bits, next + 1, sizeof(value_bits));
    next += 1 + sizeof(value_bits);
  }
  if (next != end) return DecodeNodeInGeneral(bytes, node);
  node->pos_ = WireFormatLite::ZigZagDecode32(zigzag_pos);
  node->value_ = std::bit_cast<float>(value_bits);
  return true;
}

std::optional<PatternLayout> SplitSingPattern(ByteRange bytes) {
  PatternLayout pattern;
  FieldCopier head(&pattern.head);
  WireReader reader(bytes);
  Field field;
  while (reader.Next(&field)) {
    const std::optional<CurveType> curve = CurveOfField(field);
    if (!curve) {
      head.Add(field);
      continue;
    }
    CurveNode node;
    if (!DecodeNode(field.contents, &node)) return std::nullopt;
    pattern.curves[static_cast<size_t>(*curve)].push_back(node);
  }
  if (reader.irregular()) return std::nullopt;
  head.Flush();
  return pattern;
}

// The type and value an element names; nothing unless protobuf takes it as an Any for
// certain (regular bytes, types in UTF-8).
std::optional<TrackElement> SplitTrackElement(ByteRange bytes) {
  TrackElement element;
  WireReader reader(bytes);
  Field field;
  while (reader.Next(&field)) {
    if (IsMessageField(field, google::protobuf::Any::kTypeUrlFieldNumber)) {
      if (!google::protobuf::internal::IsStructurallyValidUTF8(
              field.contents.data, static_cast<int>(field.contents.size))) {
        return std::nullopt;
      }
      element.type_url = field.contents;
    } else if (IsMessageField(field, google::protobuf::Any::kValueFieldNumber)) {
      element.value = field.contents;
    }
  }
  if (reader.irregular()) return std::nullopt;
  return element;
}

}  // namespace

std::optional<ModelLayout> SplitModel(ByteRange bytes) {
  ModelLayout model;
  FieldCopier head(&model.head);
  WireReader reader(bytes);
  Field field;
  while (reader.Next(&field)) {
    if (!IsMessageField(field, proto::AppModel::kTrackListFieldNumber)) {
      head.Add(field);
      continue;
    }
    std::optional<TrackElement> element = SplitTrackElement(field.contents);
    if (!element) return std::nullopt;
    model.tracks.push_back(*element);
  }
  if (reader.irregular()) return std::nullopt;
  head.Flush();
  return model;
}

std::optional<SingTrackLayout> SplitSingTrack(ByteRange bytes) {
  SingTrackLayout track;
  FieldCopier head(&track.head);
  WireReader reader(bytes);
  Field field;
  while (reader.Next(&field)) {
    if (!IsMessageField(field, proto::SingingTrack::kPatternListFieldNumber)) {
      head.Add(field);
      continue;
    }
    std::optional<PatternLayout> pattern = SplitSingPattern(field.contents);
    if (!pattern) return std::nullopt;
    track.patterns.push_back(std::move(*pattern));
  }
  if (reader.irregular()) return std::nullopt;
  head.Flush();
  return track;
}

}  // namespace cantiva::project_layout
