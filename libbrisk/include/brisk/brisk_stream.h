// The public stream of libbrisk: a little-endian QDataStream that reads and writes the
// length-prefixed strings of the legacy format and a whole legacy project stream as a model.
#pragma once

#include <QByteArray>
#include <QChar>
#include <QDataStream>
#include <QJsonObject>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/cv_app_model.h"

namespace Brisk {

class BriskStreamPrivate;

// Failures show only in status(); the first failure set on the stream is the one that stays.
class BRISK_EXPORT BriskStream : public QDataStream {
 public:
  BriskStream();
  explicit BriskStream(QIODevice* device);
  BriskStream(QByteArray* bytes, QIODeviceBase::OpenMode mode);
  explicit BriskStream(const QByteArray& bytes);
  ~BriskStream();

  BriskStream(const BriskStream&) = delete;
  BriskStream& operator=(const BriskStream&) = delete;

  static QString libraryVersion();

  // The numbers and raw forms of QDataStream stay reachable beside the overloads below.
  using QDataStream::operator>>;
  using QDataStream::operator<<;

  // One character as one UTF-8 sequence; a failed read leaves it unchanged.
  BriskStream& operator>>(QChar& character);
  BriskStream& operator<<(const QChar& character);

  // One length-prefixed UTF-8 string; a failed read gives the null string.
  BriskStream& operator>>(QString& text);
  BriskStream& operator<<(const QString& text);

  // Decodes the rest of the stream, through its end record, into the model. On success every
  // field of the model is replaced; on failure the model is unchanged and the status is
  // ReadCorruptData (or the failure already set on the stream before the call).
  BriskStream& operator>>(CvAppModel& model);
  // The same as a JSON description of the whole stream, for inspection.
  BriskStream& operator>>(QJsonObject& json);

  // Encodes the model as one stream; WriteFailed when the bytes cannot be written.
  BriskStream& operator<<(const CvAppModel& model);

 private:
  friend class BriskStreamPrivate;
  BriskStreamPrivate* d;
};

}  // namespace Brisk
