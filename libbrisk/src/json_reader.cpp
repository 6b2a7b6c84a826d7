/*
 * Turns a decoded registry into one JSON description of its header, objects, classes and
 * libraries. load() first checks that the root id resolves, then takes the result of dfs_shallow()
 * and keeps it only if it is a complete object. A single TreeWriter describes the registry objects
 * in turn, walking each with a stack of pending tasks and a stack of finished values. Its node
 * count runs on from object to object, so a dump that grows too large anywhere comes back as
 * Undefined and makes load() fail.
 */
#include "brisk/json_reader.h"

#include <QJsonArray>
#include <QSet>
#include <QVector>

#include "brisk/parser.h"

namespace Brisk {

namespace {

using ObjectPtr = QSharedPointer<AbstractObject>;

// Shared objects reached along many paths are written again on each; the bound keeps a
// graph built to multiply that way from exhausting memory.
constexpr qsizetype kMaxDescribedNodes = qsizetype{1} << 20;

// Pads to four digits with the sign in front: 7 gives 0007, -7 gives -0007, and 12345 keeps its
// five digits. Widening to 64 bits before qAbs matters for the lowest qint32, whose positive
// counterpart does not fit in 32 bits.
QString idKey(qint32 id) {
  const QString digits = QStringLiteral("%1").arg(qAbs(static_cast<qint64>(id)), 4, 10, QChar('0'));
  return id < 0 ? QStringLiteral("-") + digits : digits;
}

// Only the type of the value is used here; the number itself comes from the text. Types not listed
// stay strings, which keeps every digit of integers that a JSON double could not hold exactly.
QJsonValue primitiveJson(const PrimitiveValue& value, const QString& text) {
  using P = PrimitiveTypeEnumeration;
  switch (value.type()) {
    case P::Byte:
    case P::SByte:
    case P::Int16:
    case P::UInt16:
    case P::Int32:
      return text.toInt();
    case P::Single:
    case P::Double:
      return text.toDouble();
    default:
      return text;
  }
}

QJsonValue primitiveJson(const PrimitiveValue& value) {
  return primitiveJson(value, value.asString());
}

// The binary flag is tested first, so a binary array is named BinaryArray whatever kind of
// elements it holds.
QString arrayName(const ListObject& list) {
  if (list.isBinaryArray) return QStringLiteral("BinaryArray");
  switch (list.type) {
    case AbstractObject::PrimitiveList:
      return QStringLiteral("ArraySinglePrimitive");
    case AbstractObject::StringList:
      return QStringLiteral("ArraySingleString");
    default:
      return QStringLiteral("ArraySingleObject");
  }
}

QJsonArray numbersAsText(const QList<qint32>& numbers) {
  QJsonArray result;
  for (qint32 number : numbers) result.append(QString::number(number));
  return result;
}

QJsonObject binaryArrayInfo(const BinaryArray& record) {
  return QJsonObject{
      {"binaryArrayType", Parser::strBinaryArrayTypeEnumeration(record.binaryArrayType)},
      {"rank", record.rank},
      {"binaryType", Parser::strBinaryTypeEnum(record.binaryType)},
      {"lengths", numbersAsText(record.lengths)},
      {"lowerBounds", numbersAsText(record.lowerBounds)},
      {"additionInfo", record.additionInfo.readableTypeInfo()}};
}

// Handles the types that have no children to walk; enter() deals with containers and null runs
// before it gets here. A type without a case becomes an empty object, so the parent still receives
// one value for it.
QJsonObject leafJson(const ObjectPtr& object) {
  switch (object->type) {
    case AbstractObject::DeferredReference:
      return {{"idRef", qSharedPointerCast<DeferredReferenceObject>(object)->idRef}};
    case AbstractObject::Primitive: {
      const PrimitiveValue& value = qSharedPointerCast<PrimitiveObject>(object)->value;
      return {{"type", Parser::strPrimitiveTypeEnum(value.type())},
              {"value", primitiveJson(value)}};
    }
    case AbstractObject::String:
      return {{"id", object->objectId}, {"value", qSharedPointerCast<StringObject>(object)->value}};
    case AbstractObject::PrimitiveList: {
      const auto list = qSharedPointerCast<PrimitiveListObject>(object);
      QJsonArray values;
      const QStringList texts = list->values.asStringList();
      // Carries nothing but the element type, so one sample serves for every text in the list.
      const PrimitiveValue sample{list->values.type()};
      for (const QString& text : texts) values.append(primitiveJson(sample, text));
      return {{"array", arrayName(*list)},
              {"type", Parser::strPrimitiveTypeEnum(list->values.type())},
              {"values", values}};
    }
    case AbstractObject::StringList: {
      const auto list = qSharedPointerCast<StringListObject>(object);
      QJsonArray values;
      // A null string is replaced, not dropped, so the values keep their positions.
      for (const QString& value : list->values) values.append(value.isNull() ? QString("") : value);
      return {{"array", arrayName(*list)}, {"values", values}};
    }
    default:
      return {};
  }
}

// A run of nulls yields a single JSON value: null for a count of 1, an array of three nulls for 3,
// an empty array for 0 or less. fold() relies on this, as it expects exactly one result per child.
QJsonValue nullsJson(int count) {
  if (count == 1) return QJsonValue(QJsonValue::Null);
  QJsonArray nulls;
  for (int index = 0; index < count; ++index) nulls.append(QJsonValue(QJsonValue::Null));
  return nulls;
}

// Walks object trees depth-first with an explicit stack, so deep graphs do not deepen the
// call stack. A container is entered with the number of its children; once they are
// described, their values are folded back into it. One writer serves a whole dump, so the
// bound on nodes holds for the dump as a whole.
class TreeWriter {
 public:
  // Undefined once the dump grows beyond its bound.
  QJsonValue describe(const ObjectPtr& root) {
    // The root is not entered as a member, so an instance with an id is written out in full here
    // instead of as an idRef.
    tasks_.append(Task{root, false, false});
    while (!tasks_.isEmpty()) {
      const Task task = tasks_.takeLast();
      // Entering and folding are separate tasks, so a container counts twice: an instance with two
      // primitive members costs 1 + 2 + 1 = 4 nodes.
      if (!countNodes(1)) return QJsonValue(QJsonValue::Undefined);
      if (task.fold) {
        fold(task.object);
      } else if (!enter(task.object, task.asMember)) {
        return QJsonValue(QJsonValue::Undefined);
      }
    }
    return results_.isEmpty() ? QJsonValue() : results_.takeLast();
  }

 private:
  // One pending step. With fold unset the object is entered; with fold set its children are done
  // and their values get collected, and asMember plays no part.
  struct Task {
    ObjectPtr object;
    bool asMember;
    bool fold;
  };

  // A class definition stands for the instance in its mapping, so both lead to the same
  // description. The mapping may be null, which is why enter() tests for null only after this
  // call.
  static ObjectPtr instanceOf(const ObjectPtr& object) {
    if (!object.isNull() && object->type == AbstractObject::ClassMember) {
      return qSharedPointerCast<ClassMemberObject>(object)->mapping;
    }
    return object;
  }

  // Counts `count` more nodes; false once the dump is beyond its bound.
  bool countNodes(qsizetype count) {
    nodes_ += count;
    return nodes_ <= kMaxDescribedNodes;
  }

  // False when the object would take the dump beyond its bound.
  bool enter(const ObjectPtr& given, bool asMember) {
    const ObjectPtr object = instanceOf(given);
    if (object.isNull()) {
      results_.append(QJsonValue(QJsonValue::Null));
      return true;
    }
    switch (object->type) {
      case AbstractObject::Mapping: {
        const auto instance = qSharedPointerCast<MappingObject>(object);
        // A container met again on its own path would be described without end.
        if ((asMember && instance->objectId > 0) || onPath_.contains(object.data())) {
          // An instance reached as a member with an id above zero is only named here, which keeps
          // the tree shallow. With an id of zero or less it is nested in place; negative ids get
          // no entry of their own in dfs_shallow().
          results_.append(QJsonObject{{"idRef", instance->objectId}});
          return true;
        }
        open(object);
        const QList<ObjectPtr> members = instance->members.values();
        // Pushed in reverse because the last task is taken first: A, B, C go on as C, B, A and are
        // described as A, B, C, the order fold() reads them in.
        for (auto member = members.crbegin(); member != members.crend(); ++member) {
          tasks_.append(Task{*member, true, false});
        }
        return true;
      }
      case AbstractObject::ObjectList: {
        if (onPath_.contains(object.data())) {
          results_.append(QJsonObject{{"idRef", object->objectId}});
          return true;
        }
        open(object);
        // The reference outlives the temporary cast pointer because object still holds the list.
        const auto& values = qSharedPointerCast<ObjectListObject>(object)->values;
        for (auto value = values.crbegin(); value != values.crend(); ++value) {
          tasks_.append(Task{*value, false, false});
        }
        return true;
      }
      case AbstractObject::OneOrMoreNull: {
        // Every null of a run becomes a value of its own; the first was counted already.
        const int count = qSharedPointerCast<OneOrMoreNullObject>(object)->count;
        // A run of 5 costs 1 in describe() and 4 here. The check comes before nullsJson(), so an
        // oversized count is refused before its array is built.
        if (!countNodes(qMax(0, count - 1))) return false;
        results_.append(nullsJson(count));
        return true;
      }
      default:
        results_.append(leafJson(object));
        return true;
    }
  }

  // Must be called before the children are pushed: the fold task then lies beneath them and runs
  // once they are all described. fold() undoes the path entry made here.
  void open(const ObjectPtr& object) {
    onPath_.insert(object.data());
    tasks_.append(Task{object, false, true});
  }

  void fold(const ObjectPtr& object) {
    // Once off the path, the same container met on a later branch is described again instead of
    // being taken for a loop.
    onPath_.remove(object.data());
    if (object->type == AbstractObject::Mapping) {
      const auto instance = qSharedPointerCast<MappingObject>(object);
      // The members' values are the topmost results: with 5 results and 2 members, first is 3 and
      // entries 3 and 4 belong to this instance. This holds only while every child leaves exactly
      // one result.
      const qsizetype first = results_.size() - instance->members.size();
      QJsonObject members;
      qsizetype index = first;
      // Iterates in the same order as values() in enter(), which is what pairs each key with its
      // own result.
      for (auto member = instance->members.cbegin(); member != instance->members.cend(); ++member) {
        members.insert(member.key(), results_[index++]);
      }
      results_.resize(first);
      results_.append(QJsonObject{{"className", instance->className},
                                  {"assemblyName", instance->assemblyName},
                                  {"debugParent", instance->debugParent},
                                  {"id", instance->objectId},
                                  {"members", members}});
      return;
    }
    const auto list = qSharedPointerCast<ObjectListObject>(object);
    const qsizetype first = results_.size() - list->values.size();
    QJsonArray values;
    // A run of nulls stays nested as one entry, so a, two nulls, b becomes a, an array of two
    // nulls, b.
    for (qsizetype index = first; index < results_.size(); ++index) values.append(results_[index]);
    results_.resize(first);
    QJsonObject description{{"array", arrayName(*list)}, {"values", values}};
    if (list->isBinaryArray) description.insert("info", binaryArrayInfo(list->binaryArray));
    results_.append(description);
  }

  QVector<Task> tasks_;
  // Finished values still waiting for their container to be folded; empty again after each
  // completed describe().
  QVector<QJsonValue> results_;
  // Containers opened but not yet folded. Raw pointers are enough, since the pending fold task of
  // each one keeps it alive.
  QSet<const AbstractObject*> onPath_;
  // Never reset, so after the bound is passed every further describe() fails too.
  qsizetype nodes_ = 0;
};

QString recordTypeName(ClassMemberObject::ClassType classType) {
  switch (classType) {
    case ClassMemberObject::UserClass:
      return QStringLiteral("ClassWithMembers");
    case ClassMemberObject::UserClassType:
      return QStringLiteral("ClassWithMembersAndTypes");
    case ClassMemberObject::SystemClass:
      return QStringLiteral("SystemClassWithMembers");
    case ClassMemberObject::SystemClassType:
      return QStringLiteral("SystemClassWithMembersAndTypes");
  }
  return QString();
}

QJsonObject classJson(const ClassMemberObject& definition) {
  QJsonArray memberTypes;
  const MemberTypeInfo& types = definition.memberTypeInfo;
  // Runs over binaryTypes; value() supplies a default entry if additionInfos is shorter, so no
  // index goes out of range.
  for (qsizetype index = 0; index < types.binaryTypes.size(); ++index) {
    memberTypes.append(
        QJsonObject{{"binaryType", Parser::strBinaryTypeEnum(types.binaryTypes[index])},
                    {"infoAddition", types.additionInfos.value(index).readableTypeInfo()}});
  }
  const ClassInfo& info = definition.classInfo;
  return QJsonObject{
      {"recordType", recordTypeName(definition.classType)},
      {"classInfo", QJsonObject{{"objectId", info.objectId},
                                {"name", info.name},
                                {"memberCount", info.memberCount},
                                {"memberNames", QJsonArray::fromStringList(info.memberNames)}}},
      {"libraryId", definition.libraryId},
      {"memberTypeInfo", memberTypes}};
}

}  // namespace

JsonReader::JsonReader(const NrbfRegistry& registry) : registry_(registry) {}

JsonReader::~JsonReader() = default;

bool JsonReader::load() {
  // The header is tested first because the second condition reads its rootId.
  if (registry_.header.isNull() || registry_.findReference(registry_.header->rootId).isNull()) {
    return false;
  }
  const QJsonValue description = dfs_shallow();
  // Undefined, the sign of a dump beyond its bound, is not an object. Returning here leaves json_
  // as it was.
  if (!description.isObject()) return false;
  json_ = description.toObject();
  return true;
}

QJsonValue JsonReader::dfs_shallow() const {
  // Works on a copy, so adding the class instances leaves the registry unchanged.
  QMap<qint32, ObjectPtr> described = registry_.objects;
  for (auto definition = registry_.classes.cbegin(); definition != registry_.classes.cend();
       ++definition) {
    // An instance from a class definition replaces an object already listed under the same id.
    if (!definition.value().isNull())
      described.insert(definition.key(), definition.value()->mapping);
  }
  QJsonObject objects;
  TreeWriter writer;
  for (auto entry = described.cbegin(); entry != described.cend(); ++entry) {
    // Objects with negative ids get no entry of their own, though they can still appear nested in
    // others. Classes and libraries below are not filtered this way.
    if (entry.key() < 0) continue;
    const QJsonValue tree = writer.describe(entry.value());
    if (tree.isUndefined()) return QJsonValue(QJsonValue::Undefined);
    objects.insert(idKey(entry.key()), tree);
  }
  QJsonObject classes;
  for (auto definition = registry_.classes.cbegin(); definition != registry_.classes.cend();
       ++definition) {
    if (!definition.value().isNull())
      classes.insert(idKey(definition.key()), classJson(*definition.value()));
  }
  QJsonObject libraries;
  for (auto library = registry_.libraries.cbegin(); library != registry_.libraries.cend();
       ++library) {
    libraries.insert(idKey(library.key()), library.value());
  }
  QJsonObject header;
  if (!registry_.header.isNull()) {
    header = QJsonObject{{"rootId", registry_.header->rootId},
                         {"headerId", registry_.header->headerId},
                         {"majorVersion", registry_.header->majorVersion},
                         {"minorVersion", registry_.header->minorVersion}};
  }
  return QJsonObject{
      {"header", header}, {"objects", objects}, {"classes", classes}, {"libraries", libraries}};
}

}  // namespace Brisk
