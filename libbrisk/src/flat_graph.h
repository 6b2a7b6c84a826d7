// The decoded form of one stream as a few flat tables: nodes, the member and element values
// they own by position, class definitions, texts and an index from object id to node. The
// bytes of primitive arrays stay in the input, which the graph holds. Freeing a graph frees a
// handful of vectors, whatever cycles its references form.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QMap>
#include <QString>
#include <optional>
#include <vector>

#include "brisk/array_records.h"
#include "brisk/class_records.h"
#include "brisk/enumerations.h"
#include "brisk/objects.h"
#include "brisk/simple_records.h"

namespace Brisk::Flat {

using Index = qint32;
constexpr Index kNone = -1;

// One member or element: what the record in its place stood for.
struct Value {
  enum Kind : quint8 {
    Empty,      // no object: an unread element, or a record that stands for nothing
    NullRun,    // a null record; ref counts the nulls it stands for
    Primitive,  // a bare value of type, its bits inline (Decimal and String: ref is a text)
    Node,       // ref is the node
    Deferred,   // a reference to ref, an id not read yet when the reference was
    Text,       // an element of a string array; ref is the text
  };

  Kind kind = Empty;
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
  qint32 ref = 0;
  quint64 bits = 0;
};

// One object of the stream. Instances own `count` member values from `first`, in the order
// of their class's members (those read so far); object and string lists own `count` element
// values from `first`; a primitive array holds `count` bytes of the input from `first`.
struct Node {
  AbstractObject::Type type = AbstractObject::Mapping;
  qint32 objectId = 0;
  qint32 first = 0;
  qint32 count = 0;
  // Instances: their class, the id it goes by, and whether the record defining the class
  // carried this instance.
  Index classIndex = kNone;
  qint32 classId = 0;
  bool definesClass = false;
  // Lists: their BinaryArray record, or kNone for the single-array records.
  Index binaryArray = kNone;
  // Primitive arrays: the type and number of their values.
  PrimitiveTypeEnumeration primitiveType = PrimitiveTypeEnumeration::None;
  qint32 elements = 0;
  // Strings: their text.
  Index text = kNone;
};

// A class as one of the four defining records gave it.
struct ClassDef {
  RecordTypeEnumeration record = RecordTypeEnumeration::ClassWithMembersAndTypes;
  ClassInfo classInfo;
  MemberTypeInfo memberTypes;
  qint32 libraryId = 0;
  QString assemblyName;
  Index instance = kNone;
  // The names its members are stored under (fixed ones for untyped classes) and, per
  // member, the primitive type of a bare value or None for a member read as a record.
  QList<QString> slotNames;
  std::vector<BinaryTypeEnumeration> slotBinaryTypes;
  std::vector<PrimitiveTypeEnumeration> slotTypes;
  bool typed = false;
};

// What the stream filed under one id: an object, a class definition, or both.
struct Filed {
  Index object = kNone;
  Index definition = kNone;
};

// Object ids to what was filed under them: a table for the small ids a writer hands out in
// order (positive ones, and negative ones for boxed values, interleaved), a hash for the
// others. The table grows only in step with the filings it holds.
class IdIndex {
 public:
  void fileObject(qint32 id, Index node) { entry(id).object = node; }
  void fileClass(qint32 id, Index definition) { entry(id).definition = definition; }
  // Null when nothing was filed under id.
  const Filed* find(qint32 id) const;

 private:
  // Where id goes in the table: 1, -1, 2, -2 ... at 1, 2, 3, 4 ...
  static quint64 slot(qint32 id) {
    const qint64 wide = id;
    return static_cast<quint64>(wide > 0 ? 2 * wide - 1 : -2 * wide);
  }
  bool inTable(qint32 id) const { return slot(id) < table_.size(); }
  Filed& entry(qint32 id);

  std::vector<Filed> table_;
  QHash<qint32, Filed> others_;
  qsizetype filings_ = 0;
};

struct Filing {
  bool isClass = false;
  qint32 id = 0;
  Index index = kNone;
};

struct Graph {
  // The instance of the class filed under id, else the object filed under id, else kNone.
  Index findReference(qint32 id) const;
  // The node a value stands for after following a deferred reference; kNone for nulls,
  // primitives and references to nothing.
  Index resolve(const Value& value) const;
  QByteArrayView bytes(const Node& node) const;

  // The input the byte spans of primitive arrays point into, and where in it they count from.
  QByteArray input;
  const char* data = nullptr;
  std::optional<SerializationHeader> header;
  QMap<qint32, QString> libraries;
  std::vector<Node> nodes;
  std::vector<Value> values;
  std::vector<ClassDef> classes;
  std::vector<QString> texts;
  std::vector<BinaryArray> binaryArrays;
  IdIndex ids;
  // Every filing in order, so that a registry built from the graph files the same way.
  std::vector<Filing> filings;
};

}  // namespace Brisk::Flat
