/*
 * Reports the position before advancing it: at 44100 Hz, position 22050 reports 0.5 s, whatever
 * the block length.
 */
#include "audio/consumer_node.h"

#include "audio/engine_events.h"

namespace audio {

void ConsumerNode::playCallback(int samples) {
  EngineEvents::onPlayProgressCallback(static_cast<double>(position()) / sampleRate());
  advancePosition(samples);
  const int end = duration();
  if (end != 0 && position() >= end) {
    EngineEvents::onPlayEndCallback();
  }
}

}  // namespace audio
