#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>
#include <memory>

#include "brisk/brisk_export.h"
#include "brisk/objects.h"
#include "brisk/primitive_type.h"
#include "brisk/primitive_value.h"
#include "brisk/primitive_value_array.h"
#include "brisk/simple_records.h"

namespace Brisk {

// What one stream holds: its header, libraries, class definitions and identified objects.
// Copies share the maps until one changes and always share the objects.
//
// The registry owns the objects it holds. Graphs of the format may refer back to themselves
// (an instance is filed before its members are read), so when the last copy of a registry
// goes, every container reachable from its objects is emptied and the cycles are freed.
// Objects taken out of a registry are therefore only used while a copy of it lives.
class BRISK_EXPORT NrbfRegistry {
 public:
  using Members = QMap<QString, QSharedPointer<AbstractObject>>;

  NrbfRegistry();
  NrbfRegistry(const NrbfRegistry& other);
  NrbfRegistry(NrbfRegistry&& other) noexcept;
  NrbfRegistry& operator=(const NrbfRegistry& other);
  NrbfRegistry& operator=(NrbfRegistry&& other) noexcept;
  ~NrbfRegistry();

  void reset();

  // File an object or a class definition under `id`. One that a later record files under the
  // same id stays owned by the registry, so a cycle through it is freed too.
  void fileObject(qint32 id, const QSharedPointer<AbstractObject>& object);
  void fileClass(qint32 id, const QSharedPointer<ClassMemberObject>& definition);

  // The instance of the class definition under id, else the object under id, else null.
  QSharedPointer<AbstractObject> findReference(int id) const;
  // Follows deferred references; nulls and unresolved references give null.
  QSharedPointer<AbstractObject> resolveReference(QSharedPointer<AbstractObject> object) const;
  QSharedPointer<AbstractObject> findRealObject(const Members& members, const QString& name) const;

  // A null result clears the output and answers true; the expected type fills it and
  // answers true; any other type leaves it and answers false.
  bool findString(const Members& members, const QString& name, QString& output) const;
  bool findPrimitive(const Members& members, const QString& name, PrimitiveValue& output) const;
  bool findObject(const Members& members, const QString& name,
                  QSharedPointer<MappingObject>& output) const;
  bool findStringList(const Members& members, const QString& name, QList<QString>& output) const;
  bool findPrimitiveList(const Members& members, const QString& name,
                         PrimitiveValueArray& output) const;
  // The elements come unresolved; callers resolve each one.
  bool findObjectList(const Members& members, const QString& name,
                      QList<QSharedPointer<AbstractObject>>& output) const;
  bool findByteArray(const Members& members, const QString& name, PrimitiveTypeEnumeration type,
                     QByteArray& output) const;

  QMap<qint32, QSharedPointer<AbstractObject>> objects;
  QMap<qint32, QSharedPointer<ClassMemberObject>> classes;
  QMap<qint32, QString> libraries;
  QSharedPointer<SerializationHeader> header;

 private:
  struct Ownership;

  // Empties the containers when this is the last copy.
  void release() noexcept;

  std::shared_ptr<Ownership> ownership_;
};

}  // namespace Brisk
