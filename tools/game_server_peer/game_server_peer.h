#pragma once
// A game-server stand-in: listens on 127.0.0.1 (ephemeral port), accepts one
// client and talks the game's packet framing with it. It records the frames
// it reads, sends scripted bytes in any chunking, closes gracefully or
// abortively, can stop reading to build back-pressure, and can echo every
// frame back. Every wait has a time-out; the destructor closes everything.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <string>
#include <thread>
#include <vector>

#include "platform/sockets.h"

namespace orvix::testpeer {

struct Frame {
  uint32_t header = 0;           // the raw header word
  std::vector<uint8_t> payload;  // (header & 0x3FFFFFFF) bytes
};

// A packet: header word (little-endian), then the payload.
std::vector<uint8_t> makePacket(uint32_t header, const std::vector<uint8_t>& payload);
// A message: the u16 id (little-endian), then body bytes.
std::vector<uint8_t> makeMessage(uint16_t id, const std::vector<uint8_t>& body);

class GameServerPeer {
 public:
  GameServerPeer();
  ~GameServerPeer();
  GameServerPeer(const GameServerPeer&) = delete;
  GameServerPeer& operator=(const GameServerPeer&) = delete;

  bool listening() const { return listener_ != platform::InvalidSocket; }
  uint16_t port() const { return port_; }

  // Waits up to timeoutMs for the client; false on time-out.
  bool accept(int timeoutMs = 5000);
  // Writes all bytes, in writes of the given sizes (the last size repeats;
  // empty: one write). Each write completes before the next starts.
  bool sendChunks(const std::vector<uint8_t>& bytes, const std::vector<size_t>& sizes = {});
  // Reads whole frames until count have arrived; false on time-out, on a
  // frame that breaks the framing, or when the client closed first.
  bool readFrames(size_t count, std::vector<Frame>* frames, int timeoutMs = 5000);
  // Reads raw bytes until count have arrived.
  bool readBytes(size_t count, std::vector<uint8_t>* bytes, int timeoutMs = 5000);
  // True once the client sent a packet that breaks the framing.
  bool sawBadFrame() const { return badFrame_; }
  // True when the client closed its end within the time.
  bool waitClosed(int timeoutMs = 5000);

  // An orderly end (FIN), or a reset.
  void closeGraceful();
  void closeAbortive();
  // Stops accepting further clients.
  void stopListening();
  // Shrinks the peer's receive buffer so that a client that keeps sending
  // meets back-pressure quickly (call before accept).
  void setSmallReceiveBuffer();

  // Echoes every frame back as it came, on a thread of its own, until the
  // client closes or stopEcho is called.
  void startEcho();
  void stopEcho();

 private:
  bool waitReadable(int timeoutMs);
  bool fill(std::chrono::steady_clock::time_point deadline);

  platform::Socket listener_ = platform::InvalidSocket;
  platform::Socket client_ = platform::InvalidSocket;
  uint16_t port_ = 0;
  bool smallBuffer_ = false;
  bool closed_ = false;           // the client ended its side
  bool badFrame_ = false;         // the client broke the framing
  std::vector<uint8_t> pending_;  // bytes read beyond the last whole frame
  std::thread echo_;
  std::atomic<bool> echoStop_{false};
};

}  // namespace orvix::testpeer
