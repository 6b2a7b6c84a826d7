// Opening a project takes its bytes apart at the wire level instead of leaving them all to
// protobuf. Whatever form the bytes take, the song (or the refusal) must be the one protobuf's
// own parse gives: files in the writer's form, in other valid forms, and damaged ones.
#include <gtest/gtest.h>

#include <QFile>
#include <QTemporaryDir>
#include <bit>
#include <cstdint>
#include <functional>
#include <string>

#include "cantiva_model.pb.h"
#include "protobuf_agreement.h"
#include "song_generator.h"
#include "works/project/project_file_manager.h"
#include "works/project/wire_reader.h"

namespace cantiva {
namespace {

// ---- Hand-written wire bytes ------------------------------------------------------------

constexpr int kVarint = 0;
// Protobuf's wire types, written out here instead of taken from the reader, so a wrong number
// there cannot cancel itself out in these tests.
constexpr int kFixed32 = 5;
constexpr int kLengthDelimited = 2;
constexpr int kStartGroup = 3;
constexpr int kEndGroup = 4;

// Seven bits a byte, lowest first, with the high bit set while more follow: 150 becomes 0x96 0x01.
// Zero still gives one byte.
std::string Varint(uint64_t value) {
  std::string bytes;
  for (; value >= 0x80; value >>= 7) bytes += static_cast<char>((value & 0x7f) | 0x80);
  return bytes + static_cast<char>(value);
}

// |value| in |bytes| bytes, the ones it does not need holding nothing but the continuation bit.
std::string PaddedVarint(uint64_t value, int bytes) {
  // |bytes| has to be enough for the value, as the last byte takes whatever is left without a
  // mask. A value of 1 in three bytes is 0x81 0x80 0x00.
  std::string padded;
  for (int i = 0; i < bytes - 1; ++i, value >>= 7) {
    padded += static_cast<char>((value & 0x7f) | 0x80);
  }
  return padded + static_cast<char>(value);
}

// The shift binds before the |, so field 1 with type 2 gives 0x0a. Field 2047 is the highest whose
// tag fits in two bytes.
std::string Tag(int field, int type) { return Varint(static_cast<uint64_t>(field) << 3 | type); }

std::string Message(int field, const std::string& contents) {
  return Tag(field, kLengthDelimited) + Varint(contents.size()) + contents;
}

std::string Fixed32(float value) {
  // The wire order is little-endian and the bytes are copied as they lie in memory, so this
  // expects a little-endian host.
  const auto bits = std::bit_cast<uint32_t>(value);
  return std::string(reinterpret_cast<const char*>(&bits), sizeof(bits));
}

uint32_t ZigZag(int32_t value) {
  // Maps 0, -1, 1 to 0, 1, 2, so small negative numbers stay short. The left shift is done
  // unsigned to stay defined at INT_MIN, and the right shift gives all ones for a negative value,
  // which flips the bits.
  return (static_cast<uint32_t>(value) << 1) ^ static_cast<uint32_t>(value >> 31);
}

// ---- The wire reader ----------------------------------------------------------------------

struct WireCase {
  const char* name;
  std::string bytes;
  // The fields read, as "number:type:value" ("value" is the contents of a message field).
  std::vector<std::string> fields;
  // Whether the reader stopped at something outside the plain form instead of at the end of the
  // bytes. Fields read before that point still count.
  bool irregular;
};

std::string Describe(const wire::Field& field) {
  // Numbers are shown as raw integers whatever they encode: the fixed32 bytes 01 02 03 04 read as
  // 0x04030201, which is 67305985.
  const std::string value = field.type == wire::WireType::kLengthDelimited
                                ? std::string(field.contents.data, field.contents.size)
                                : std::to_string(field.number_value);
  return std::to_string(field.number) + ":" + std::to_string(static_cast<int>(field.type)) + ":" +
         value;
}

TEST(WireReaderTest, ReadsThePlainFormAndStopsAtAnythingElse) {
  // Nine bytes carry 63 zero bits, so the 1 in the tenth is bit 63, or 9223372036854775808. A 2
  // there would be bit 64, which the later case expects to be refused.
  const std::string ten_byte_one = std::string(9, '\x80') + '\x01';
  // Literals that contain zero bytes are given a size, since they would otherwise end at the first
  // zero.
  const WireCase cases[] = {
      {"varint", "\x08\x96\x01", {"1:0:150"}, false},
      {"fixed32 and fixed64",
       Tag(2, kFixed32) + "\x01\x02\x03\x04" + Tag(3, 1) + std::string("\x01\0\0\0\0\0\0\x80", 8),
       {"2:5:67305985", "3:1:9223372036854775809"},
       false},
      {"message, long tag", Message(2047, "ab") + Message(1, ""), {"2047:2:ab", "1:2:"}, false},
      {"message with a two-byte length",
       Message(3, std::string(200, 'x')),
       {"3:2:" + std::string(200, 'x')},
       false},
      {"ten-byte varint up to bit 63", "\x08" + ten_byte_one, {"1:0:9223372036854775808"}, false},
      {"ten-byte varint beyond 64 bits", "\x08" + std::string(9, '\x80') + '\x02', {}, true},
      {"varint cut off", "\x08\x96", {}, true},
      {"length beyond the end", "\x08\x01\x12\x05\x61", {"1:0:1"}, true},
      {"length beyond 31 bits", "\x12" + Varint(uint64_t{1} << 31), {}, true},
      {"fixed32 cut off", Tag(1, kFixed32) + "\x01\x02", {}, true},
      {"field 0", std::string("\x00\x01", 2), {}, true},
      {"group", Tag(4, kStartGroup) + Tag(4, kEndGroup), {}, true},
      {"tag of six bytes", std::string(5, '\x88') + '\x01', {}, true},
  };
  for (const WireCase& c : cases) {
    // The reader gets a pointer and a size into the case's string, which stays alive for the whole
    // loop.
    wire::WireReader reader({c.bytes.data(), c.bytes.size()});
    std::vector<std::string> fields;
    wire::Field field;
    while (reader.Next(&field)) fields.push_back(Describe(field));
    EXPECT_EQ(fields, c.fields) << c.name;
    EXPECT_EQ(reader.irregular(), c.irregular) << c.name;
  }
}

// ---- Songs in every form ------------------------------------------------------------------

// A generated song's model, and ways to edit its bytes at each level.
class ProjectLayoutTest : public ::testing::Test {
 protected:
  // The song is kept as a message, and every edit below works on a copy or on an unpacked part, so
  // the forms within a test all start from the same song.
  ProjectLayoutTest() {
    ProjectFileManager().CreateWorkModel(GenerateSong({2, 2, 3, 24, QString()}), "song.mela3",
                                         &model_);
  }

  std::string File() const { return model_.SerializeAsString(); }

  // The file with the bytes of the first track edited.
  std::string WithTrack(const std::function<std::string(std::string)>& edit) const {
    // A track is stored as packed bytes inside the model. Replacing them as a string lets damaged
    // contents in, which setting fields on a message could not produce.
    proto::AppModel model = model_;
    model.mutable_track_list(0)->set_value(edit(model.track_list(0).value()));
    return model.SerializeAsString();
  }

  // The file with the bytes of the first track's first pattern edited; it stays the first.
  std::string WithPattern(const std::function<std::string(std::string)>& edit) const {
    // The bytes handed in are ignored, as the track is unpacked from the model to separate its
    // first pattern from the rest.
    return WithTrack([&](const std::string&) {
      proto::SingingTrack track;
      model_.track_list(0).UnpackTo(&track);
      const std::string pattern = track.pattern_list(0).SerializeAsString();
      // The pattern is taken out of the message and its edited bytes are put in front of the
      // others. Protobuf accepts fields in any order and keeps repeated elements in the order they
      // come, so it remains the first.
      track.mutable_pattern_list()->DeleteSubrange(0, 1);
      return Message(proto::SingingTrack::kPatternListFieldNumber, edit(pattern)) +
             track.SerializeAsString();
    });
  }

  // A node on the first pattern's last tick, which takes the value of the last node.
  int LastTick() const {
    proto::SingingTrack track;
    model_.track_list(0).UnpackTo(&track);
    // Nodes hold positions in the song, not in the pattern, hence the added start.
    return track.pattern_list(0).real_pos() + track.pattern_list(0).real_dur();
  }

  std::string PosField(int32_t pos) const {
    // The position is a zigzag number on the wire. A plain varint of the same tick would be read
    // as another position.
    return Tag(proto::LineParamNode::kPosFieldNumber, kVarint) + Varint(ZigZag(pos));
  }
  static std::string ValueField(float value) {
    return Tag(proto::LineParamNode::kValueFieldNumber, kFixed32) + Fixed32(value);
  }
  static std::string VolumeNode(const std::string& node) {
    return Message(proto::SingingPattern::kEditedVolumeLineFieldNumber, node);
  }

  proto::AppModel model_;
};

struct FormCase {
  const char* name;
  std::string file;
  // Whether protobuf and the reader open it (rather than refuse it).
  bool opens;
};

TEST_F(ProjectLayoutTest, EveryFormOpensAsProtobufParsesIt) {
  const int last = LastTick();
  // Extra bytes go behind the existing ones. For protobuf a repeated field then gains an element,
  // while a single field takes the later value.
  const auto append = [](std::string extra) {
    return [extra](std::string bytes) { return bytes + extra; };
  };
  const std::string pitch_node =
      Message(proto::SingingPattern::kEditedPitchLineFieldNumber, PosField(last) + ValueField(61));
  const std::string power_node = Message(proto::SingingPattern::kEditedEnergyValueLineFieldNumber,
                                         PosField(last) + ValueField(0.25f));
  // Names the message packed in a track element. In the case with two values the later one wins,
  // so the added track is the first track again.
  const std::string type = "type.googleapis.com/cantiva.proto.SingingTrack";
  // Damage inside a track's packed value does not show when the model itself is parsed, so those
  // songs still open. The two refused files are damaged in the model's own bytes. Where a position
  // appears twice the second counts, a value with the wrong wire type is treated as an unknown
  // field, and a position of 64 set bits is cut to 32, which zigzag decodes to INT_MIN.
  const FormCase cases[] = {
      {"the writer's form", File(), true},
      {"a node of each curve on the last tick",
       WithPattern(append(pitch_node + power_node + VolumeNode(PosField(last) + ValueField(0.5f)))),
       true},
      {"a node with its value first, a field of its own and a repeated position",
       WithPattern(append(VolumeNode(ValueField(0.75f) + PosField(last - 5) + Tag(7, kVarint) +
                                     Varint(3) + PosField(last)))),
       true},
      {"a node whose value comes as a varint",
       WithPattern(append(VolumeNode(PosField(last) + Tag(2, kVarint) + Varint(5)))), true},
      {"a node with a padded ten-byte position",
       WithPattern(
           append(VolumeNode(Tag(1, kVarint) + PaddedVarint(ZigZag(last), 10) + ValueField(0.5f)))),
       true},
      {"a node with a position beyond 32 bits",
       WithPattern(append(VolumeNode(Tag(1, kVarint) + Varint(~uint64_t{0}) + ValueField(0.5f)))),
       true},
      {"a node with field 0", WithPattern(append(VolumeNode(std::string("\x00\x00", 2)))), true},
      {"a curve field that is no message",
       WithPattern(
           append(Tag(proto::SingingPattern::kEditedVolumeLineFieldNumber, kVarint) + Varint(1))),
       true},
      {"a group inside a pattern",
       WithPattern(append(Tag(20, kStartGroup) + Tag(1, kVarint) + Varint(1) + Tag(20, kEndGroup) +
                          VolumeNode(PosField(last) + ValueField(0.5f)))),
       true},
      {"a pattern name that is not UTF-8",
       WithPattern(append(VolumeNode(PosField(last) + ValueField(0.5f)) +
                          Message(proto::SingingPattern::kNameFieldNumber, "\xff\xfe"))),
       true},
      {"a track cut inside a pattern",
       WithTrack(append(Tag(proto::SingingTrack::kPatternListFieldNumber, kLengthDelimited) +
                        Varint(100) + Message(proto::SingingPattern::kNameFieldNumber, "cut"))),
       true},
      {"a track name that is not UTF-8",
       WithTrack(append(Message(proto::SingingTrack::kNameFieldNumber, "\xc3"))), true},
      {"a track element that is no message",
       File() + Tag(proto::AppModel::kTrackListFieldNumber, kVarint) + Varint(7), true},
      {"a track element with a type that is not UTF-8",
       File() + Message(proto::AppModel::kTrackListFieldNumber, Message(1, "\xff" + type)), false},
      {"a track element with two values",
       File() + Message(proto::AppModel::kTrackListFieldNumber,
                        Message(1, type) + Message(2, model_.track_list(1).value()) +
                            Message(2, model_.track_list(0).value())),
       true},
      {"a model cut short", File().substr(0, File().size() - 1), false},
  };
  for (const FormCase& c : cases) {
    // Agreement alone would also hold if both sides refused a file, so the next check fixes which
    // of the two is expected.
    EXPECT_EQ(DisagreementWithProtobuf(c.file), std::nullopt) << c.name;
    EXPECT_EQ(ProjectFileManager().ParseNewWorkFile(c.file, nullptr) != nullptr, c.opens) << c.name;
  }
}

// Tracks of many pages, each given back to the file once read, while the next is decoded.
TEST(ProjectFileBytesTest, AFileOpensAsItsBytesDo) {
  QTemporaryDir dir;
  const QString path = dir.filePath("large.mela3");
  const ProjectFileManager manager;
  ASSERT_TRUE(manager.WriteWorkFile(GenerateSong({3, 2, 40, 240, QString()}), path));
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QByteArray bytes = file.readAll();
  // Makes sure the song is larger than 1 MiB. A small file would pass without covering many pages.
  ASSERT_GT(bytes.size(), 1 << 20);
  // The path and the bytes select different overloads: a QString is opened as a file, a
  // std::string is taken as the contents.
  const auto from_file = manager.ParseNewWorkFile(path, nullptr);
  const auto from_bytes = manager.ParseNewWorkFile(bytes.toStdString(), nullptr);
  ASSERT_TRUE(from_file && from_bytes);
  // Both are encoded with the same path, since the path goes into the bytes.
  EXPECT_EQ(manager.WorkFileBytes(from_file, path), manager.WorkFileBytes(from_bytes, path));
  // Comparing with the original as well catches a loss that both ways of reading would share.
  EXPECT_EQ(manager.WorkFileBytes(from_file, path), bytes.toStdString());
}

}  // namespace
}  // namespace cantiva
