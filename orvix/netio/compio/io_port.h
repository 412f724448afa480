#pragma once
// What the completion-port model asks of its port: the system's completion
// port in service, a scripted one in the fuzz target and in tests that
// decide when each operation ends.
#include <cstdint>
#include <memory>

#include "platform/completion_port.h"

namespace orvix::netio {

class IoPort {
 public:
  virtual ~IoPort() = default;
  virtual bool associate(platform::Socket socket, uintptr_t key) = 0;
  virtual void dissociate(platform::Socket socket) = 0;
  virtual bool postReceive(platform::Socket socket, void* buffer, size_t size, void* operation) = 0;
  // doneNow as the platform's port: a send that ended at once, or untouched.
  virtual bool postSend(platform::Socket socket, const platform::SocketSlice* slices, size_t count,
                        void* operation, platform::Completion* doneNow) = 0;
  virtual bool post(uintptr_t key, void* operation, long bytes) = 0;
  virtual uint32_t next(platform::Completion* completion, uint32_t timeoutMs) = 0;
};

// The system's completion port; null when the system refuses one.
std::unique_ptr<IoPort> makeSystemPort();

}  // namespace orvix::netio
