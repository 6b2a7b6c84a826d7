#pragma once

#include <QByteArray>
#include <QList>
#include <QMap>
#include <QSharedPointer>
#include <QString>

#include "brisk/brisk_export.h"
#include "brisk/objects.h"
#include "brisk/primitive_type.h"
#include "brisk/primitive_value.h"
#include "brisk/primitive_value_array.h"
#include "brisk/simple_records.h"

namespace Brisk {

// What one stream holds: its header, libraries, class definitions and identified objects.
// Copies share the maps until one changes and always share the objects.
class BRISK_EXPORT NrbfRegistry {
 public:
  using Members = QMap<QString, QSharedPointer<AbstractObject>>;

  NrbfRegistry();

  void reset();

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
};

}  // namespace Brisk
