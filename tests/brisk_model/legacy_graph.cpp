/*
 * Turns a model into an editable graph of serialized objects, so tests can produce streams that
 * the normal writer would not. The constructor fills a registry, the lookup methods walk from the
 * root to a track or note, callers change members in place, and bytes() writes the altered
 * registry out.
 */
#include "legacy_graph.h"

#include "brisk/brisk_stream.h"
#include "brisk/mela_writer.h"
#include "brisk/nrbf_reader.h"
#include "brisk/nrbf_writer.h"

using namespace Brisk;

namespace brisk_test {

// Goes through real bytes instead of using the writer's registry directly, so the graph has the
// form that the reader gives to a stream. save() has to fill that registry before it is written.
LegacyGraph::LegacyGraph(const CvAppModel& model) {
  MelaWriter writer(model);
  writer.save();
  QByteArray bytes;
  {
    BriskStream output(&bytes, QIODeviceBase::WriteOnly);
    NrbfWriter(&output, writer.registry).write();
  }
  BriskStream input(bytes);
  NrbfReader reader(&input);
  registry_ = reader.read();
}

QByteArray LegacyGraph::bytes() const {
  QByteArray bytes;
  BriskStream stream(&bytes, QIODeviceBase::WriteOnly);
  NrbfWriter writer(&stream, registry_);
  writer.write();
  return bytes;
}

// Follows a reference to its target and returns the members of a class instance, whichever of the
// two record kinds holds them. Null and other kinds of object give null.
QSharedPointer<MappingObject> LegacyGraph::resolve(
    const QSharedPointer<AbstractObject>& object) const {
  const QSharedPointer<AbstractObject> resolved = registry_.resolveReference(object);
  if (resolved.isNull()) return {};
  if (resolved->type == AbstractObject::ClassMember) {
    return resolved.staticCast<ClassMemberObject>()->mapping;
  }
  if (resolved->type == AbstractObject::Mapping) return resolved.staticCast<MappingObject>();
  return {};
}

// Edits the class definition, which all instances with the same classId share. The stored value
// stays as it is, so callers replace it separately.
void LegacyGraph::retype(const QSharedPointer<MappingObject>& instance, const QString& member,
                         BinaryTypeEnumeration binaryType, const RemotingTypeInfo& info) {
  const QSharedPointer<ClassMemberObject> definition = registry_.classes.value(instance->classId);
  const qsizetype index = definition->classInfo.memberNames.indexOf(member);
  definition->memberTypeInfo.binaryTypes[index] = binaryType;
  definition->memberTypeInfo.additionInfos[index] = info;
}

QSharedPointer<MappingObject> LegacyGraph::root() const {
  // The root object carries id 1.
  return resolve(registry_.findReference(1));
}

QSharedPointer<MappingObject> LegacyGraph::member(const QSharedPointer<MappingObject>& owner,
                                                  const QString& name) const {
  return resolve(owner->members.value(name));
}

QSharedPointer<ObjectListObject> LegacyGraph::items(const QSharedPointer<MappingObject>& owner,
                                                    const QString& list) const {
  QSharedPointer<MappingObject> buffer = member(owner, list);
  // Some lists wrap their array in an inner "_buf" object, others hold "_items" themselves; both
  // end at the same array.
  if (buffer->members.contains("_buf")) buffer = member(buffer, "_buf");
  return registry_.resolveReference(buffer->members.value("_items")).staticCast<ObjectListObject>();
}

QSharedPointer<MappingObject> LegacyGraph::track(int index) const {
  // The index counts raw array slots and must be in range.
  return resolve(items(root(), "_trackList")->values.at(index));
}

QSharedPointer<MappingObject> LegacyGraph::note(int track, int index) const {
  return resolve(items(this->track(track), "_noteList")->values.at(index));
}

QSharedPointer<AbstractObject> LegacyGraph::primitive(const PrimitiveValue& value) {
  return QSharedPointer<PrimitiveObject>::create(value);
}

QSharedPointer<AbstractObject> LegacyGraph::string(const QString& text) {
  return QSharedPointer<StringObject>::create(text);
}

QSharedPointer<AbstractObject> LegacyGraph::bytes(const QByteArray& bytes) {
  auto list = QSharedPointer<PrimitiveListObject>::create();
  list->values = PrimitiveValueArray(bytes, PrimitiveTypeEnumeration::Byte);
  return list;
}

}  // namespace brisk_test
