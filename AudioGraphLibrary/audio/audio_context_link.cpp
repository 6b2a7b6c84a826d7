/*
 * Owns the host link and lends the limiter a raw pointer to it, which endHostLink takes back
 * before the link is destroyed.
 */
#include "audio/audio_context.h"
#include "audio/host_link.h"
#include "audio/peak_limiter_node.h"

namespace audio {

HostLinkHook* AudioContext::hostLinkHook() const { return hostLink.get(); }

void AudioContext::startHostLink() {
  hostLink = std::make_unique<HostLink>(HostLink::configuredPort());
  limiter->setHostLink(hostLink.get());
}

void AudioContext::endHostLink() {
  if (limiter != nullptr) limiter->setHostLink(nullptr);
  hostLink.reset();
}

// Gives -1 while no link exists.
int AudioContext::hostLinkPort() const { return hostLink ? hostLink->port() : -1; }

}  // namespace audio
