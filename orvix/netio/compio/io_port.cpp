// The completion-port model's port over the platform's completion port.
#include "compio/io_port.h"

namespace orvix::netio {
namespace {

// Passes each IoPort call unchanged to the platform port it owns, so results, including what lands
// in doneNow, reach the model as the platform gave them. valid is not part of IoPort;
// makeSystemPort can ask it because it still holds the concrete type.
class SystemPort : public IoPort {
 public:
  bool valid() const { return port_.valid(); }
  bool associate(platform::Socket socket, uintptr_t key) override {
    return port_.associate(socket, key);
  }
  void dissociate(platform::Socket socket) override { port_.dissociate(socket); }
  bool postReceive(platform::Socket socket, void* buffer, size_t size, void* operation) override {
    return port_.postReceive(socket, buffer, size, operation);
  }
  bool postSend(platform::Socket socket, const platform::SocketSlice* slices, size_t count,
                void* operation, platform::Completion* doneNow) override {
    return port_.postSend(socket, slices, count, operation, doneNow);
  }
  bool post(uintptr_t key, void* operation, long bytes) override {
    return port_.post(key, operation, bytes);
  }
  uint32_t next(platform::Completion* completion, uint32_t timeoutMs) override {
    return port_.next(completion, timeoutMs);
  }

 private:
  platform::CompletionPort port_;
};

}  // namespace

std::unique_ptr<IoPort> makeSystemPort() {
  auto port = std::make_unique<SystemPort>();
  // IoPort has no call that reports an unusable port, so the check comes before the concrete type
  // is given up; listen takes null as a failure.
  if (!port->valid()) return nullptr;
  return port;
}

}  // namespace orvix::netio
