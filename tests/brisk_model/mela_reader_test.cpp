/*
 * Checks how MelaReader turns an object graph into a CvAppModel and how it refuses graphs it
 * cannot map. All tests but one start from brisk_test::richModel() opened up as a LegacyGraph,
 * alter it where the case calls for it, and pass its registry to load(), which returns the
 * outcome, the model and the logged messages together. Refusals form a table run by a single
 * parameterized test, so a new one needs a graph change and its exact message. The other tests pin
 * what the reader tolerates, such as absent members, null slots and curve payloads with spare
 * bytes.
 */
#include "brisk/mela_reader.h"

#include <gtest/gtest.h>

#include <functional>

#include "captured_messages.h"
#include "legacy_graph.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;
using brisk_test::LegacyGraph;

namespace {

// Builds a LineParam payload from 32-bit words: a point count, then pos and value pairs. The byte
// order is set explicitly because QDataStream defaults to big-endian. The count is not checked
// against the pairs, so a test can make them disagree. For example, {1, 7, 9} with 4 extra bytes
// gives 12 + 4 = 16 bytes.
QByteArray lineParam(std::initializer_list<qint32> words, int extraBytes = 0) {
  QByteArray bytes;
  QDataStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream.setByteOrder(QDataStream::LittleEndian);
  for (qint32 word : words) stream << word;
  bytes.append(extraBytes, '\x7f');
  return bytes;
}

struct Loaded {
  bool ok = false;
  CvAppModel model;
  QStringList messages;
};

Loaded load(const NrbfRegistry& registry) {
  // The capture has to be in place before the reader runs, so that what load() logs ends up in the
  // result.
  const brisk_test::CapturedMessages capture;
  MelaReader reader(registry);
  Loaded result;
  result.ok = reader.load();
  // Copied after a failed load too, so that a refusal can be checked for leaving the model
  // untouched.
  result.model = reader.model;
  result.messages = capture.messages();
  return result;
}

// The cast gives null if the track at this index is not a singing track, and callers dereference
// the result directly. In richModel() only indices 0 and 2 qualify.
QSharedPointer<CvSingingTrack> singing(const CvAppModel& model, int index) {
  return qSharedPointerDynamicCast<CvSingingTrack>(model.trackList.at(index));
}

// An enum is stored as a class instance with its number in value__, so the number is replaced
// inside that instance and the owner's member stays as it is.
void setEnum(LegacyGraph& graph, const QSharedPointer<MappingObject>& owner, const QString& name,
             int value) {
  graph.member(owner, name)->members["value__"] = LegacyGraph::primitive(value);
}

}  // namespace

TEST(MelaReaderTest, ReadsBackEveryFieldTheWriterWrote) {
  LegacyGraph graph(brisk_test::richModel());
  const Loaded loaded = load(graph.registry());
  ASSERT_TRUE(loaded.ok) << loaded.messages.join('\n').toStdString();
  EXPECT_TRUE(loaded.messages.isEmpty());
  EXPECT_EQ(brisk_test::describe(loaded.model), brisk_test::describe(brisk_test::richModel()));
}

// The graph is built by hand here. The header's rootId and the key in objects must agree for the
// root to be found. The instance under _trackList has no members at all and still reads as an
// empty list, whereas a missing or null one is refused below.
TEST(MelaReaderTest, RootWithOnlyAnEmptyTrackListReadsAsZeros) {
  NrbfRegistry registry;
  registry.header = QSharedPointer<SerializationHeader>::create();
  registry.header->rootId = 1;
  auto root = QSharedPointer<MappingObject>::create();
  root->objectId = 1;
  root->members.insert("_trackList", QSharedPointer<MappingObject>::create());
  registry.objects.insert(1, root);

  const Loaded loaded = load(registry);
  ASSERT_TRUE(loaded.ok);
  EXPECT_TRUE(loaded.model.projectFilePath.isEmpty());
  EXPECT_TRUE(loaded.model.beatList.isEmpty());
  EXPECT_TRUE(loaded.model.tempoList.isEmpty());
  EXPECT_TRUE(loaded.model.trackList.isEmpty());
  EXPECT_EQ(loaded.model.quantize, 0);
  EXPECT_FALSE(loaded.model.isTriplet);
  EXPECT_FALSE(loaded.model.isNumerialKeyName);
  EXPECT_EQ(loaded.model.firstNumerialKeyNameAtIndex, 0);
}

// One row of the refusal table: change is applied to a fresh graph, and message is the full
// expected text, compared exactly, including the spelling "MEla" in the enum messages.
struct Refusal {
  const char* name;
  std::function<void(LegacyGraph&)> change;
  QString message;
};

// GoogleTest picks this overload when it prints the parameter, so a failure shows the case name
// instead of a dump of the struct's bytes.
void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }

class MelaReaderRefusalTest : public testing::TestWithParam<Refusal> {};

// Comparing the whole message list makes a second message fail the case just as a missing one
// does.
TEST_P(MelaReaderRefusalTest, FailsWithOneMessageAndLeavesTheModelAlone) {
  LegacyGraph graph(brisk_test::richModel());
  GetParam().change(graph);
  const Loaded loaded = load(graph.registry());
  EXPECT_FALSE(loaded.ok);
  EXPECT_EQ(loaded.messages, QStringList{GetParam().message});
  EXPECT_EQ(brisk_test::describe(loaded.model), brisk_test::describe(CvAppModel()));
}

// The final lambda turns each name into a test name suffix, so names must be unique and consist of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Graphs, MelaReaderRefusalTest,
    testing::Values(
        Refusal{"NoTrackList", [](LegacyGraph& g) { g.root()->members.remove("_trackList"); },
                "Mela: \"List<ITrack>\" cannot be null"},
        Refusal{"NullTrackList", [](LegacyGraph& g) { g.root()->members["_trackList"].reset(); },
                "Mela: \"List<ITrack>\" cannot be null"},
        Refusal{"NullBeatBuffer",
                [](LegacyGraph& g) { g.member(g.root(), "_beatList")->members["_buf"].reset(); },
                "Mela: \"List<SongBeat>\" cannot be null"},
        Refusal{
            "QuantizeAsInt64",
            [](LegacyGraph& g) { g.root()->members["_quantize"] = LegacyGraph::primitive(8LL); },
            "Mela: Member variable \"_quantize\" not found"},
        Refusal{"PathAsInt32",
                [](LegacyGraph& g) {
                  g.root()->members["<ProjectFilePath>k__BackingField"] = LegacyGraph::primitive(1);
                },
                "Mela: Property \"ProjectFilePath\" not found"},
        Refusal{"TrackOfAnotherClass",
                [](LegacyGraph& g) { g.track(1)->className = "Vocalune.Model.MidiTrack"; },
                "Mela: \"ITrack\" class name not correct"},
        Refusal{"TrackThatIsAString",
                [](LegacyGraph& g) {
                  g.items(g.root(), "_trackList")->values[0] = LegacyGraph::string("track");
                },
                "Mela: \"ITrack\" class name not correct"},
        Refusal{"BeatThatIsANumber",
                [](LegacyGraph& g) {
                  g.items(g.root(), "_beatList")->values[1] = LegacyGraph::primitive(3);
                },
                "Mela: Member variable \"_items\" not found"},
        Refusal{"RootThatIsAString",
                [](LegacyGraph& g) {
                  // The entry under id 1 in classes has to go as well, so that the root id stands
                  // for the string alone.
                  g.registry().classes.remove(1);
                  g.registry().objects.insert(1, LegacyGraph::string("root"));
                },
                "Mela: \"AppModel\" cannot be null"},
        Refusal{"ReverbPreset19",
                [](LegacyGraph& g) { setEnum(g, g.track(0), "_reverbPreset", 19); },
                "MEla: Invalid ReverbPreset value 19"},
        Refusal{"ReverbPresetMinus2",
                [](LegacyGraph& g) { setEnum(g, g.track(0), "_reverbPreset", -2); },
                "MEla: Invalid ReverbPreset value -2"},
        Refusal{"HeadTag3", [](LegacyGraph& g) { setEnum(g, g.note(0, 1), "_headTag", 3); },
                "MEla: Invalid NoteHeadTag value 3"},
        Refusal{"CurveCutShort",
                [](LegacyGraph& g) {
                  // The count announces 2 points, which need 16 bytes, but only the 8 bytes of one
                  // point follow.
                  g.member(g.track(0), "_editedPitchLine")->members["LineParam"] =
                      LegacyGraph::bytes(lineParam({2, 10, 20}));
                },
                "Mela: LineParam deserialize failed"},
        Refusal{"CurveOfInt32",
                [](LegacyGraph& g) {
                  // A primitive array of the wrong element type: the payload has to be bytes, so
                  // the member is refused before any count is read from it.
                  auto list = QSharedPointer<PrimitiveListObject>::create();
                  list->values = PrimitiveValueArray(QList<int>{0});
                  g.member(g.track(0), "_editedPitchLine")->members["LineParam"] = list;
                },
                "Mela: Member variable \"LineParam\" not found"},
        Refusal{"PhoneInfoThatIsAString",
                [](LegacyGraph& g) {
                  g.note(0, 0)->members["<NotePhoneInfo>k__BackingField"] =
                      LegacyGraph::string("x");
                },
                "Mela: Property \"NotePhoneInfo\" not found"}),
    [](const testing::TestParamInfo<Refusal>& info) { return info.param.name; });

// Together with the refusals of -2 and 19, this fixes the accepted range at -1 to 18 inclusive.
TEST(MelaReaderTest, ReverbPresetsAtBothEndsAreAccepted) {
  for (int preset : {-1, 18}) {
    LegacyGraph graph(brisk_test::richModel());
    setEnum(graph, graph.track(0), "_reverbPreset", preset);
    const Loaded loaded = load(graph.registry());
    ASSERT_TRUE(loaded.ok) << preset;
    EXPECT_EQ(singing(loaded.model, 0)->reverbPreset, preset);
  }
}

// The removed members hold non-zero values in richModel(), such as width 240, key 64 and volume
// 0.5, so a zero shows that the default was used. The reverb preset is the exception: it falls
// back to -1, which differs from the 0 that the third track starts with.
TEST(MelaReaderTest, AbsentOptionalMembersReadAsZero) {
  LegacyGraph graph(brisk_test::richModel());
  graph.note(0, 0)->members.remove("_widthPos");
  graph.note(0, 0)->members.remove("_keyIndex");
  graph.track(0)->members.remove("_volume");
  graph.track(2)->members.remove("_reverbPreset");
  graph.track(2)->members["_editedPitchLine"].reset();
  graph.resolve(graph.items(graph.root(), "_tempoList")->values[0])->members.remove("_tempo");

  const Loaded loaded = load(graph.registry());
  ASSERT_TRUE(loaded.ok) << loaded.messages.join('\n').toStdString();
  EXPECT_EQ(singing(loaded.model, 0)->noteList[0].widthPos, 0);
  EXPECT_EQ(singing(loaded.model, 0)->noteList[0].keyIndex, 0);
  EXPECT_EQ(singing(loaded.model, 0)->volume, 0);
  EXPECT_EQ(loaded.model.tempoList[0].tempo, 0);
  EXPECT_EQ(singing(loaded.model, 2)->reverbPreset, -1);
  EXPECT_TRUE(singing(loaded.model, 2)->editedPitchLine.isNull());
}

// Covers both forms of null: an empty pointer and a OneOrMoreNullObject. The list's _size is left
// alone, yet the second note, pushed from index 1 to index 2, must still be read.
TEST(MelaReaderTest, NullSlotsOfTheBackingArrayAreSkipped) {
  LegacyGraph graph(brisk_test::richModel());
  auto notes = graph.items(graph.track(0), "_noteList");
  notes->values.insert(1, {});
  notes->values.append(QSharedPointer<OneOrMoreNullObject>::create());

  const Loaded loaded = load(graph.registry());
  ASSERT_TRUE(loaded.ok);
  ASSERT_EQ(singing(loaded.model, 0)->noteList.size(), 2);
  EXPECT_EQ(singing(loaded.model, 0)->noteList[0].startPos, 1920);
  EXPECT_EQ(singing(loaded.model, 0)->noteList[1].startPos, 2160);
}

// The second name also has another prefix, so the part before the last dot does not have to match
// either.
TEST(MelaReaderTest, TrackClassNamesMatchWithoutRegardToCase) {
  LegacyGraph graph(brisk_test::richModel());
  graph.track(0)->className = "vocalune.model.singingtrack";
  graph.track(1)->className = "Other.INSTRUMENTTRACK";
  const Loaded loaded = load(graph.registry());
  ASSERT_TRUE(loaded.ok);
  EXPECT_EQ(loaded.model.trackList[0]->type(), 0);
  EXPECT_EQ(loaded.model.trackList[1]->type(), 1);
}

TEST(MelaReaderTest, CurveBytesGivePresentCurves) {
  struct Case {
    QByteArray bytes;
    QList<int> points;  // pos, value, pos, value ...
  };
  // No bytes, a zero count and a negative count each give a curve that is present but empty. Bytes
  // after the announced points are ignored. The last case has positions 5, 2, 5, which must come
  // back unsorted and with the duplicate kept.
  const QList<Case> cases = {{QByteArray(), {}},
                             {lineParam({0}), {}},
                             {lineParam({-5}), {}},
                             {lineParam({1, 7, 9}, 4), {7, 9}},
                             {lineParam({3, 5, 1, 2, 2, 5, 0}), {5, 1, 2, 2, 5, 0}}};
  for (const Case& c : cases) {
    LegacyGraph graph(brisk_test::richModel());
    graph.member(graph.track(0), "_editedPitchLine")->members["LineParam"] =
        LegacyGraph::bytes(c.bytes);
    const Loaded loaded = load(graph.registry());
    ASSERT_TRUE(loaded.ok) << c.bytes.toHex().toStdString();
    const auto pitch = singing(loaded.model, 0)->editedPitchLine;
    ASSERT_FALSE(pitch.isNull());
    QList<int> points;
    for (const CvLineParamPoint& point : *pitch) points << point.pos << point.value;
    EXPECT_EQ(points, c.points) << c.bytes.toHex().toStdString();
  }
}
