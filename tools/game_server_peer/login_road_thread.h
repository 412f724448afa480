#pragma once
// The login-road stand-in on a thread of its own, for tests that drive a
// client in another process: it accepts the client and handles its frames
// until stopped; a test reads what arrived so far, waits (bounded) for a
// state of it, and posts messages that the stand-in sends between its
// reads. Every wait is bounded; the destructor stops the thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "login_road.h"

namespace orvix::testpeer {

class LoginRoadThread {
 public:
  explicit LoginRoadThread(LoginRoadConfig config);
  ~LoginRoadThread();
  LoginRoadThread(const LoginRoadThread&) = delete;
  LoginRoadThread& operator=(const LoginRoadThread&) = delete;

  uint16_t port() const { return peer_.port(); }
  // Ends the thread; the peer's whole record can be read after it.
  void stop();
  const LoginRoadPeer& peer() const { return peer_; }

  // The ids of the messages received so far (a relay's or envelope's
  // carried message by its own id), and their JSON records, in order.
  std::vector<uint16_t> received() const;
  std::vector<std::string> records() const;
  // The peer's problem lines so far (LoginRoadPeer::problems).
  std::vector<std::string> problems() const;
  // How many of the received messages carry this id.
  size_t countOf(uint16_t id) const;
  // Waits, bounded, until the test holds on the ids received.
  bool await(const std::function<bool(const std::vector<uint16_t>&)>& test, int timeoutMs) const;
  // Waits, bounded, until at least count messages of this id arrived.
  bool awaitCount(uint16_t id, size_t count, int timeoutMs) const;

  // A message for the stand-in to send after its next read; the scripts'
  // and answers' builders are those of peer().
  void post(Bytes message);
  // When each posted message went, in order.
  std::vector<std::chrono::steady_clock::time_point> sentAt() const;

 private:
  void run();

  LoginRoadPeer peer_;
  std::atomic<bool> stop_{false};
  mutable std::mutex mutex_;
  std::vector<uint16_t> received_;
  std::vector<std::string> records_;
  std::vector<std::string> problems_;
  std::vector<Bytes> posted_;
  std::vector<std::chrono::steady_clock::time_point> sentAt_;
  std::thread thread_;
};

}  // namespace orvix::testpeer
