/*
 * Decodes the stream through a window into a flat graph, tells the window how much was consumed,
 * and builds the registry from that graph whatever the status says.
 */
#include "brisk/nrbf_reader.h"

#include "flat_reader.h"
#include "registry_builder.h"
#include "stream_window.h"

namespace Brisk {

NrbfReader::NrbfReader(QDataStream* stream) : stream_(stream) {}

void NrbfReader::reset() { status_ = Reading; }

NrbfRegistry NrbfReader::read() {
  StreamWindow window(*stream_);
  Flat::Reader reader(window.held(), window.data(), window.size(), window.origin(),
                      stream_->status());
  status_ = reader.read();
  window.finish(reader.consumed(), reader.inputStatus());
  return Flat::buildRegistry(reader.graph());
}

}  // namespace Brisk
