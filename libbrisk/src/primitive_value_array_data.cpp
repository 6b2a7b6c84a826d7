/*
 * Owns the typed buffer behind an array: allocates, copies, swaps and frees it by mapping the type
 * code to the element type. The code must name the type used in new T[] for as long as the buffer
 * lives, because clean() chooses the matching delete[] from it.
 */
#include "primitive_value_array_data.h"

#include <algorithm>
#include <utility>

#include "primitive_codec.h"

namespace Brisk {

PrimitiveValueArrayData::PrimitiveValueArrayData(PrimitiveTypeEnumeration type, int count)
    : type(type) {
  if (type == PrimitiveTypeEnumeration::None) return;
  // A negative count becomes 0. A type other than None that has no values keeps its count but a
  // null buffer.
  this->count = qMax(0, count);
  PrimitiveCodec::visit(type, 0, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    // The trailing parentheses zero the numbers instead of leaving them unset.
    buffer = new T[this->count]();
    return 0;
  });
}

PrimitiveValueArrayData::PrimitiveValueArrayData(const PrimitiveValueArrayData& other)
    : QSharedData() {
  clone(other);
}

PrimitiveValueArrayData::PrimitiveValueArrayData(PrimitiveValueArrayData&& other) noexcept
    : QSharedData() {
  // Leaves other empty, with type None; reference counts are not swapped.
  swap(other);
}

PrimitiveValueArrayData::~PrimitiveValueArrayData() { clean(); }

// Frees nothing, so the buffer must already be deleted or handed on.
void PrimitiveValueArrayData::zeroMem() {
  buffer = nullptr;
  count = 0;
}

void PrimitiveValueArrayData::clone(const PrimitiveValueArrayData& other) {
  // Empties this object first, so other must be a different object.
  clean();
  type = other.type;
  count = other.count;
  PrimitiveCodec::visit(type, 0, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    T* copy = new T[count]();
    std::copy_n(static_cast<const T*>(other.buffer), count, copy);
    buffer = copy;
    return 0;
  });
}

void PrimitiveValueArrayData::clean() {
  PrimitiveCodec::visit(type, 0, [&](auto tag) {
    delete[] static_cast<typename decltype(tag)::Type*>(buffer);
    return 0;
  });
  zeroMem();
  type = PrimitiveTypeEnumeration::None;
}

void PrimitiveValueArrayData::swap(PrimitiveValueArrayData& other) noexcept {
  std::swap(buffer, other.buffer);
  std::swap(count, other.count);
  std::swap(type, other.type);
}

}  // namespace Brisk
