/*
 * Implements the helpers that build NRBF records byte by byte, run the reader or writer over them
 * and collect what was logged meanwhile. The record builders return byte arrays that tests join
 * with + into a stream. readStream and writeRegistry each hold a MessageCapture while they work,
 * and its message list and previous handler are file-wide state, so captures must not overlap.
 */
#include "nrbf_test_support.h"

#include <QFile>
#include <QMutex>
#include <QtEndian>

#include "brisk/nrbf_writer.h"
#include "brisk/parser.h"

namespace nrbf_test {

namespace {

// Guards the captured list, since Qt may call a message handler from whichever thread logs.
QMutex captureMutex;
QStringList captured;
// The handler that was installed before the capture, put back by the destructor.
QtMessageHandler previousHandler = nullptr;

void captureMessage(QtMsgType, const QMessageLogContext&, const QString& message) {
  QMutexLocker lock(&captureMutex);
  captured.append(message);
}

}  // namespace

// Empties the list before installing the handler, so messages of an earlier capture do not leak
// in. A second capture alive at the same time would clear the first one's messages and store
// captureMessage itself as the previous handler.
MessageCapture::MessageCapture() {
  QMutexLocker lock(&captureMutex);
  captured.clear();
  previousHandler = qInstallMessageHandler(captureMessage);
}

MessageCapture::~MessageCapture() { qInstallMessageHandler(previousHandler); }

QStringList MessageCapture::messages() const {
  QMutexLocker lock(&captureMutex);
  return captured;
}

// QByteArray::fromHex skips characters that are not hex digits, so the text may contain spaces.
QByteArray hex(const char* text) { return QByteArray::fromHex(QByteArray(text)); }

QByteArray bytes(std::initializer_list<int> values) {
  QByteArray out;
  // The cast keeps the low eight bits, so values from 128 to 255 can be given as plain ints.
  for (int value : values) out.append(static_cast<char>(value));
  return out;
}

QByteArray i32(qint32 value) {
  char raw[4];
  qToLittleEndian(value, raw);
  return QByteArray(raw, 4);
}

QByteArray i16(qint16 value) {
  char raw[2];
  qToLittleEndian(value, raw);
  return QByteArray(raw, 2);
}

// Uses the production string writer for the length prefix and the text, so hand-built streams
// follow its format.
QByteArray str(const QString& text) {
  return encode([&](QDataStream& stream) { Brisk::Parser::writeString(text, stream); });
}

// Gives 1 + 4 * 4 = 17 bytes, so the first record after it starts at 0x11, the offset that many
// expected messages contain.
QByteArray header(qint32 rootId) { return bytes({0}) + i32(rootId) + i32(-1) + i32(1) + i32(0); }

QByteArray library(qint32 id, const QString& name) { return bytes({12}) + i32(id) + str(name); }

QByteArray objectString(qint32 id, const QString& text) { return bytes({6}) + i32(id) + str(text); }

QByteArray reference(qint32 idRef) { return bytes({9}) + i32(idRef); }

QByteArray messageEnd() { return bytes({11}); }

ReadResult readStream(const QByteArray& data) {
  MessageCapture capture;
  QDataStream stream(data);
  // QDataStream is big-endian by default, and the builders above write little-endian numbers.
  stream.setByteOrder(QDataStream::LittleEndian);
  Brisk::NrbfReader reader(&stream);
  ReadResult result;
  result.registry = reader.read();
  result.status = reader.status();
  result.streamStatus = stream.status();
  // Has to be taken after the read and while the capture is still alive.
  result.messages = capture.messages();
  return result;
}

WriteResult writeRegistry(const Brisk::NrbfRegistry& registry) {
  MessageCapture capture;
  WriteResult result;
  // The lambda sets result.ok while encode runs, and the bytes written so far are returned even if
  // write() fails.
  result.bytes = encode([&](QDataStream& stream) {
    Brisk::NrbfWriter writer(&stream, registry);
    result.ok = writer.write();
  });
  result.messages = capture.messages();
  return result;
}

QByteArray golden(const QString& name) {
  QFile file(QStringLiteral(BRISK_NRBF_GOLDEN_DIR "/") + name);
  // A file that cannot be opened gives an empty array, which readStream then reports as a failed
  // read.
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace nrbf_test
