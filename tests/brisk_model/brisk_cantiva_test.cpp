/*
 * Exercises the C interface through one context, which carries bytes into a read and a tree of
 * plain structs out of it, and the reverse for a write. A test puts encoded bytes into the
 * context, reads, checks status, message and tree, and may then write the tree back and decode the
 * result. Each call uses up its input: data is null after a read, model is null after a write.
 * Refused streams come from editing an object graph, and a message handler installed beneath the
 * library's shows which Qt messages are passed on.
 */
#include "brisk/brisk_cantiva.h"

#include <gtest/gtest.h>

#include <cstring>
#include <thread>

#include "brisk/brisk_stream.h"
#include "captured_messages.h"
#include "legacy_graph.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;

namespace {

// The buffer must come from brisk_malloc because the read takes it over and leaves data null. The
// old pointer is overwritten, so data has to be null or already freed here.
void putBytes(brisk_cantiva_context* context, const QByteArray& bytes) {
  context->data = static_cast<char*>(brisk_malloc(bytes.size()));
  brisk_memcpy(context->data, bytes.constData(), bytes.size());
  context->data_length = bytes.size();
}

// Makes a deep copy and leaves the context's own buffer in place, so it can be called twice on the
// same result.
QByteArray takeBytes(const brisk_cantiva_context* context) {
  return QByteArray(context->data, context->data_length);
}

// The length counts UTF-8 bytes, not characters; -1 would read up to the terminating zero.
QString text(const char* pointer, int32_t length) { return QString::fromUtf8(pointer, length); }

// Allocated with the library's allocator, since the tree it goes into is handed over to the
// library. The extra byte holds the terminator that a length of -1 relies on.
char* heapText(const char* text) {
  auto* copy = static_cast<char*>(brisk_malloc(std::strlen(text) + 1));
  std::strcpy(copy, text);
  return copy;
}

// Follows index links from the head and gives null when the chain is shorter. The cast is
// unchecked, so the caller must name the struct that the node really holds.
template <typename T>
T* element(const brisk_node* node, int index) {
  for (int i = 0; i < index && node != nullptr; ++i) node = node->next;
  return node == nullptr ? nullptr : static_cast<T*>(node->data);
}

int chainLength(const brisk_node* node) {
  int length = 0;
  for (; node != nullptr; node = node->next) ++length;
  return length;
}

// Changes the value and its declared type together, so that the two agree in the stream and the
// refusal comes from the model's expectation of the member's type.
QByteArray quantizeAsInt64() {
  brisk_test::LegacyGraph graph(brisk_test::oneTrackModel());
  graph.root()->members["_quantize"] = brisk_test::LegacyGraph::primitive(8LL);
  graph.retype(graph.root(), "_quantize", BinaryTypeEnumeration::Primitive,
               PrimitiveTypeEnumeration::Int64);
  return graph.bytes();
}

// Swaps only the value and leaves the class definition alone. The read then fails with a different
// message from the one for quantizeAsInt64, which lets the concurrent test tell the two apart.
QByteArray pathAsInt32() {
  brisk_test::LegacyGraph graph(brisk_test::oneTrackModel());
  graph.root()->members["<ProjectFilePath>k__BackingField"] = brisk_test::LegacyGraph::primitive(3);
  return graph.bytes();
}

// Installs a handler of its own before the library's, so the tests see what is passed on.
class BriskCantivaTest : public testing::Test {
 protected:
  BriskCantivaTest() : context_(brisk_cantiva_alloc_context()) {}
  // This body runs before passedOn_ is destroyed, so the library's handler is removed first and
  // the capture then restores the one before it.
  ~BriskCantivaTest() override {
    brisk_cantiva_free_context(context_);
    brisk_dll_exit();
  }

  // Must stay declared before context_: members are built in declaration order, and the capture
  // has to be installed before the library's handler.
  brisk_test::CapturedMessages passedOn_;
  brisk_cantiva_context* context_;
};

}  // namespace

TEST_F(BriskCantivaTest, NewContextIsEmpty) {
  EXPECT_EQ(context_->status, 0);
  EXPECT_EQ(context_->message, nullptr);
  EXPECT_EQ(context_->data, nullptr);
  EXPECT_EQ(context_->data_length, 0);
  EXPECT_EQ(context_->model, nullptr);
}

TEST_F(BriskCantivaTest, ReadWithoutDataFails) {
  brisk_cantiva_read(context_);
  EXPECT_NE(context_->status, 0);
  EXPECT_EQ(context_->model, nullptr);
  EXPECT_EQ(context_->data, nullptr);
  EXPECT_NE(context_->message, nullptr);
}

TEST_F(BriskCantivaTest, ReadBuildsTheCTree) {
  putBytes(context_, brisk_test::encode(brisk_test::richModel()));
  brisk_cantiva_read(context_);
  ASSERT_EQ(context_->status, 0);
  EXPECT_EQ(context_->message, nullptr);
  EXPECT_EQ(context_->data, nullptr);
  const brisk_cantiva_model* model = context_->model;
  ASSERT_NE(model, nullptr);
  const QByteArray path = QStringLiteral("C:/歌/旧工程.mela").toUtf8();
  ASSERT_EQ(model->project_file_path_length, path.size());
  EXPECT_EQ(QByteArray(model->project_file_path, path.size()), path);
  EXPECT_EQ(model->quantize, 16);
  EXPECT_EQ(model->is_triplet, 1);
  EXPECT_EQ(model->is_numerial_key_name, 0);
  EXPECT_EQ(model->first_numerial_key_name_at_index, 3);
  EXPECT_EQ(chainLength(model->tempo_list), 2);
  EXPECT_EQ(element<brisk_cantiva_tempo>(model->tempo_list, 1)->tempo, 9050);
  EXPECT_EQ(element<brisk_cantiva_beat>(model->beat_list, 1)->y, 8);

  ASSERT_EQ(chainLength(model->track_list), 3);
  // The casts rely on the track order in richModel: singing, instrument, singing. The type checks
  // below confirm it.
  const auto* lead = element<brisk_cantiva_singing_track>(model->track_list, 0);
  const auto* backing = element<brisk_cantiva_instrument_track>(model->track_list, 1);
  const auto* harmony = element<brisk_cantiva_singing_track>(model->track_list, 2);
  EXPECT_EQ(lead->track.type, 0);
  EXPECT_EQ(backing->track.type, 1);
  EXPECT_EQ(harmony->track.type, 0);
  EXPECT_EQ(text(lead->track.name, lead->track.name_length), QStringLiteral("主唱"));
  // Two characters, but six bytes in UTF-8.
  EXPECT_EQ(lead->track.name_length, QStringLiteral("主唱").toUtf8().size());
  EXPECT_EQ(harmony->ai_singer_id, nullptr);
  EXPECT_EQ(harmony->ai_singer_id_length, 0);
  EXPECT_EQ(lead->reverb_preset, 18);
  EXPECT_EQ(chainLength(lead->edited_pitch_line), 4);
  EXPECT_EQ(element<brisk_cantiva_point>(lead->edited_pitch_line, 3)->pos, 120);
  EXPECT_EQ(harmony->edited_pitch_line, nullptr);
  EXPECT_EQ(backing->sample_count, 441000);
  EXPECT_EQ(text(backing->instrument_file_path, backing->instrument_file_path_length),
            QStringLiteral("/music/伴奏.wav"));

  const auto* note = element<brisk_cantiva_note>(lead->note_list, 0);
  EXPECT_EQ(note->start_pos, 1920);
  EXPECT_EQ(note->head_tag, 2);
  ASSERT_NE(note->note_phone_info, nullptr);
  EXPECT_FLOAT_EQ(note->note_phone_info->mid_part_over_tail_part_ratio, 1.5f);
  ASSERT_NE(note->vibrato, nullptr);
  EXPECT_EQ(chainLength(note->vibrato->amp_line), 2);
  const auto* second = element<brisk_cantiva_note>(lead->note_list, 1);
  // Optional parts that a note lacks are null pointers, so a host has to test them before use.
  EXPECT_EQ(second->note_phone_info, nullptr);
  EXPECT_EQ(second->vibrato_percent_info, nullptr);
  EXPECT_EQ(second->vibrato->amp_line, nullptr);
}

TEST_F(BriskCantivaTest, WritingTheReadTreeGivesTheSameBytes) {
  const QByteArray bytes = brisk_test::encode(brisk_test::richModel());
  putBytes(context_, bytes);
  brisk_cantiva_read(context_);
  ASSERT_EQ(context_->status, 0);
  brisk_cantiva_write(context_);
  ASSERT_EQ(context_->status, 0);
  EXPECT_EQ(context_->model, nullptr);
  EXPECT_EQ(context_->message, nullptr);
  // Equality of bytes is stricter than equality of models: it also pins the order and layout of
  // the records.
  EXPECT_EQ(takeBytes(context_), bytes);
}

TEST_F(BriskCantivaTest, PresentEmptyCurveComesBackAbsent) {
  CvAppModel model = brisk_test::oneTrackModel();
  // The curve exists but holds no points. A chain without nodes is just a null head, so the C tree
  // cannot tell this from a missing curve, and the write produces a missing one.
  model.trackList.first().staticCast<CvSingingTrack>()->editedPitchLine = brisk_test::curve({});
  putBytes(context_, brisk_test::encode(model));
  brisk_cantiva_read(context_);
  ASSERT_EQ(context_->status, 0);
  const auto* track = element<brisk_cantiva_singing_track>(context_->model->track_list, 0);
  EXPECT_EQ(track->edited_pitch_line, nullptr);
  brisk_cantiva_write(context_);
  ASSERT_EQ(context_->status, 0);
  const CvAppModel back = brisk_test::decode(takeBytes(context_));
  EXPECT_TRUE(back.trackList.first().staticCast<CvSingingTrack>()->editedPitchLine.isNull());
}

TEST_F(BriskCantivaTest, HostBuiltTreeWithZeroTerminatedTextsAndAnOddTrackType) {
  // Fields not set here, such as the node's next pointer and the other lists, rely on brisk_malloc
  // returning zeroed memory.
  auto* model = static_cast<brisk_cantiva_model*>(brisk_malloc(sizeof(brisk_cantiva_model)));
  model->project_file_path = heapText("D:/曲.mela");
  model->project_file_path_length = -1;
  model->quantize = 4;
  auto* track = static_cast<brisk_cantiva_instrument_track*>(
      brisk_malloc(sizeof(brisk_cantiva_instrument_track)));
  // Neither 0 nor 1. The write treats it as an instrument track, which is why the struct behind it
  // must be one.
  track->track.type = 7;
  track->track.name = heapText("bass");
  // An explicit length wins over the terminator: 2 bytes of "bass" give "ba".
  track->track.name_length = 2;
  track->instrument_file_path = heapText("/a.wav");
  track->instrument_file_path_length = -1;
  auto* node = static_cast<brisk_node*>(brisk_malloc(sizeof(brisk_node)));
  node->data = track;
  model->track_list = node;
  context_->model = model;

  brisk_cantiva_write(context_);
  ASSERT_EQ(context_->status, 0);
  EXPECT_EQ(context_->model, nullptr);
  const CvAppModel back = brisk_test::decode(takeBytes(context_));
  EXPECT_EQ(back.projectFilePath, QStringLiteral("D:/曲.mela"));
  EXPECT_EQ(back.quantize, 4);
  ASSERT_EQ(back.trackList.size(), 1);
  const auto instrument = qSharedPointerDynamicCast<CvInstrumentTrack>(back.trackList.first());
  ASSERT_FALSE(instrument.isNull());
  EXPECT_EQ(instrument->name, "ba");
  EXPECT_EQ(instrument->instrumentFilePath, "/a.wav");

  // Copied before the free below, because the written buffer belongs to the context until it is
  // released.
  const QByteArray written = takeBytes(context_);
  brisk_free(context_->data);
  context_->data = nullptr;
  putBytes(context_, written);
  brisk_cantiva_read(context_);
  ASSERT_EQ(context_->status, 0);
  // The odd 7 has been normalised to 1 by the trip through the stream.
  EXPECT_EQ(element<brisk_cantiva_track>(context_->model->track_list, 0)->type, 1);
}

TEST_F(BriskCantivaTest, FailedReadHandsBackItsMessage) {
  putBytes(context_, quantizeAsInt64());
  brisk_cantiva_read(context_);
  // The same number as QDataStream::ReadCorruptData.
  EXPECT_EQ(context_->status, 2);
  EXPECT_EQ(context_->model, nullptr);
  EXPECT_EQ(context_->data, nullptr);
  EXPECT_EQ(text(context_->message, context_->message_length),
            "Mela: Member variable \"_quantize\" not found");
  // A message raised during a call ends up in the context alone and does not reach the previous
  // handler.
  EXPECT_TRUE(passedOn_.messages().isEmpty());
}

TEST_F(BriskCantivaTest, CutStreamIsCorruptDataWithAMessage) {
  const QByteArray bytes = brisk_test::encode(brisk_test::richModel());
  putBytes(context_, bytes.left(bytes.size() / 2));
  brisk_cantiva_read(context_);
  EXPECT_EQ(context_->status, 2);
  EXPECT_GT(context_->message_length, 0);
}

TEST_F(BriskCantivaTest, MessagesOutsideACallGoToThePreviousHandler) {
  // The second call must not chain the library's handler to itself; each message below is expected
  // exactly once.
  brisk_dll_init();
  brisk_dll_init();
  qDebug("on the calling thread");
  // Joined at once, so the order of the two captured messages is fixed.
  std::thread([] { qDebug("on another thread"); }).join();
  putBytes(context_, pathAsInt32());
  brisk_cantiva_read(context_);
  ASSERT_EQ(context_->status, 2);
  EXPECT_EQ(text(context_->message, context_->message_length),
            "Mela: Property \"ProjectFilePath\" not found");
  EXPECT_EQ(passedOn_.messages(), (QStringList{"on the calling thread", "on another thread"}));
}

TEST_F(BriskCantivaTest, ExitRestoresThePreviousHandler) {
  brisk_dll_exit();
  putBytes(context_, quantizeAsInt64());
  // The read still collects its message although the library's handler was removed just before.
  brisk_cantiva_read(context_);
  ASSERT_NE(context_->message, nullptr);
  // Exiting twice must leave the previous handler in place, so the text below arrives once.
  brisk_dll_exit();
  brisk_dll_exit();
  qDebug("printed again");
  EXPECT_EQ(passedOn_.messages(), QStringList{"printed again"});
}

TEST_F(BriskCantivaTest, ConcurrentCallsGetTheirOwnMessages) {
  brisk_dll_init();
  const QByteArray first = quantizeAsInt64();
  const QByteArray second = pathAsInt32();
  // Each thread owns its context and only counts matches. A message that strayed from the other
  // thread would differ from the expected text and leave the count below 40.
  const auto readMany = [](const QByteArray& bytes, const QString& expected, int* matches) {
    brisk_cantiva_context* context = brisk_cantiva_alloc_context();
    for (int i = 0; i < 40; ++i) {
      // The context can be refilled in every round because the read has set data to null.
      putBytes(context, bytes);
      brisk_cantiva_read(context);
      if (text(context->message, context->message_length) == expected) ++*matches;
    }
    brisk_cantiva_free_context(context);
  };
  int firstMatches = 0;
  int secondMatches = 0;
  std::thread a(readMany, first, "Mela: Member variable \"_quantize\" not found", &firstMatches);
  std::thread b(readMany, second, "Mela: Property \"ProjectFilePath\" not found", &secondMatches);
  a.join();
  b.join();
  // Read only after both joins, so the plain int counters need no lock.
  EXPECT_EQ(firstMatches, 40);
  EXPECT_EQ(secondMatches, 40);
}

TEST(BriskCantivaMemoryTest, HelpersWorkOnPlainBuffers) {
  auto* buffer = static_cast<char*>(brisk_malloc(8));
  ASSERT_NE(buffer, nullptr);
  // Shows the zeroed memory that the host-built tree depends on.
  EXPECT_EQ(QByteArray(buffer, 8), QByteArray(8, '\0'));
  EXPECT_EQ(brisk_memset(buffer, 'x', 4), buffer);
  EXPECT_EQ(brisk_memcpy(buffer + 4, "abcd", 4), buffer + 4);
  EXPECT_EQ(QByteArray(buffer, 8), "xxxxabcd");
  brisk_free(buffer);
  // A negative size is refused with null.
  EXPECT_EQ(brisk_malloc(-1), nullptr);
}
