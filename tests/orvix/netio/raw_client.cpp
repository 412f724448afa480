#include "raw_client.h"
#include "test_addresses.h"

#include <sys/socket.h>

#include <algorithm>
#include <chrono>

namespace orvix::test {
namespace {

using orvix::test::kLoopback;

bool waitReadable(platform::Socket socket, std::chrono::steady_clock::time_point deadline) {
  auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
      deadline - std::chrono::steady_clock::now());
  if (left.count() <= 0) return false;
  platform::SocketPoll poll{socket, true, false, false, false, false};
  return platform::pollSockets(&poll, 1, static_cast<int>(left.count())) > 0;
}

}  // namespace

ReservedPort::ReservedPort() : socket_(platform::createTcpSocket()) {
  platform::setReuseAddress(socket_, true);
  if (platform::bindSocket(socket_, kLoopback, 0)) port_ = platform::localPort(socket_);
}

ReservedPort::~ReservedPort() { platform::closeSocket(socket_); }

RawClient::RawClient(uint16_t port, bool smallReceiveBuffer) {
  socket_ = platform::createTcpSocket();
  if (smallReceiveBuffer) platform::setReceiveBufferSize(socket_, 4096);
  connected_ = platform::connectSocket(socket_, kLoopback, port);
}

RawClient::~RawClient() { platform::closeSocket(socket_); }

bool RawClient::send(const std::vector<uint8_t>& bytes, size_t chunk) {
  if (chunk == 0) chunk = bytes.size();
  for (size_t offset = 0; offset < bytes.size(); offset += chunk) {
    size_t size = std::min(chunk, bytes.size() - offset);
    if (platform::sendBytes(socket_, bytes.data() + offset, size) != static_cast<long>(size))
      return false;
  }
  return true;
}

bool RawClient::readBytes(size_t count, std::vector<uint8_t>* bytes, int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  size_t start = bytes->size();
  bytes->resize(start + count);
  size_t got = 0;
  while (got < count) {
    if (!waitReadable(socket_, deadline)) return false;
    long n = platform::receiveNoWait(socket_, bytes->data() + start + got, count - got);
    if (n == 0) return false;
    if (n > 0) got += static_cast<size_t>(n);
  }
  return true;
}

bool RawClient::readFrames(size_t count, std::vector<orvix::testpeer::Frame>* frames,
                           int timeoutMs) {
  for (size_t i = 0; i < count; ++i) {
    std::vector<uint8_t> head;
    if (!readBytes(4, &head, timeoutMs)) return false;
    orvix::testpeer::Frame frame;
    frame.header = head[0] | head[1] << 8 | head[2] << 16 | static_cast<uint32_t>(head[3]) << 24;
    if (!readBytes(frame.header & 0x3FFFFFFF, &frame.payload, timeoutMs)) return false;
    frames->push_back(std::move(frame));
  }
  return true;
}

bool RawClient::waitClosed(int timeoutMs) {
  auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(timeoutMs);
  uint8_t sink[4096];
  while (waitReadable(socket_, deadline)) {
    long n = platform::receiveNoWait(socket_, sink, sizeof sink);
    if (n == 0) return true;
    if (n < 0 && platform::lastSocketError() != platform::SocketWouldBlock) return true;
  }
  return false;
}

void RawClient::closeGraceful() {
  platform::closeSocket(socket_);
  socket_ = platform::InvalidSocket;
}

void RawClient::closeAbortive() {
  platform::setLinger(socket_, true, 0);
  closeGraceful();
}

void RawClient::halfClose() { ::shutdown(socket_, SHUT_WR); }

}  // namespace orvix::test
