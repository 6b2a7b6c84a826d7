#pragma once

#include <QByteArray>
#include <QSharedPointer>

#include "brisk/cv_app_model.h"
#include "brisk/nrbf_registry.h"
#include "brisk/objects.h"

namespace brisk_test {

// The graph of a model as the NRBF reader decodes it from the library's own bytes, opened up
// so a test can change single members before mapping it back onto a model.
class LegacyGraph {
 public:
  explicit LegacyGraph(const Brisk::CvAppModel& model);

  Brisk::NrbfRegistry& registry() { return registry_; }
  // The bare stream of the graph as it stands.
  QByteArray bytes() const;

  QSharedPointer<Brisk::MappingObject> root() const;
  QSharedPointer<Brisk::MappingObject> track(int index) const;
  QSharedPointer<Brisk::MappingObject> note(int track, int index) const;
  // The class instance a member holds or refers to.
  QSharedPointer<Brisk::MappingObject> member(const QSharedPointer<Brisk::MappingObject>& owner,
                                              const QString& name) const;
  // The backing array of a serial list member ("_beatList", "_noteList", ...).
  QSharedPointer<Brisk::ObjectListObject> items(const QSharedPointer<Brisk::MappingObject>& owner,
                                                const QString& list) const;

  // Changes the type that the instance's class definition gives one member, so that a
  // member of another kind is written as such.
  void retype(const QSharedPointer<Brisk::MappingObject>& instance, const QString& member,
              Brisk::BinaryTypeEnumeration binaryType, const Brisk::RemotingTypeInfo& info);

  // The class instance an object stands for, following references.
  QSharedPointer<Brisk::MappingObject> resolve(
      const QSharedPointer<Brisk::AbstractObject>& object) const;

  static QSharedPointer<Brisk::AbstractObject> primitive(const Brisk::PrimitiveValue& value);
  static QSharedPointer<Brisk::AbstractObject> string(const QString& text);
  static QSharedPointer<Brisk::AbstractObject> bytes(const QByteArray& bytes);

 private:
  Brisk::NrbfRegistry registry_;
};

}  // namespace brisk_test
