// The project file's bytes without a message per curve node. The fields of the model, the
// tracks and the patterns are serialised by protobuf; the node lists and the lists that hold
// them are written here, in the places protobuf would put them, since it writes the fields of
// a message in the order of their numbers. The result is the serialised CreateWorkModel.
#include <google/protobuf/any.pb.h>
#include <google/protobuf/io/coded_stream.h>
#include <google/protobuf/io/zero_copy_stream_impl_lite.h>
#include <google/protobuf/wire_format_lite.h>

#include <QIODevice>
#include <bit>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "works/project/curve_nodes.h"
#include "works/project/project_file_manager.h"
#include "works/project/project_message_parts.h"

namespace cantiva {

namespace {

using google::protobuf::internal::WireFormatLite;
using google::protobuf::io::CodedOutputStream;

uint32_t LengthDelimitedTag(int field) {
  return WireFormatLite::MakeTag(field, WireFormatLite::WIRETYPE_LENGTH_DELIMITED);
}

// The size of a length-delimited field of |field| holding |length| bytes.
size_t FieldSize(int field, size_t length) {
  return CodedOutputStream::VarintSize32(LengthDelimitedTag(field)) +
         CodedOutputStream::VarintSize32(static_cast<uint32_t>(length)) + length;
}

void WriteFieldHead(CodedOutputStream& out, int field, size_t length) {
  out.WriteTag(LengthDelimitedTag(field));
  out.WriteVarint32(static_cast<uint32_t>(length));
}

// The serialised fields of |message| numbered below |number|, and those from |number| on.
template <typename Message>
std::pair<std::string, std::string> SplitAt(const Message& message, int number) {
  Message below = message;
  Message above = message;
  const google::protobuf::Descriptor* descriptor = Message::descriptor();
  const google::protobuf::Reflection* reflection = Message::GetReflection();
  for (int i = 0; i < descriptor->field_count(); ++i) {
    const google::protobuf::FieldDescriptor* field = descriptor->field(i);
    reflection->ClearField(field->number() < number ? &above : &below, field);
  }
  return {below.SerializeAsString(), above.SerializeAsString()};
}

// One node of a node list, as LineParamNode serialises it: fields at their defaults (0) are
// left out, and a float counts as its default only when all its bits are 0.
class NodeWriter {
 public:
  static size_t Size(int32_t pos, float value) {
    size_t size = 0;
    if (pos != 0) size += 1 + CodedOutputStream::VarintSize32(WireFormatLite::ZigZagEncode32(pos));
    if (std::bit_cast<uint32_t>(value) != 0) size += 1 + sizeof(uint32_t);
    return size;
  }

  static void Write(CodedOutputStream& out, int32_t pos, float value) {
    if (pos != 0) {
      out.WriteTag(WireFormatLite::MakeTag(proto::LineParamNode::kPosFieldNumber,
                                           WireFormatLite::WIRETYPE_VARINT));
      out.WriteVarint32(WireFormatLite::ZigZagEncode32(pos));
    }
    if (const auto bits = std::bit_cast<uint32_t>(value); bits != 0) {
      out.WriteTag(WireFormatLite::MakeTag(proto::LineParamNode::kValueFieldNumber,
                                           WireFormatLite::WIRETYPE_FIXED32));
      out.WriteLittleEndian32(bits);
    }
  }
};

// A pattern's curves in the order of the fields that hold them.
struct CurveField {
  CurveType type;
  int field;
};
constexpr CurveField kCurveFields[] = {
    {CurveType::kPitch, proto::SingingPattern::kEditedPitchLineFieldNumber},
    {CurveType::kVolume, proto::SingingPattern::kEditedVolumeLineFieldNumber},
    {CurveType::kPower, proto::SingingPattern::kEditedEnergyValueLineFieldNumber},
};
constexpr int kFirstCurveField = proto::SingingPattern::kEditedPitchLineFieldNumber;

size_t CurveListSize(const SingPattern& pattern, CurveField curve) {
  size_t size = 0;
  ForEachCurveNode(pattern.GetCurve(curve.type), pattern.real_pos(), curve.type,
                   [&](int32_t pos, float value) {
                     size += FieldSize(curve.field, NodeWriter::Size(pos, value));
                   });
  return size;
}

void WriteCurveList(CodedOutputStream& out, const SingPattern& pattern, CurveField curve) {
  ForEachCurveNode(pattern.GetCurve(curve.type), pattern.real_pos(), curve.type,
                   [&](int32_t pos, float value) {
                     WriteFieldHead(out, curve.field, NodeWriter::Size(pos, value));
                     NodeWriter::Write(out, pos, value);
                   });
}

struct PatternPart {
  const SingPattern* pattern;
  std::pair<std::string, std::string> fields;
  size_t size;
};

PatternPart MakePatternPart(const SingPattern& pattern) {
  proto::SingingPattern head;
  project_parts::FillSingPatternHead(pattern, &head);
  PatternPart part{&pattern, SplitAt(head, kFirstCurveField), 0};
  part.size = part.fields.first.size() + part.fields.second.size();
  for (const CurveField& curve : kCurveFields) part.size += CurveListSize(pattern, curve);
  return part;
}

void WritePattern(CodedOutputStream& out, const PatternPart& part) {
  out.WriteString(part.fields.first);
  for (const CurveField& curve : kCurveFields) WriteCurveList(out, *part.pattern, curve);
  out.WriteString(part.fields.second);
}

// One element of the model's track list, as the Any that PackFrom would make.
struct TrackPart {
  // A singing track is written from its parts; any other track is packed whole.
  std::pair<std::string, std::string> fields;
  std::vector<PatternPart> patterns;
  size_t value_size = 0;
  std::optional<std::string> packed;

  size_t Size(const std::string& type_url) const {
    if (packed) return packed->size();
    return FieldSize(google::protobuf::Any::kTypeUrlFieldNumber, type_url.size()) +
           (value_size == 0 ? 0 : FieldSize(google::protobuf::Any::kValueFieldNumber, value_size));
  }
};

TrackPart MakeSingTrackPart(const SingTrack& track) {
  TrackPart part;
  part.fields =
      SplitAt(project_parts::SingTrackHead(track), proto::SingingTrack::kPatternListFieldNumber);
  part.value_size = part.fields.first.size() + part.fields.second.size();
  for (const auto& pattern : track.patterns()) {
    PatternPart& added =
        part.patterns.emplace_back(MakePatternPart(static_cast<const SingPattern&>(*pattern)));
    part.value_size += FieldSize(proto::SingingTrack::kPatternListFieldNumber, added.size);
  }
  return part;
}

TrackPart MakePackedTrackPart(const AudioTrack& track) {
  google::protobuf::Any any;
  any.PackFrom(project_parts::AudioTrackMessage(track));
  TrackPart part;
  part.packed = any.SerializeAsString();
  return part;
}

void WriteTrack(CodedOutputStream& out, const TrackPart& part, const std::string& type_url) {
  if (part.packed) return out.WriteString(*part.packed);
  WriteFieldHead(out, google::protobuf::Any::kTypeUrlFieldNumber, type_url.size());
  out.WriteString(type_url);
  if (part.value_size == 0) return;
  WriteFieldHead(out, google::protobuf::Any::kValueFieldNumber, part.value_size);
  out.WriteString(part.fields.first);
  for (const PatternPart& pattern : part.patterns) {
    WriteFieldHead(out, proto::SingingTrack::kPatternListFieldNumber, pattern.size);
    WritePattern(out, pattern);
  }
  out.WriteString(part.fields.second);
}

// The type address PackFrom gives a singing track.
const std::string& SingTrackTypeUrl() {
  static const std::string url = [] {
    google::protobuf::Any any;
    any.PackFrom(proto::SingingTrack());
    return any.type_url();
  }();
  return url;
}

// The model's own fields around its track list, and every track's parts with their sizes.
struct WorkFileParts {
  std::string below;
  std::string above;
  std::vector<TrackPart> tracks;
  size_t total = 0;
};

WorkFileParts MakeWorkFileParts(const Work& work, const QString& path) {
  proto::AppModel head;
  project_parts::FillModelHead(work, path.toStdString(), &head);
  WorkFileParts parts;
  std::tie(parts.below, parts.above) = SplitAt(head, proto::AppModel::kTrackListFieldNumber);
  const std::string& type_url = SingTrackTypeUrl();
  parts.tracks.reserve(static_cast<size_t>(work.TrackSize()));
  parts.total = parts.below.size() + parts.above.size();
  for (int i = 0; i < work.TrackSize(); ++i) {
    const auto track = work.GetTrackByIndex(i);
    TrackPart& part = parts.tracks.emplace_back(
        track->type() == static_cast<int>(TrackType::kSing)
            ? MakeSingTrackPart(static_cast<const SingTrack&>(*track))
            : MakePackedTrackPart(static_cast<const AudioTrack&>(*track)));
    parts.total += FieldSize(proto::AppModel::kTrackListFieldNumber, part.Size(type_url));
  }
  return parts;
}

// Beyond what protobuf serialises at all; SerializeAsString gives nothing for it either.
bool TooLarge(const WorkFileParts& parts) {
  return parts.total > static_cast<size_t>(std::numeric_limits<int>::max());
}

void WriteWorkFileParts(CodedOutputStream& out, const WorkFileParts& parts) {
  const std::string& type_url = SingTrackTypeUrl();
  out.WriteString(parts.below);
  for (const TrackPart& part : parts.tracks) {
    WriteFieldHead(out, proto::AppModel::kTrackListFieldNumber, part.Size(type_url));
    WriteTrack(out, part, type_url);
  }
  out.WriteString(parts.above);
}

// Hands the encoder's buffer to a device as it fills.
class DeviceOutput final : public google::protobuf::io::CopyingOutputStream {
 public:
  explicit DeviceOutput(QIODevice& device) : device_(device) {}
  bool Write(const void* buffer, int size) override {
    return device_.write(static_cast<const char*>(buffer), size) == size;
  }

 private:
  QIODevice& device_;
};

// Bytes encoded before they go to the device.
constexpr int kDeviceWriteBytes = 1 << 16;

}  // namespace

std::string ProjectFileManager::WorkFileBytes(const std::shared_ptr<const Work>& work,
                                              const QString& path) const {
  const WorkFileParts parts = MakeWorkFileParts(*work, path);
  if (TooLarge(parts)) return {};
  std::string bytes(parts.total, '\0');
  google::protobuf::io::ArrayOutputStream array(bytes.data(), static_cast<int>(bytes.size()));
  CodedOutputStream out(&array);
  WriteWorkFileParts(out, parts);
  return bytes;
}

bool ProjectFileManager::WriteWorkFileBytes(const std::shared_ptr<const Work>& work,
                                            const QString& path, QIODevice& device) const {
  const WorkFileParts parts = MakeWorkFileParts(*work, path);
  if (TooLarge(parts)) return false;
  DeviceOutput output(device);
  google::protobuf::io::CopyingOutputStreamAdaptor adaptor(&output, kDeviceWriteBytes);
  {
    CodedOutputStream out(&adaptor);
    WriteWorkFileParts(out, parts);
    if (out.HadError()) return false;
  }
  return adaptor.Flush();
}

}  // namespace cantiva
