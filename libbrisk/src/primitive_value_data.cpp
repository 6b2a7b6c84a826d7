/*
 * Owns the payload of a single value, which is either inline bits or a pointer to a heap object,
 * and copies, swaps or frees it according to the type code.
 */
#include "primitive_value_data.h"

#include <utility>

#include "primitive_codec.h"

namespace Brisk {

PrimitiveValueData::PrimitiveValueData(const PrimitiveValueData& other) : QSharedData() {
  clone(other);
}

PrimitiveValueData::PrimitiveValueData(PrimitiveValueData&& other) noexcept : QSharedData() {
  swap(other);
}

PrimitiveValueData::~PrimitiveValueData() { clean(); }

// Forgets a heap pointer without deleting it, which is why clean() deletes first.
void PrimitiveValueData::zeroMem() { payload.bits = 0; }

void PrimitiveValueData::clone(const PrimitiveValueData& other) {
  clean();
  type = other.type;
  // Complete for inline values. For heap types this pointer still belongs to other and is replaced
  // below with a copy, or both payloads would delete one object.
  payload = other.payload;
  PrimitiveCodec::visit(type, 0, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    if constexpr (PrimitiveCodec::kOnHeap<T>) {
      payload.heap = new T(*static_cast<const T*>(other.payload.heap));
    }
    return 0;
  });
}

void PrimitiveValueData::clean() {
  PrimitiveCodec::visit(type, 0, [&](auto tag) {
    using T = typename decltype(tag)::Type;
    if constexpr (PrimitiveCodec::kOnHeap<T>) delete static_cast<T*>(payload.heap);
    return 0;
  });
  zeroMem();
  // Reset last, since the delete above depends on the old code.
  type = PrimitiveTypeEnumeration::None;
}

void PrimitiveValueData::swap(PrimitiveValueData& other) noexcept {
  std::swap(payload, other.payload);
  std::swap(type, other.type);
}

}  // namespace Brisk
