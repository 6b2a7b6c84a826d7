/*
 * Reads arbitrary bytes into an NRBF registry and checks that the model mapped from it agrees with
 * the model streamed directly from the same bytes. Input read to its end is also loaded by the
 * JSON reader and written out again, with those results unchecked.
 */
#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "brisk/brisk_stream.h"
#include "brisk/json_reader.h"
#include "brisk/mela_reader.h"
#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// The model read straight from the stream must be the one read through its registry.
void checkModelPaths(const QByteArray& bytes, const Brisk::NrbfRegistry& registry, bool read) {
  Brisk::MelaReader mapping(registry);
  // A failed registry read counts as unmapped without load() being run, which leaves the mapping's
  // model as constructed.
  const bool mapped = read && mapping.load();
  Brisk::BriskStream stream(bytes);
  Brisk::CvAppModel model;
  stream >> model;
  const bool straight = stream.status() == QDataStream::Ok;
  // The counts and the path are compared even when both paths fail, so a failed direct read must
  // not leave more tracks or tempos behind than the mapping holds.
  if (straight != mapped || model.trackList.size() != mapping.model.trackList.size() ||
      model.tempoList.size() != mapping.model.tempoList.size() ||
      model.projectFilePath != mapping.model.projectFilePath) {
    abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Being a static local, this installs the handler once, on the first input.
  static const QtMessageHandler previous = qInstallMessageHandler(silence);
  Q_UNUSED(previous);
  // fromRawData borrows the fuzzer's buffer without copying, so nothing built on these bytes may
  // outlive this call.
  const QByteArray bytes =
      QByteArray::fromRawData(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QDataStream in(bytes);
  // QDataStream is big-endian unless told otherwise; the writer's stream below is set to match.
  in.setByteOrder(QDataStream::LittleEndian);
  Brisk::NrbfReader reader(&in);
  const Brisk::NrbfRegistry registry = reader.read();
  checkModelPaths(bytes, registry, reader.status() == Brisk::NrbfReader::End);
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
