/*
 * Declares the shared toolkit of the NRBF tests: builders for single records, runners for the
 * reader and the writer, and the capture of logged messages. A test joins builder results into a
 * stream, passes it to readStream and examines the returned ReadResult; writeRegistry goes the
 * other way, from a registry to bytes.
 */
#pragma once

#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QString>
#include <QStringList>
#include <initializer_list>
#include <ostream>

#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_registry.h"

// Readable test failures for Qt strings.
inline void PrintTo(const QString& text, std::ostream* out) {
  *out << '"' << text.toStdString() << '"';
}

namespace nrbf_test {

// Collects the debug messages written while it lives.
class MessageCapture {
 public:
  MessageCapture();
  ~MessageCapture();
  // Not copyable, because each destructor restores the message handler and a copy would do so a
  // second time, possibly too early.
  MessageCapture(const MessageCapture&) = delete;
  MessageCapture& operator=(const MessageCapture&) = delete;

  QStringList messages() const;
};

QByteArray hex(const char* text);
QByteArray bytes(std::initializer_list<int> values);

// Building blocks of hand-built streams.
QByteArray i32(qint32 value);
QByteArray i16(qint16 value);
QByteArray str(const QString& text);
// Writes the 17-byte stream header. The default suits streams whose root object has id 1.
QByteArray header(qint32 rootId = 1);
QByteArray library(qint32 id, const QString& name);
QByteArray objectString(qint32 id, const QString& text);
QByteArray reference(qint32 idRef);
QByteArray messageEnd();

struct ReadResult {
  Brisk::NrbfRegistry registry;
  // Starts as Reading, so a result that was never filled in cannot pass for a finished read.
  Brisk::NrbfReader::Status status = Brisk::NrbfReader::Reading;
  QDataStream::Status streamStatus = QDataStream::Ok;
  // In the order they were logged. For nested records the innermost failure comes first.
  QStringList messages;
};

ReadResult readStream(const QByteArray& data);

struct WriteResult {
  bool ok = false;
  QByteArray bytes;
  QStringList messages;
};

WriteResult writeRegistry(const Brisk::NrbfRegistry& registry);

// The bytes a writer produces with func, given the stream (little-endian).
template <typename Func>
QByteArray encode(Func func) {
  QByteArray out;
  // The stream writes straight into out, so the bytes are there as soon as func returns.
  QDataStream stream(&out, QIODevice::WriteOnly);
  stream.setByteOrder(QDataStream::LittleEndian);
  func(stream);
  return out;
}

// Content of a file in the golden directory set by the build, or an empty array if it cannot be
// opened.
QByteArray golden(const QString& name);

}  // namespace nrbf_test
