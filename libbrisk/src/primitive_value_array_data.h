#pragma once

#include <QSharedData>

#include "brisk/primitive_type.h"

namespace Brisk {

// The shared payload of a PrimitiveValueArray: one element buffer of the type's native
// width (one object per element for Decimal and String), the count and the type code.
class PrimitiveValueArrayData : public QSharedData {
 public:
  PrimitiveValueArrayData() = default;
  // count zero or default elements of the type; types without values get no buffer.
  PrimitiveValueArrayData(PrimitiveTypeEnumeration type, int count);
  PrimitiveValueArrayData(const PrimitiveValueArrayData& other);
  PrimitiveValueArrayData(PrimitiveValueArrayData&& other) noexcept;
  PrimitiveValueArrayData& operator=(const PrimitiveValueArrayData&) = delete;
  ~PrimitiveValueArrayData();

  void zeroMem();
  void clone(const PrimitiveValueArrayData& other);
  void clean();
  void swap(PrimitiveValueArrayData& other) noexcept;

  void* buffer = nullptr;
  qint32 count = 0;
  PrimitiveTypeEnumeration type = PrimitiveTypeEnumeration::None;
};

}  // namespace Brisk
