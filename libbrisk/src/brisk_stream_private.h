#pragma once

#include "brisk/brisk_stream.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

class BriskStreamPrivate {
 public:
  explicit BriskStreamPrivate(BriskStream* q) : q(q) {}

  void init();
  // Reads one NRBF stream; ReadCorruptData on q unless it reached its end record.
  NrbfRegistry deserialize();
  // Writes the registry as one NRBF stream; WriteFailed on q when that fails.
  void serialize(const NrbfRegistry& registry);

  // Decodes the rest of the stream and hands the registry to map. A decode that fails for
  // any reason, the data running out included, ends with ReadCorruptData: callers tell a
  // file that cannot be decoded by that one status. A stream that has already failed is
  // left alone.
  template <typename Map>
  void decode(Map map) {
    if (q->status() != QDataStream::Ok) return;
    const NrbfRegistry registry = deserialize();
    if (q->status() == QDataStream::Ok && map(registry)) return;
    failDecode();
  }
  // The same for the model, decoded without a registry in between.
  void decodeModel(CvAppModel& model);
  void failDecode();

  BriskStream* q;
};

}  // namespace Brisk
