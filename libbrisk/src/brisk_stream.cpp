/*
 * Extends QDataStream with operators for text, JSON and application models, and reports failure
 * through the stream status. Reading a model parses the input into a flat graph and fills the
 * model from that; reading JSON goes through a registry of objects. Writing a model first builds a
 * registry, which NrbfWriter then puts on the stream.
 */
#include "brisk/brisk_stream.h"

#include "brisk/json_reader.h"
#include "brisk/mela_writer.h"
#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"
#include "brisk/parser.h"
#include "brisk_stream_private.h"
#include "flat_reader.h"
#include "mela_mapping.h"
#include "stream_window.h"

namespace Brisk {

// QDataStream starts out big-endian, so each constructor has to call this before any data moves.
void BriskStreamPrivate::init() { q->setByteOrder(QDataStream::LittleEndian); }

NrbfRegistry BriskStreamPrivate::deserialize() {
  NrbfReader reader(q);
  NrbfRegistry registry = reader.read();
  // setStatus keeps an earlier error, so this takes effect only while the status is still Ok.
  if (reader.status() != NrbfReader::End) q->setStatus(QDataStream::ReadCorruptData);
  return registry;
}

// The model is read straight from the flat graph: the registry of shared objects is only
// built for inspection.
void BriskStreamPrivate::decodeModel(CvAppModel& model) {
  if (q->status() != QDataStream::Ok) return;
  StreamWindow window(*q);
  Flat::Reader reader(window.held(), window.data(), window.size(), window.origin());
  const bool read = reader.read() == NrbfReader::End;
  // Runs after failed parses too, and before the status test, so that the test sees whatever
  // finish leaves on the stream.
  window.finish(reader.consumed(), reader.inputStatus());
  if (read && q->status() == QDataStream::Ok && readLegacyModel(reader.graph(), model)) return;
  failDecode();
}

void BriskStreamPrivate::failDecode() {
  // Without the reset, an earlier status such as ReadPastEnd would win over ReadCorruptData.
  q->resetStatus();
  q->setStatus(QDataStream::ReadCorruptData);
}

void BriskStreamPrivate::serialize(const NrbfRegistry& registry) {
  NrbfWriter writer(q, registry);
  if (!writer.write()) q->setStatus(QDataStream::WriteFailed);
}

BriskStream::BriskStream() : d(new BriskStreamPrivate(this)) { d->init(); }

BriskStream::BriskStream(QIODevice* device) : QDataStream(device), d(new BriskStreamPrivate(this)) {
  d->init();
}

// The stream works on the caller's array through the pointer, so the array must outlive it.
BriskStream::BriskStream(QByteArray* bytes, QIODeviceBase::OpenMode mode)
    : QDataStream(bytes, mode), d(new BriskStreamPrivate(this)) {
  d->init();
}

BriskStream::BriskStream(const QByteArray& bytes)
    : QDataStream(bytes), d(new BriskStreamPrivate(this)) {
  d->init();
}

BriskStream::~BriskStream() { delete d; }

QString BriskStream::libraryVersion() { return QStringLiteral("1.0.0"); }

BriskStream& BriskStream::operator>>(QChar& character) {
  Parser::readUtf8Char(character, *this);
  return *this;
}

BriskStream& BriskStream::operator<<(const QChar& character) {
  Parser::writeUtf8Char(character, *this);
  return *this;
}

BriskStream& BriskStream::operator>>(QString& text) {
  QString read;
  if (Parser::readString(read, *this)) {
    text = read;
  } else if (!text.isNull()) {
    // A failed read leaves a null string instead of the old text.
    text = QString();
  }
  return *this;
}

BriskStream& BriskStream::operator<<(const QString& text) {
  Parser::writeString(text, *this);
  return *this;
}

BriskStream& BriskStream::operator>>(CvAppModel& model) {
  d->decodeModel(model);
  return *this;
}

BriskStream& BriskStream::operator>>(QJsonObject& json) {
  d->decode([&json](const NrbfRegistry& registry) {
    JsonReader reader(registry);
    // json is assigned only after a successful load, so a failure here leaves the caller's object
    // unchanged.
    if (!reader.load()) return false;
    json = reader.json();
    return true;
  });
  return *this;
}

BriskStream& BriskStream::operator<<(const CvAppModel& model) {
  MelaWriter writer(model);
  // The registry is complete before the first byte goes out, so a failed save writes nothing.
  if (!writer.save()) {
    setStatus(ReadCorruptData);
    return *this;
  }
  d->serialize(writer.registry);
  return *this;
}

}  // namespace Brisk
