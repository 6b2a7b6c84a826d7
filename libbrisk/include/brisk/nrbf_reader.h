#pragma once

#include <QDataStream>

#include "brisk/brisk_export.h"
#include "brisk/nrbf_registry.h"

namespace Brisk {

// Reads one stream, record by record up to MessageEnd, into a registry. Failures are
// reported on the debug channel with the record's position and end in a failure status;
// the registry then holds what was read before the failure.
class BRISK_EXPORT NrbfReader {
 public:
  // Odd values count as success.
  enum Status { Reading = 1, End = 3, ReadFailed = 4, MultipleHeader = 6, Unsupported = 8 };

  // The device behind the stream must report its position and size. A read leaves it after
  // the last byte it consumed and sets a failure of the data on the stream.
  explicit NrbfReader(QDataStream* stream);

  NrbfRegistry read();
  Status status() const { return status_; }
  void reset();

 private:
  QDataStream* stream_;
  Status status_ = Reading;
};

}  // namespace Brisk
