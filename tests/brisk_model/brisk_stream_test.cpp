/*
 * Checks the stream class that reads and writes strings, characters, whole models and a JSON view.
 * Most tests encode a sample model, sometimes cut or edit the bytes, and extract it again. Success
 * must replace the caller's model completely, while failure must leave it untouched, set
 * ReadCorruptData and emit a message. A stream that had already failed is not read at all.
 */
#include "brisk/brisk_stream.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QJsonObject>

#include "captured_messages.h"
#include "legacy_graph.h"
#include "qt_printers.h"
#include "sample_models.h"

using namespace Brisk;

namespace {

// Builds the header of two strings followed by the body. writeRawData adds no length prefix, so a
// model can be extracted directly after the version.
QByteArray legacyFile(const QString& magic, const QByteArray& body) {
  QByteArray bytes;
  BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  stream << magic << QStringLiteral("1.0");
  stream.writeRawData(body.constData(), body.size());
  return bytes;
}

}  // namespace

TEST(BriskStreamTest, LibraryVersion) { EXPECT_EQ(BriskStream::libraryVersion(), "1.0.0"); }

// QDataStream starts out big-endian, so a constructor that forgot to switch would misread every
// number.
TEST(BriskStreamTest, EveryConstructorSetsLittleEndian) {
  QByteArray bytes;
  QBuffer device(&bytes);
  EXPECT_EQ(BriskStream().byteOrder(), QDataStream::LittleEndian);
  EXPECT_EQ(BriskStream(&device).byteOrder(), QDataStream::LittleEndian);
  EXPECT_EQ(BriskStream(&bytes, QIODeviceBase::WriteOnly).byteOrder(), QDataStream::LittleEndian);
  EXPECT_EQ(BriskStream(bytes).byteOrder(), QDataStream::LittleEndian);
}

TEST(BriskStreamTest, FileReadsMagicVersionAndModel) {
  QByteArray file = legacyFile("MELA", brisk_test::encode(brisk_test::richModel()));
  BriskStream stream(&file, QIODeviceBase::ReadOnly);
  QString magic;
  QString version;
  CvAppModel model;
  stream >> magic >> version;
  EXPECT_EQ(magic, "MELA");
  EXPECT_EQ(version, "1.0");
  stream >> model;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(model.quantize, 16);
  EXPECT_EQ(brisk_test::describe(model), brisk_test::describe(brisk_test::richModel()));
}

TEST(BriskStreamTest, MagicIsReadAsItStands) {
  QByteArray file = legacyFile("mela", brisk_test::encode(CvAppModel()));
  BriskStream stream(&file, QIODeviceBase::ReadOnly);
  QString magic;
  stream >> magic;
  EXPECT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(magic, "mela");
}

// Nothing follows the header, yet the status is corrupt data rather than a read past the end, and
// the preset 32 survives.
TEST(BriskStreamTest, FileWithoutBodyKeepsTheCallersModel) {
  QByteArray file = legacyFile("MELA", {});
  BriskStream stream(&file, QIODeviceBase::ReadOnly);
  QString magic;
  QString version;
  stream >> magic >> version;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  CvAppModel model;
  model.quantize = 32;
  const brisk_test::CapturedMessages capture;
  stream >> model;
  EXPECT_EQ(stream.status(), QDataStream::ReadCorruptData);
  EXPECT_EQ(model.quantize, 32);
  EXPECT_FALSE(capture.messages().isEmpty());
}

TEST(BriskStreamTest, StringFailuresShowInTheStatus) {
  struct Case {
    QByteArray bytes;
    QDataStream::Status status;
  };
  // The length prefix holds seven bits per byte, with the high bit announcing another. A lone 0x80
  // lacks its next byte; 0x0a promises ten bytes but nine follow; the last prefix gives 8 << 28 =
  // 2^31, too big for a signed 32-bit int, and yields a null string with status Ok. The second
  // literal is split so that the digits do not join the hex escape.
  for (const Case& c : {Case{QByteArray("\x80", 1), QDataStream::ReadPastEnd},
                        Case{QByteArray("\x0a"
                                        "123456789"),
                             QDataStream::ReadCorruptData},
                        Case{QByteArray("\x80\x80\x80\x80\x08"), QDataStream::Ok}}) {
    BriskStream stream(c.bytes);
    QString text = QStringLiteral("before");
    stream >> text;
    EXPECT_EQ(stream.status(), c.status) << c.bytes.toHex().toStdString();
    // The earlier text is cleared even when the read fails, unlike a model.
    EXPECT_TRUE(text.isNull());
  }
}

TEST(BriskStreamTest, CharactersAreUtf8Sequences) {
  QByteArray bytes;
  {
    BriskStream out(&bytes, QIODeviceBase::WriteOnly);
    // U+00E9 takes two bytes in UTF-8 and is written without a length prefix.
    out << QChar(0xE9);
  }
  EXPECT_EQ(bytes, QByteArray("\xc3\xa9"));
  BriskStream in(bytes);
  QChar character;
  in >> character;
  EXPECT_EQ(character, QChar(0xE9));
}

TEST(BriskStreamTest, ModelReadReplacesTheCallersValues) {
  CvAppModel file = brisk_test::oneTrackModel();
  file.quantize = 4;
  BriskStream stream(brisk_test::encode(file));
  CvAppModel model;
  // A leftover of type 1: appending would give two tracks, and keeping it would show the wrong
  // type.
  model.trackList.append(QSharedPointer<CvInstrumentTrack>::create());
  stream >> model;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(model.quantize, 4);
  ASSERT_EQ(model.trackList.size(), 1);
  EXPECT_EQ(model.trackList.first()->type(), 0);
}

TEST(BriskStreamTest, BytesAfterTheEndRecordAreIgnored) {
  BriskStream stream(brisk_test::encode(brisk_test::richModel()) + QByteArray("garbage"));
  CvAppModel model;
  stream >> model;
  EXPECT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(model.trackList.size(), 3);
}

TEST(BriskStreamTest, RoundTripsAreExact) {
  const CvAppModel original = brisk_test::richModel();
  const QByteArray bytes = brisk_test::encode(original);
  BriskStream stream(bytes);
  CvAppModel decoded;
  stream >> decoded;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_EQ(brisk_test::describe(decoded), brisk_test::describe(original));
  // Encoding again also catches differences that describe might not print.
  EXPECT_EQ(brisk_test::encode(decoded), bytes);
}

// Cuts of a valid stream all through its records fail the same way: corrupt data and a
// message, never a crash and never a changed model.
TEST(BriskStreamTest, EveryFailedDecodeIsCorruptDataWithAMessage) {
  const QByteArray bytes = brisk_test::encode(brisk_test::richModel());
  // Starts with an empty stream and stays below the full size, so the complete stream is never
  // among the cuts.
  for (int length = 0; length < bytes.size(); length += 5) {
    BriskStream stream(bytes.left(length));
    CvAppModel model;
    // A value unlike the default 8, so that a reset model would be noticed as well as a partly
    // read one.
    model.quantize = 99;
    // Created anew for each cut, so a message from an earlier round cannot satisfy the check.
    const brisk_test::CapturedMessages capture;
    stream >> model;
    ASSERT_EQ(stream.status(), QDataStream::ReadCorruptData) << length;
    ASSERT_EQ(model.quantize, 99) << length;
    ASSERT_FALSE(capture.messages().isEmpty()) << length;
  }
}

TEST(BriskStreamTest, RefusedGraphIsCorruptData) {
  brisk_test::LegacyGraph graph(brisk_test::oneTrackModel());
  // Resets the pointer but keeps the key, so the member is written as null instead of vanishing.
  graph.root()->members["_trackList"].reset();
  BriskStream stream(graph.bytes());
  CvAppModel model;
  const brisk_test::CapturedMessages capture;
  stream >> model;
  EXPECT_EQ(stream.status(), QDataStream::ReadCorruptData);
  EXPECT_EQ(capture.messages(), QStringList{"Mela: \"List<ITrack>\" cannot be null"});
}

TEST(BriskStreamTest, AFailedStreamIsLeftAlone) {
  BriskStream stream(brisk_test::encode(brisk_test::oneTrackModel()));
  // Set before any read. QDataStream keeps its first error, so the status must still be this one
  // afterwards.
  stream.setStatus(QDataStream::ReadPastEnd);
  CvAppModel model;
  model.quantize = 5;
  QJsonObject json{{"kept", true}};
  stream >> model >> json;
  EXPECT_EQ(stream.status(), QDataStream::ReadPastEnd);
  EXPECT_EQ(model.quantize, 5);
  EXPECT_TRUE(json.contains("kept"));
}

TEST(BriskStreamTest, JsonDescribesTheWholeStream) {
  BriskStream stream(brisk_test::encode(brisk_test::oneTrackModel()));
  QJsonObject json;
  stream >> json;
  ASSERT_EQ(stream.status(), QDataStream::Ok);
  EXPECT_TRUE(json.contains("objects"));
  EXPECT_TRUE(json.contains("classes"));
  // QJsonObject returns its keys sorted, which makes the order dependable.
  EXPECT_EQ(json.value("libraries").toObject().keys(), (QStringList{"0002", "0003"}));
}
