/*
 * Carries samples from the audio thread to a TCP peer and brings the peer's messages back to a
 * listener on the message thread. A reader thread blocks in recv and posts what arrives, while
 * sendMessage writes without blocking. The socket, reader and generation change under
 * socketMutex_; the sender sees the socket only through the atomic sendTarget_. A replacement or
 * disconnect follows one order: withdraw the target, wait until no send is inside, shut the socket
 * down, join the reader, then close.
 */
#include "audio/vst_connection.h"

#include <glog/logging.h>
#include <juce_events/juce_events.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "audio/link_frames.h"

namespace audio {

namespace {

constexpr std::int64_t kNoTarget = -1;

using link_frames::kHeaderBytes;
using link_frames::put32;

bool readExactly(int socket, void* into, size_t size) {
  auto* bytes = static_cast<unsigned char*>(into);
  // recv may return fewer bytes than asked, so it is repeated until the block is complete. An
  // interrupted call is retried; end of stream or another error gives up, even with part of the
  // block read.
  while (size > 0) {
    const ssize_t got = recv(socket, bytes, size, 0);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    bytes += got;
    size -= static_cast<size_t>(got);
  }
  return true;
}

// The generation tells two connections apart when the system reuses a descriptor number. Its top
// bit is masked off so that a target is never negative and cannot equal kNoTarget. Generation 3
// with socket 12 gives 3 × 2^32 + 12 = 12884901900.
std::int64_t targetOf(int socket, std::uint32_t generation) {
  return (static_cast<std::int64_t>(generation & 0x7fffffffu) << 32) |
         static_cast<std::uint32_t>(socket);
}

int socketOf(std::int64_t target) { return static_cast<int>(target & 0xffffffff); }

}  // namespace

// The listener as the message thread reaches it: emptied when the connection goes, under the lock
// that every delivery holds, so no delivery runs into a destroyed listener.
struct VstConnection::Delivery {
  std::mutex mutex;
  Listener* listener = nullptr;
};

// frame_ gets room for the largest frame here, so sending never allocates on the audio thread.
VstConnection::VstConnection(Listener& listener)
    : delivery_(std::make_shared<Delivery>()),
      frame_(kHeaderBytes + sizeof(float) * kMaxFrameSamples) {
  delivery_->listener = &listener;
}

VstConnection::~VstConnection() {
  {
    std::lock_guard lock(delivery_->mutex);
    delivery_->listener = nullptr;
  }
  closeCurrent(false);
}

void VstConnection::post(void (*deliver)(Listener&, const std::string&), std::string text) {
  // The callback shares ownership of the Delivery, so its mutex and listener pointer outlive the
  // connection for as long as a message is queued.
  juce::MessageManager::callAsync([delivery = delivery_, deliver, text = std::move(text)] {
    std::lock_guard lock(delivery->mutex);
    if (delivery->listener != nullptr) deliver(*delivery->listener, text);
  });
}

void VstConnection::publishSocket(int socket) {
  // The caller holds socketMutex_, which guards generation_. This store and the load of senders_
  // below pair with the increment and load in sendMessage; all are sequentially consistent, so
  // either the sender sees the new target or this loop sees the sender.
  sendTarget_.store(socket < 0 ? kNoTarget : targetOf(socket, generation_));
  // A send that read the earlier target has announced itself first; once none is inside, no
  // send can still write to the earlier socket.
  while (senders_.load() != 0) std::this_thread::yield();
}

void VstConnection::initialiseWithSocket(int socket) {
  std::thread earlierReader;
  int earlier = -1;
  {
    std::lock_guard lock(socketMutex_);
    earlier = socket_;
    earlierReader = std::move(reader_);
    socket_ = -1;
    // Tells the earlier reader that it no longer owns its socket, so it returns without closing it
    // or reporting a loss.
    ++generation_;
    publishSocket(-1);
  }
  // Wakes a reader blocked in recv. The join must happen without socketMutex_, which the reader
  // takes as it ends, and before close, so that the descriptor number cannot be reused under a
  // pending recv.
  if (earlier >= 0) shutdown(earlier, SHUT_RDWR);
  if (earlierReader.joinable()) earlierReader.join();
  if (earlier >= 0) close(earlier);
  // Before the reader starts: the peer's first frame may be waiting in the socket already, and
  // the listener hears of the connection before anything it says.
  if (earlier < 0) {
    post([](Listener& listener, const std::string&) { listener.connectionMade(); }, {});
  }
  std::lock_guard lock(socketMutex_);
  socket_ = socket;
  ++generation_;
  publishSocket(socket);
  reader_ = std::thread(&VstConnection::readFrames, this, socket, generation_);
}

void VstConnection::disconnect() { closeCurrent(true); }

void VstConnection::closeCurrent(bool notify) {
  std::thread reader;
  int current = -1;
  {
    std::lock_guard lock(socketMutex_);
    current = socket_;
    reader = std::move(reader_);
    socket_ = -1;
    ++generation_;
    publishSocket(-1);
  }
  if (current >= 0) shutdown(current, SHUT_RDWR);
  if (reader.joinable() && reader.get_id() != std::this_thread::get_id()) reader.join();
  // Without a socket there is nothing to report: none was served, or the reader has closed it and
  // posts the loss itself.
  if (current < 0) return;
  close(current);
  if (notify) post([](Listener& listener, const std::string&) { listener.connectionLost(); }, {});
}

void VstConnection::readFrames(int socket, std::uint32_t generation) {
  const link_frames::FramesEnd end = link_frames::readFrames(
      [socket](void* into, size_t size) { return readExactly(socket, into, size); },
      [this](std::string payload) {
        post([](Listener& listener,
                const std::string& message) { listener.messageReceived(message); },
             std::move(payload));
      });
  warnOnce(end);
  {
    std::lock_guard lock(socketMutex_);
    // Replaced or closed meanwhile: whoever did that closes the socket.
    if (generation != generation_) return;
    socket_ = -1;
    ++generation_;
    publishSocket(-1);
  }
  close(socket);
  post([](Listener& listener, const std::string&) { listener.connectionLost(); }, {});
}

void VstConnection::warnOnce(link_frames::FramesEnd end) {
  if (end == link_frames::FramesEnd::kNoMagic && !warnedNoMagic_.exchange(true)) {
    LOG(WARNING) << "Link frame without its magic number, closing the link (further ones are "
                    "not logged)";
  } else if (end == link_frames::FramesEnd::kOverLimit && !warnedOverLimit_.exchange(true)) {
    LOG(WARNING) << "Link frame over the limit of " << kMaxPayloadBytes
                 << " bytes, closing the link (further ones are not logged)";
  }
}

bool VstConnection::sendPending(int socket) {
  while (pendingOffset_ < pendingEnd_) {
    const ssize_t sent = send(socket, frame_.data() + pendingOffset_, pendingEnd_ - pendingOffset_,
                              MSG_DONTWAIT | MSG_NOSIGNAL);
    // The offsets stay as they are, so the next call resumes at the first unsent byte.
    if (sent <= 0) return false;
    pendingOffset_ += static_cast<size_t>(sent);
  }
  pendingOffset_ = pendingEnd_ = 0;
  return true;
}

void VstConnection::sendMessage(const float* samples, int count) {
  senders_.fetch_add(1);
  const std::int64_t target = sendTarget_.load();
  if (target != kNoTarget) {
    const int socket = socketOf(target);
    // The rest of a frame begun on an earlier connection would break the framing of the new one.
    if (pendingTarget_ != target) pendingOffset_ = pendingEnd_ = 0;
    pendingTarget_ = target;
    // 20000 samples go out as frames of 8192, 8192 and 3616. An unfinished frame still occupies
    // frame_, so nothing new is built until sendPending succeeds; otherwise the remaining samples
    // are dropped.
    for (int first = 0; first < count && sendPending(socket); first += kMaxFrameSamples) {
      const int n = std::min(kMaxFrameSamples, count - first);
      const size_t payload = sizeof(float) * static_cast<size_t>(n);
      put32(frame_.data(), kMagic);
      put32(frame_.data() + 4, static_cast<std::uint32_t>(payload));
      for (int i = 0; i < n; ++i) {
        std::uint32_t bits;
        std::memcpy(&bits, samples + first + i, sizeof bits);
        put32(frame_.data() + kHeaderBytes + sizeof(float) * i, bits);
      }
      const size_t total = kHeaderBytes + payload;
      const ssize_t sent = send(socket, frame_.data(), total, MSG_DONTWAIT | MSG_NOSIGNAL);
      // Nothing taken: the frame is lost for the plug-in. Part of it: the rest goes first next.
      if (sent > 0 && static_cast<size_t>(sent) < total) {
        pendingOffset_ = static_cast<size_t>(sent);
        pendingEnd_ = total;
      }
    }
  }
  senders_.fetch_sub(1);
}

}  // namespace audio
