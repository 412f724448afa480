#pragma once
// A completion port whose operations end only when the test (or the fuzz
// target) says so: it keeps what the model posted, and the driver turns a
// posted operation into a completion for the model's handleCompletion.
#include <cstdint>
#include <deque>
#include <map>
#include <vector>

#include "compio/io_port.h"

namespace orvix::test {

class ScriptedPort : public orvix::netio::IoPort {
 public:
  struct Receive {
    void* buffer = nullptr;
    size_t size = 0;
    void* operation = nullptr;
  };
  struct Send {
    void* operation = nullptr;
    long bytes = 0;
  };
  struct Watched {
    uintptr_t key = 0;
    bool receivePending = false;
    Receive receive;
    std::deque<Send> sends;
  };

  bool associate(platform::Socket socket, uintptr_t key) override {
    if (watched.count(socket)) return false;
    watched[socket].key = key;
    return true;
  }
  // Whatever was still posted ends with an error, as the system port does.
  void dissociate(platform::Socket socket) override {
    auto found = watched.find(socket);
    if (found == watched.end()) return;
    Watched& w = found->second;
    if (w.receivePending)
      ended.push_back({w.key, w.receive.operation, 0, platform::SocketNotSocket});
    for (const Send& send : w.sends)
      ended.push_back({w.key, send.operation, 0, platform::SocketNotSocket});
    watched.erase(found);
  }
  bool postReceive(platform::Socket socket, void* buffer, size_t size, void* operation) override {
    auto found = watched.find(socket);
    if (found == watched.end() || found->second.receivePending) return false;
    found->second.receivePending = true;
    found->second.receive = {buffer, size, operation};
    return true;
  }
  // Never ends a send at once: the driver decides.
  bool postSend(platform::Socket socket, const platform::SocketSlice* slices, size_t count,
                void* operation, platform::Completion*) override {
    auto found = watched.find(socket);
    if (found == watched.end()) return false;
    long bytes = 0;
    for (size_t i = 0; i < count; ++i) bytes += static_cast<long>(slices[i].size);
    found->second.sends.push_back({operation, bytes});
    return true;
  }
  bool post(uintptr_t key, void* operation, long bytes) override {
    ended.push_back({key, operation, bytes, 0});
    return true;
  }
  uint32_t next(platform::Completion* completion, uint32_t) override {
    if (ended.empty()) return platform::WaitTimeout;
    *completion = ended.front();
    ended.pop_front();
    return platform::WaitObject0;
  }

  // The posted receive of the socket ends: the bytes (at most the posted
  // size) land in its buffer; an empty vector is an orderly end.
  bool finishReceive(platform::Socket socket, const std::vector<uint8_t>& bytes, int error,
                     platform::Completion* completion) {
    auto found = watched.find(socket);
    if (found == watched.end() || !found->second.receivePending) return false;
    Watched& w = found->second;
    size_t n = std::min(bytes.size(), w.receive.size);
    std::copy(bytes.begin(), bytes.begin() + static_cast<long>(n),
              static_cast<uint8_t*>(w.receive.buffer));
    w.receivePending = false;
    *completion = {w.key, w.receive.operation, error ? 0 : static_cast<long>(n), error};
    return true;
  }
  // The oldest posted send of the socket ends, whole or with the error.
  bool finishSend(platform::Socket socket, int error, platform::Completion* completion) {
    auto found = watched.find(socket);
    if (found == watched.end() || found->second.sends.empty()) return false;
    Watched& w = found->second;
    Send send = w.sends.front();
    w.sends.pop_front();
    *completion = {w.key, send.operation, error ? 0 : send.bytes, error};
    return true;
  }

  std::map<platform::Socket, Watched> watched;
  std::deque<platform::Completion> ended;  // user posts and ends by leaving
};

}  // namespace orvix::test
