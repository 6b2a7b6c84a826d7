#pragma once

#include <QSharedData>

#include "brisk/remoting_type_info.h"

namespace Brisk {

// The shared payload of a RemotingTypeInfo: the primitive code inline, or an owning
// pointer to the class name or the class type, and the kind that says which.
class RemotingTypeInfoData : public QSharedData {
 public:
  RemotingTypeInfoData() = default;
  RemotingTypeInfoData(const RemotingTypeInfoData& other);
  RemotingTypeInfoData& operator=(const RemotingTypeInfoData&) = delete;
  ~RemotingTypeInfoData();

  void zeroMem();
  void clone(const RemotingTypeInfoData& other);
  void clean();
  void swap(RemotingTypeInfoData& other) noexcept;

  union Payload {
    quint64 bits;
    PrimitiveTypeEnumeration primitiveType;
    QString* className;
    ClassTypeInfo* classTypeInfo;
  } payload{0};
  qint32 kind = RemotingTypeInfo::Empty;
};

}  // namespace Brisk
