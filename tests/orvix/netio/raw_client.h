#pragma once
// A loopback client that can misbehave: it writes in any chunking, stops
// reading, closes gracefully, abortively or only its sending half. Every
// wait is bounded.
#include <cstdint>
#include <vector>

#include "game_server_peer.h"
#include "platform/sockets.h"

namespace orvix::test {

// A loopback port of the system's choice, held by a bound socket that does
// not listen: connects to it are refused, and no other socket can bind it
// while it is held, except one that also allows address reuse, as every
// model's listening socket does. So a model listens on it for sure, and a
// port number freed and looked up again (which another program may take in
// between) is never needed.
class ReservedPort {
 public:
  ReservedPort();
  ~ReservedPort();
  ReservedPort(const ReservedPort&) = delete;
  ReservedPort& operator=(const ReservedPort&) = delete;

  uint16_t port() const { return port_; }

 private:
  platform::Socket socket_ = platform::InvalidSocket;
  uint16_t port_ = 0;
};

class RawClient {
 public:
  // Connects to 127.0.0.1:port; a small receive buffer makes a client that
  // does not read meet back-pressure quickly.
  explicit RawClient(uint16_t port, bool smallReceiveBuffer = false);
  ~RawClient();
  RawClient(const RawClient&) = delete;
  RawClient& operator=(const RawClient&) = delete;

  bool connected() const { return connected_; }
  // Writes all bytes in writes of chunk bytes (0: one write).
  bool send(const std::vector<uint8_t>& bytes, size_t chunk = 0);
  bool readBytes(size_t count, std::vector<uint8_t>* bytes, int timeoutMs = 5000);
  bool readFrames(size_t count, std::vector<orvix::testpeer::Frame>* frames, int timeoutMs = 5000);
  // True once the server ended the connection (orderly end or reset).
  bool waitClosed(int timeoutMs = 5000);
  void closeGraceful();
  void closeAbortive();
  void halfClose();

 private:
  platform::Socket socket_ = platform::InvalidSocket;
  bool connected_ = false;
};

}  // namespace orvix::test
