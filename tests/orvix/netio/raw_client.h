#pragma once
// A loopback client that can misbehave: it writes in any chunking, stops
// reading, closes gracefully, abortively or only its sending half. Every
// wait is bounded.
#include <cstdint>
#include <vector>

#include "game_server_peer.h"
#include "platform/sockets.h"

namespace orvix::test {

// A port nothing listens on: bound once by the system's choice, then freed
// (a socket that never connected leaves nothing behind).
uint16_t freePort();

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
