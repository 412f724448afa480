#pragma once
// A completion port: sockets are associated with a key, receives and sends
// are posted on them, and any number of worker threads take the finished
// operations one at a time. Every posted operation ends in exactly one
// completion; one socket's sends reach it in the order they were posted; a
// socket's receive is handled by one worker at a time. User completions
// (posted with post) are taken like the others, each by one worker. Each
// finished operation wakes at most one waiting worker.
#include <cstddef>
#include <cstdint>
#include <memory>

#include "platform/sockets.h"

namespace platform {

struct Completion {
  uintptr_t key = 0;          // the socket's key, or the key given to post
  void* operation = nullptr;  // the tag the operation was posted with
  long bytes = 0;             // bytes moved (0 for a receive: orderly end)
  int error = 0;              // 0, or the mapped socket error
};

class CompletionPort {
 public:
  // valid() tells whether the system gave the port its resources.
  CompletionPort();
  ~CompletionPort();
  CompletionPort(const CompletionPort&) = delete;
  CompletionPort& operator=(const CompletionPort&) = delete;

  bool valid() const;
  // Makes the socket non-blocking and joins it to the port; false when it
  // cannot be watched or is joined already.
  bool associate(Socket socket, uintptr_t key);
  // Ends every operation still posted on the socket with SocketNotSocket and
  // leaves the socket. Call before closing the socket; no worker touches it
  // afterwards.
  void dissociate(Socket socket);

  // Waits for the socket to be readable; the worker that wakes reads at most
  // size bytes into buffer. One receive per socket at a time: false (nothing
  // posted) for a second one or a socket that was not associated.
  bool postReceive(Socket socket, void* buffer, size_t size, void* operation);
  // Writes the slices (at most 16) at once and the rest when the socket takes
  // more; completes once all bytes are written or on the first error. The
  // slice list is copied, the bytes must stay until the completion. With
  // doneNow, a send that ends at once (written whole, or failed) is handed
  // back there (its operation set) instead of being queued for a worker.
  bool postSend(Socket socket, const SocketSlice* slices, size_t count, void* operation,
                Completion* doneNow = nullptr);
  // A completion of the caller's own; false when the port cannot take it.
  bool post(uintptr_t key, void* operation, long bytes);

  // Takes the next completion. WaitObject0 with *completion filled,
  // WaitTimeout when none came within timeoutMs (Infinite: no limit), or
  // WaitFailed for a port that is not valid.
  uint32_t next(Completion* completion, uint32_t timeoutMs);

  // Workers now inside next: the one watching the sockets (0 or 1) and
  // those waiting for its work (tests).
  struct Waiting {
    int polling = 0;
    int listed = 0;
  };
  Waiting waiting();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace platform
