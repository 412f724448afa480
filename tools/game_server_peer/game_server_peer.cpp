// The game-server stand-in over the platform's sockets.
#include "game_server_peer.h"

#include <chrono>
#include <cstring>

namespace orvix::testpeer {
namespace {

// Frames, sends and reads packets for one client over a TCP socket on the loopback address.
// Received bytes all gather in pending_ through fill, and readBytes, readFrames and the echo
// thread take them from its front, so what one call leaves over is there for the next. The calls
// go in order: construct, check listening, accept, then exchange bytes and close. The echo thread
// uses the same pending_ and client_ without a lock, so the reading, sending and closing calls
// must wait until stopEcho has returned.
constexpr uint32_t kLocalhost = 0x7F000001;
// The low 30 bits of a header are the payload length. The top two are left out of it but stay in
// Frame::header: 0x40000005 means 5 payload bytes.
constexpr uint32_t kLengthMask = 0x3FFFFFFF;
// Counts the 4 header bytes too, so the longest payload is 16384 bytes.
constexpr uint32_t kLargestPacket = 16388;

using Clock = std::chrono::steady_clock;

// A deadline that has passed gives 0, a poll that doesn't wait, and never a negative time-out.
int remainingMs(Clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
  return left.count() < 0 ? 0 : static_cast<int>(left.count());
}

}  // namespace

std::vector<uint8_t> makePacket(uint32_t header, const std::vector<uint8_t>& payload) {
  std::vector<uint8_t> packet(4);
  // Low byte first: header 0x40000005 goes out as 05 00 00 40. The header is written as given, so
  // the caller has to put the payload's length in it.
  for (int i = 0; i < 4; ++i) packet[i] = static_cast<uint8_t>(header >> (8 * i));
  packet.insert(packet.end(), payload.begin(), payload.end());
  return packet;
}

std::vector<uint8_t> makeMessage(uint16_t id, const std::vector<uint8_t>& body) {
  std::vector<uint8_t> message{static_cast<uint8_t>(id), static_cast<uint8_t>(id >> 8)};
  message.insert(message.end(), body.begin(), body.end());
  return message;
}

GameServerPeer::GameServerPeer() {
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) return;
  // Port 0 lets the system choose a free port, which localPort reads back below. listener_ is set
  // only after both calls succeed, so listening() is false after any failure.
  if (!platform::bindSocket(socket, kLocalhost, 0) || !platform::listenSocket(socket, 4)) {
    platform::closeSocket(socket);
    return;
  }
  listener_ = socket;
  port_ = platform::localPort(socket);
}

GameServerPeer::~GameServerPeer() {
  // The echo thread has to end first, as it reads and writes client_.
  stopEcho();
  platform::closeSocket(client_);
  platform::closeSocket(listener_);
}

void GameServerPeer::setSmallReceiveBuffer() { smallBuffer_ = true; }

bool GameServerPeer::accept(int timeoutMs) {
  if (listener_ == platform::InvalidSocket) return false;
  platform::SocketPoll poll{listener_, true, false, false, false, false};
  if (platform::pollSockets(&poll, 1, timeoutMs) <= 0 || !poll.readable) return false;
  client_ = platform::acceptSocket(listener_, nullptr, nullptr);
  if (client_ == platform::InvalidSocket) return false;
  if (smallBuffer_) platform::setReceiveBufferSize(client_, 4096);
  // Without this, small writes could be held back and merged, which would undo the chunking that
  // sendChunks is asked for.
  platform::setNoDelay(client_, true);
  return true;
}

// With 10 bytes and sizes {3, 4} the writes are 3, 4 and 3 bytes. The last size has to be above 0,
// since it repeats until the bytes run out.
bool GameServerPeer::sendChunks(const std::vector<uint8_t>& bytes,
                                const std::vector<size_t>& sizes) {
  size_t offset = 0;
  size_t step = 0;
  // One limit for the whole call, looked at only when a write can't go on.
  auto deadline = Clock::now() + std::chrono::seconds(10);
  while (offset < bytes.size()) {
    size_t size = sizes.empty() ? bytes.size() : sizes[std::min(step, sizes.size() - 1)];
    size = std::min(size, bytes.size() - offset);
    size_t written = 0;
    while (written < size) {
      long n = platform::sendBytes(client_, bytes.data() + offset + written, size - written);
      // The send buffer may just be full, so wait until the socket is writable and try the same
      // bytes again.
      if (n < 0) {
        platform::SocketPoll poll{client_, false, true, false, false, false};
        if (platform::pollSockets(&poll, 1, remainingMs(deadline)) <= 0) return false;
        if (poll.failed) return false;
        continue;
      }
      written += static_cast<size_t>(n);
    }
    offset += size;
    ++step;
  }
  return true;
}

bool GameServerPeer::waitReadable(int timeoutMs) {
  platform::SocketPoll poll{client_, true, false, false, false, false};
  return platform::pollSockets(&poll, 1, timeoutMs) > 0 && poll.readable;
}

// Reads more bytes into pending_; false on time-out, when the client
// closed (then closed_ is set), or at once when this side has closed.
bool GameServerPeer::fill(Clock::time_point deadline) {
  if (client_ == platform::InvalidSocket) return false;
  if (!waitReadable(remainingMs(deadline))) return false;
  uint8_t chunk[65536];
  long n = platform::receiveBytes(client_, chunk, sizeof chunk);
  if (n <= 0) {
    closed_ = true;
    return false;
  }
  pending_.insert(pending_.end(), chunk, chunk + n);
  return true;
}

// On failure the bytes that did arrive stay in pending_ and the output is left as it was.
bool GameServerPeer::readBytes(size_t count, std::vector<uint8_t>* bytes, int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  while (pending_.size() < count)
    if (!fill(deadline)) return false;
  bytes->assign(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(count));
  return true;
}

// A frame is taken only once it is whole, so a time-out loses nothing.
bool GameServerPeer::readFrames(size_t count, std::vector<Frame>* frames, int timeoutMs) {
  // The deadline covers all count frames together. Frames read before a failure stay in the
  // caller's vector.
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  for (size_t i = 0; i < count; ++i) {
    while (pending_.size() < 4)
      if (!fill(deadline)) return false;
    Frame frame;
    std::memcpy(&frame.header, pending_.data(), 4);
    uint32_t length = frame.header & kLengthMask;
    // The client never sends an empty or oversized packet.
    if (length == 0 || length + 4 > kLargestPacket) {
      // The bad header isn't taken out of pending_, so a further call stops at it again.
      badFrame_ = true;
      return false;
    }
    while (pending_.size() < length + 4)
      if (!fill(deadline)) return false;
    frame.payload.assign(pending_.begin() + 4, pending_.begin() + 4 + length);
    pending_.erase(pending_.begin(), pending_.begin() + 4 + length);
    frames->push_back(std::move(frame));
  }
  return true;
}

bool GameServerPeer::waitClosed(int timeoutMs) {
  auto deadline = Clock::now() + std::chrono::milliseconds(timeoutMs);
  uint8_t chunk[4096];
  for (;;) {
    if (!waitReadable(remainingMs(deadline))) return false;
    // What still arrives is thrown away, because the end of the stream shows only after the data
    // before it. pending_ is not touched.
    long n = platform::receiveBytes(client_, chunk, sizeof chunk);
    if (n <= 0) return true;
  }
}

void GameServerPeer::closeGraceful() {
  platform::shutdownSocket(client_);
  platform::closeSocket(client_);
  client_ = platform::InvalidSocket;
}

void GameServerPeer::closeAbortive() {
  // Lingering for zero seconds makes the close send a reset and drop unsent data.
  platform::setLinger(client_, true, 0);
  platform::closeSocket(client_);
  client_ = platform::InvalidSocket;
}

void GameServerPeer::stopListening() {
  platform::closeSocket(listener_);
  listener_ = platform::InvalidSocket;
}

// Each read's whole frames go back in one write, as they came.
void GameServerPeer::startEcho() {
  echoStop_ = false;
  // The previous thread must have been joined through stopEcho, even if it ended by itself:
  // assigning to a joinable std::thread terminates the program.
  echo_ = std::thread([this] {
    while (!echoStop_) {
      // The short wait lets the loop look at echoStop_ about every 50 ms while the client is
      // silent.
      if (!fill(Clock::now() + std::chrono::milliseconds(50))) {
        if (closed_) return;
        continue;
      }
      size_t whole = 0;
      // Finds how many bytes from the front are whole frames. With 20 bytes that hold packets of 9
      // and 6 and the first 5 bytes of another, whole ends at 15 and those 5 wait for the next
      // read.
      while (pending_.size() - whole >= 4) {
        uint32_t header;
        std::memcpy(&header, pending_.data() + whole, 4);
        uint32_t length = header & kLengthMask;
        if (length == 0 || length + 4 > kLargestPacket) {
          badFrame_ = true;
          return;
        }
        if (pending_.size() - whole < length + 4) break;
        whole += length + 4;
      }
      std::vector<uint8_t> back(pending_.begin(),
                                pending_.begin() + static_cast<std::ptrdiff_t>(whole));
      pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(whole));
      if (!back.empty() && !sendChunks(back)) return;
    }
  });
}

void GameServerPeer::stopEcho() {
  echoStop_ = true;
  if (echo_.joinable()) echo_.join();
}

}  // namespace orvix::testpeer
