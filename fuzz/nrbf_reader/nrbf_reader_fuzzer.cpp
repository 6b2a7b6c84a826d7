#include <QByteArray>
#include <QDataStream>
#include <QIODevice>
#include <QSet>
#include <QtGlobal>
#include <cstddef>
#include <cstdint>

#include "brisk/json_reader.h"
#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"

namespace {

void silence(QtMsgType, const QMessageLogContext&, const QString&) {}

// Graphs of the format may refer to themselves (an instance filed before its members are
// read); the harness empties every container it can reach so that such cycles are freed.
void breakCycles(const Brisk::NrbfRegistry& registry) {
  QList<QSharedPointer<Brisk::AbstractObject>> pending = registry.objects.values();
  for (const auto& definition : registry.classes) {
    if (!definition.isNull()) pending.append(definition->mapping);
  }
  QSet<const Brisk::AbstractObject*> seen;
  while (!pending.isEmpty()) {
    const QSharedPointer<Brisk::AbstractObject> object = pending.takeLast();
    if (object.isNull() || seen.contains(object.data())) continue;
    seen.insert(object.data());
    if (object->type == Brisk::AbstractObject::Mapping) {
      auto instance = qSharedPointerCast<Brisk::MappingObject>(object);
      pending.append(instance->members.values());
      instance->members.clear();
    } else if (object->type == Brisk::AbstractObject::ObjectList) {
      auto list = qSharedPointerCast<Brisk::ObjectListObject>(object);
      pending.append(list->values);
      list->values.clear();
    }
  }
}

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
  breakCycles(registry);
  return 0;
}
