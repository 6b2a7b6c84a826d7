#pragma once

#include <QSharedData>

#include "brisk/primitive_type.h"

namespace Brisk {

// The shared payload of a PrimitiveValue: the value inline in eight bytes, or an owning
// pointer to its heap object, and the type code that says which.
class PrimitiveValueData : public QSharedData {
 public:
  PrimitiveValueData() = default;
  PrimitiveValueData(const PrimitiveValueData& other);
  PrimitiveValueData(PrimitiveValueData&& other) noexcept;
  PrimitiveValueData& operator=(const PrimitiveValueData&) = delete;
  ~PrimitiveValueData();

  void zeroMem();
  void clone(const PrimitiveValueData& other);
  void clean();
  void swap(PrimitiveValueData& other) noexcept;

  union Payload {
    quint64 bits;
    void* heap;
  } payload{0};
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
};

}  // namespace Brisk
