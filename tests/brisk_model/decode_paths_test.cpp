// A stream decodes to the model along two paths: straight from the stream, and through the
// registry of shared objects that the reader hands out. Both must give the same model, the
// same verdict and the same messages for every stream, sound or damaged.
#include <gtest/gtest.h>

#include <QIODevice>
#include <functional>

#include "brisk/brisk_stream.h"
#include "brisk/mela_reader.h"
#include "brisk/nrbf_reader.h"
#include "captured_messages.h"
#include "legacy_graph.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;
using brisk_test::LegacyGraph;

namespace {

struct Decoded {
  bool ok = false;
  QString model;
  QStringList messages;
};

Decoded throughTheRegistry(const QByteArray& bytes) {
  const brisk_test::CapturedMessages capture;
  BriskStream stream(bytes);
  NrbfReader reader(&stream);
  MelaReader mapping(reader.read());
  Decoded decoded;
  decoded.ok = reader.status() == NrbfReader::End && mapping.load();
  decoded.model = brisk_test::describe(mapping.model);
  decoded.messages = capture.messages();
  return decoded;
}

Decoded straight(const QByteArray& bytes) {
  const brisk_test::CapturedMessages capture;
  BriskStream stream(bytes);
  CvAppModel model;
  stream >> model;
  Decoded decoded;
  decoded.ok = stream.status() == QDataStream::Ok;
  decoded.model = brisk_test::describe(model);
  decoded.messages = capture.messages();
  return decoded;
}

void expectSamePaths(const QByteArray& bytes, const std::string& what) {
  const Decoded expected = throughTheRegistry(bytes);
  const Decoded actual = straight(bytes);
  EXPECT_EQ(actual.ok, expected.ok) << what;
  EXPECT_EQ(actual.messages, expected.messages) << what;
  EXPECT_EQ(actual.model, expected.model) << what;
}

void setEnum(LegacyGraph& graph, const QSharedPointer<MappingObject>& owner, const QString& name,
             int value) {
  graph.member(owner, name)->members["value__"] = LegacyGraph::primitive(value);
}

struct Change {
  const char* name;
  std::function<void(LegacyGraph&)> apply;
};

TEST(DecodePathsTest, SoundAndRefusedGraphsDecodeAlike) {
  const QList<Change> changes = {
      {"Unchanged", [](LegacyGraph&) {}},
      {"NullTrackList", [](LegacyGraph& g) { g.root()->members["_trackList"].reset(); }},
      {"NullBeatBuffer",
       [](LegacyGraph& g) { g.member(g.root(), "_beatList")->members["_buf"].reset(); }},
      {"QuantizeAsInt64",
       [](LegacyGraph& g) {
         g.retype(g.root(), "_quantize", BinaryTypeEnumeration::Primitive,
                  RemotingTypeInfo(PrimitiveTypeEnumeration::Int64));
         g.root()->members["_quantize"] = LegacyGraph::primitive(8LL);
       }},
      {"ReverbPreset19", [](LegacyGraph& g) { setEnum(g, g.track(0), "_reverbPreset", 19); }},
      {"HeadTag3", [](LegacyGraph& g) { setEnum(g, g.note(0, 1), "_headTag", 3); }},
      {"NullNoteSlots",
       [](LegacyGraph& g) {
         auto notes = g.items(g.track(0), "_noteList");
         notes->values.insert(1, {});
         notes->values.append(QSharedPointer<OneOrMoreNullObject>::create());
       }},
      {"CurveCutShort",
       [](LegacyGraph& g) {
         g.member(g.track(0), "_editedPitchLine")->members["LineParam"] =
             LegacyGraph::bytes(QByteArray::fromHex("020000000a00000014000000"));
       }},
      {"NoPitchCurve", [](LegacyGraph& g) { g.track(0)->members["_editedPitchLine"].reset(); }},
  };
  for (const Change& change : changes) {
    LegacyGraph graph(brisk_test::richModel());
    change.apply(graph);
    expectSamePaths(graph.bytes(), change.name);
  }
}

// Cuts and damaged bytes all through the stream: the verdict, the messages with their
// positions, and the model agree. The steps are prime so that the cuts and damage fall on
// every kind of field over the length of the stream.
TEST(DecodePathsTest, CutAndDamagedStreamsDecodeAlike) {
  const QByteArray bytes = brisk_test::encode(brisk_test::richModel());
  for (qsizetype length = 0; length < bytes.size(); length += 31) {
    expectSamePaths(bytes.left(length), "cut at " + std::to_string(length));
  }
  for (qsizetype at = 0; at < bytes.size(); at += 13) {
    for (char mask : {'\x01', '\xff'}) {
      QByteArray damaged = bytes;
      damaged[at] = static_cast<char>(damaged[at] ^ mask);
      expectSamePaths(damaged, "byte " + std::to_string(at) + " ^ " + std::to_string(mask));
    }
  }
}

TEST(DecodePathsTest, ADecodedStreamLeavesTheDeviceAfterItsEndRecord) {
  const QByteArray model = brisk_test::encode(brisk_test::oneTrackModel());
  QByteArray bytes = model + "tail";
  BriskStream stream(bytes);
  CvAppModel decoded;
  stream >> decoded;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(stream.device()->pos(), model.size());
  QByteArray rest(4, '\0');
  EXPECT_EQ(stream.readRawData(rest.data(), 4), 4);
  EXPECT_EQ(rest, QByteArray("tail"));
}

}  // namespace
