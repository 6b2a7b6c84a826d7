#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "brisk/json_reader.h"
#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const QtMessageHandler previous = qInstallMessageHandler(silence);
  Q_UNUSED(previous);
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QDataStream in(bytes);
  in.setByteOrder(QDataStream::LittleEndian);
  Brisk::NrbfReader reader(&in);
  const Brisk::NrbfRegistry registry = reader.read();
  if (reader.status() == Brisk::NrbfReader::End) {
    Brisk::JsonReader dump(registry);
    dump.load();
    QByteArray out;
    QDataStream stream(&out, QIODevice::WriteOnly);
    stream.setByteOrder(QDataStream::LittleEndian);
    Brisk::NrbfWriter writer(&stream, registry);
    writer.write();
  }
  return 0;
}
