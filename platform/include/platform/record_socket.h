#pragma once
// One end of a local socket pair that carries whole records (SOCK_SEQPACKET):
// each send arrives as one record, in order, and a closed peer is seen as
// the end of the stream.
#include <cstddef>
#include <cstdint>
#include <vector>

namespace platform {

class RecordSocket {
 public:
  RecordSocket() = default;
  explicit RecordSocket(int descriptor) : descriptor_(descriptor) {}
  ~RecordSocket() { close(); }
  RecordSocket(RecordSocket&& other) noexcept : descriptor_(other.release()) {}
  RecordSocket& operator=(RecordSocket&& other) noexcept;
  RecordSocket(const RecordSocket&) = delete;
  RecordSocket& operator=(const RecordSocket&) = delete;

  // Makes a connected pair; both ends close on exec. False with the error
  // number.
  static bool makePair(RecordSocket& first, RecordSocket& second, int& error);

  // Sends one record whole; false when the peer has gone or the record is
  // too large for the socket (no signal is raised).
  bool send(const void* data, size_t size);
  // Makes a send that cannot go out within milliseconds fail instead of
  // waiting on (SO_SNDTIMEO); false when the option cannot be set.
  bool setSendTimeout(uint32_t milliseconds);

  enum class Received {
    kRecord,     // out holds one record
    kTruncated,  // a record longer than the limit arrived and was dropped
    kNothing,    // no record waits (only without waiting)
    kClosed,     // the peer has closed its end
    kFailed,
  };
  // Receives one record of at most maxSize bytes into out; waits for one
  // unless wait is false.
  Received receive(std::vector<uint8_t>& out, size_t maxSize, bool wait);

  int descriptor() const { return descriptor_; }
  // Gives the descriptor up without closing it.
  int release();
  void close();

 private:
  int descriptor_ = -1;
};

}  // namespace platform
