/*
 * Turns a flat Graph, whose nodes, values, texts and classes refer to each other by index, into an
 * NrbfRegistry of linked shared objects. It first makes one unfilled object per node, then fills
 * members and elements, and last files objects and class definitions under their ids. The table of
 * objects has the same indexes as the graph's nodes, and that is how a reference finds its target.
 * Primitive arrays are decoded from the graph's bytes by the same codec that serves streams.
 */
#include "registry_builder.h"

#include <type_traits>

#include "brisk/parser.h"
#include "primitive_codec.h"
#include "record_codec.h"

namespace Brisk::Flat {

namespace {

using ObjectPointer = QSharedPointer<AbstractObject>;

// Does one conversion of one graph. It keeps a reference to the graph, which must outlive the
// builder; buildRegistry() meets this by using a temporary builder within a single call.
class RegistryBuilder {
 public:
  explicit RegistryBuilder(const Graph& graph) : graph_(graph), objects_(graph.nodes.size()) {}

  NrbfRegistry build() {
    NrbfRegistry registry;
    if (graph_.header.has_value()) {
      registry.header = QSharedPointer<SerializationHeader>::create(*graph_.header);
    }
    registry.libraries = graph_.libraries;
    // Every object exists before any is filled, so references in any direction (a cycle
    // included) take the one object of their node without recursion.
    for (size_t index = 0; index < graph_.nodes.size(); ++index) {
      // For example, if nodes 0 and 1 refer to each other, both slots are set by the end of this
      // loop, so filling node 0 can already take the pointer to node 1.
      objects_[index] = shell(graph_.nodes[index]);
    }
    for (size_t index = 0; index < graph_.nodes.size(); ++index) {
      fill(graph_.nodes[index], objects_[index]);
    }
    // Filing comes last because definition() takes the defining instance out of objects_. The
    // index of a filing counts into the classes when isClass is set, and into the nodes otherwise.
    for (const Filing& filing : graph_.filings) {
      if (filing.isClass) {
        registry.fileClass(filing.id, definition(filing.index));
      } else {
        registry.fileObject(filing.id, objects_[static_cast<size_t>(filing.index)]);
      }
    }
    return registry;
  }

 private:
  // Makes the object with what is known without looking at other nodes: names and ids, or the
  // whole text of a string. The class chosen for each node type must agree with the casts in
  // fill().
  ObjectPointer shell(const Node& node) const {
    ObjectPointer object;
    switch (node.type) {
      case AbstractObject::Mapping: {
        const ClassDef& definition = graph_.classes[static_cast<size_t>(node.classIndex)];
        auto instance = QSharedPointer<MappingObject>::create();
        instance->className = definition.classInfo.name;
        instance->assemblyName = definition.assemblyName;
        instance->classId = node.classId;
        // Records how the instance was introduced: by the name of the record that defined its
        // class, or as a reference to an earlier class, such as "ClassWithId 5" for a classId of
        // 5.
        instance->debugParent = node.definesClass
                                    ? Parser::strRecordTypeEnum(definition.record)
                                    : QStringLiteral("ClassWithId %1").arg(node.classId);
        object = instance;
        break;
      }
      case AbstractObject::String:
        object = QSharedPointer<StringObject>::create(graph_.texts[static_cast<size_t>(node.text)]);
        break;
      case AbstractObject::PrimitiveList:
        object = QSharedPointer<PrimitiveListObject>::create();
        break;
      case AbstractObject::StringList:
        object = QSharedPointer<StringListObject>::create();
        break;
      default:
        object = QSharedPointer<ObjectListObject>::create();
        break;
    }
    object->objectId = node.objectId;
    return object;
  }

  // Adds the contents to an object made by shell(). The static casts are unchecked and hold
  // because both methods switch on the same node type. Strings need nothing more and fall to the
  // default.
  void fill(const Node& node, const ObjectPointer& object) const {
    switch (node.type) {
      case AbstractObject::Mapping: {
        const ClassDef& definition = graph_.classes[static_cast<size_t>(node.classIndex)];
        auto& members = object.staticCast<MappingObject>()->members;
        for (qint32 index = 0; index < node.count; ++index) {
          // Slot names and values run in parallel, so slotNames must have at least node.count
          // entries.
          members.insert(definition.slotNames[index], toObject(value(node, index)));
        }
        return;
      }
      case AbstractObject::PrimitiveList: {
        auto list = object.staticCast<PrimitiveListObject>();
        list->values = primitiveArray(node);
        describeArray(node, *list);
        return;
      }
      case AbstractObject::StringList: {
        auto list = object.staticCast<StringListObject>();
        list->values.resize(node.count);
        for (qint32 index = 0; index < node.count; ++index) {
          const Value& element = value(node, index);
          // Elements of other kinds keep the default string from resize(), so positions are
          // preserved: a text, a null and a text give three entries with the middle one empty.
          if (element.kind == Value::Text) {
            list->values[index] = graph_.texts[static_cast<size_t>(element.ref)];
          }
        }
        describeArray(node, *list);
        return;
      }
      case AbstractObject::ObjectList: {
        auto list = object.staticCast<ObjectListObject>();
        list->values.resize(node.count);
        for (qint32 index = 0; index < node.count; ++index) {
          list->values[index] = toObject(value(node, index));
        }
        describeArray(node, *list);
        return;
      }
      default:
        return;
    }
  }

  // The values of a node lie side by side in one table: with first at 10, index 2 is values[12].
  // There is no range check, so callers keep the index below node.count.
  const Value& value(const Node& node, qint32 index) const {
    return graph_.values[static_cast<size_t>(node.first + index)];
  }

  void describeArray(const Node& node, ListObject& list) const {
    // Arrays that did not come from a BinaryArray record keep the list's default lengths, bounds
    // and flag.
    if (node.binaryArray == kNone) return;
    const BinaryArray& record = graph_.binaryArrays[static_cast<size_t>(node.binaryArray)];
    list.lengths = record.lengths;
    list.lowerBounds = record.lowerBounds;
    list.isBinaryArray = true;
    list.binaryArray = record;
  }

  PrimitiveValueArray primitiveArray(const Node& node) const {
    // Allocated at full size, so the codec writes straight into the buffer. The length is
    // node.elements here, not the node.count used for the other lists.
    PrimitiveValueArray array(node.primitiveType, node.elements);
    const QByteArrayView bytes = graph_.bytes(node);
    SpanInput in(bytes.data(), bytes.size());
    PrimitiveCodec::visit(node.primitiveType, false, [&](auto tag) {
      using T = typename decltype(tag)::Type;
      return PrimitiveCodec::readElements(in, static_cast<T*>(array.data()), node.elements);
    });
    return array;
  }

  // The meaning of value.ref depends on the kind: for Node it is an index into objects_, while for
  // NullRun and Deferred it is a number passed on to the new object. Kinds not listed give a null
  // pointer.
  ObjectPointer toObject(const Value& value) const {
    switch (value.kind) {
      case Value::NullRun:
        return QSharedPointer<OneOrMoreNullObject>::create(value.ref);
      case Value::Primitive:
        return QSharedPointer<PrimitiveObject>::create(primitive(value));
      case Value::Node:
        // Hands out the shared object itself, so two references to one node lead to the same
        // instance.
        return objects_[static_cast<size_t>(value.ref)];
      case Value::Deferred:
        return QSharedPointer<DeferredReferenceObject>::create(value.ref);
      default:
        return {};
    }
  }

  // Rebuilds the native value from where the graph keeps it: String and Decimal as an index into
  // the texts, the rest packed in value.bits. A type without values gives a default
  // PrimitiveValue, whose type is None.
  PrimitiveValue primitive(const Value& value) const {
    return PrimitiveCodec::visit(value.type, PrimitiveValue(), [&](auto tag) {
      using T = typename decltype(tag)::Type;
      T native{};
      if constexpr (std::is_same_v<T, QString>) {
        native = graph_.texts[static_cast<size_t>(value.ref)];
      } else if constexpr (std::is_same_v<T, Decimal>) {
        native = Decimal(graph_.texts[static_cast<size_t>(value.ref)]);
      } else {
        native = PrimitiveCodec::fromBits<T>(value.bits);
      }
      return Codec::primitiveValueOf(value.type, native);
    });
  }

  // Pairs a class description with the object that first defined it. That node must be a Mapping,
  // as the cast is unchecked. The record type decides what is carried along: the system variants
  // have no library id, and the variants without types leave out memberTypes.
  QSharedPointer<ClassMemberObject> definition(Index classIndex) const {
    const ClassDef& definition = graph_.classes[static_cast<size_t>(classIndex)];
    const auto instance =
        objects_[static_cast<size_t>(definition.instance)].staticCast<MappingObject>();
    using R = RecordTypeEnumeration;
    switch (definition.record) {
      case R::ClassWithMembers:
        return QSharedPointer<UserClassObject>::create(
            ClassWithMembers{definition.classInfo, definition.libraryId}, instance);
      case R::SystemClassWithMembers:
        return QSharedPointer<SystemClassObject>::create(
            SystemClassWithMembers{definition.classInfo}, instance);
      case R::SystemClassWithMembersAndTypes:
        return QSharedPointer<SystemClassTypeObject>::create(
            SystemClassWithMembersAndTypes{definition.classInfo, definition.memberTypes}, instance);
      default:
        return QSharedPointer<UserClassTypeObject>::create(
            ClassWithMembersAndTypes{definition.classInfo, definition.memberTypes,
                                     definition.libraryId},
            instance);
    }
  }

  const Graph& graph_;
  // One entry per graph node at the same index, null until shell() has run for it.
  std::vector<ObjectPointer> objects_;
};

}  // namespace

NrbfRegistry buildRegistry(const Graph& graph) { return RegistryBuilder(graph).build(); }

}  // namespace Brisk::Flat
