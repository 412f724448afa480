#pragma once
// Keep-alive connections to HTTP servers, grouped by site (IPv4 address and
// port). A site has at most ConnectionCountPerSite connections open; a caller
// that finds its site full waits until one comes back. A connection given
// back clean stays open for the next request to its site (the most recently
// returned first) and is closed after a minute without use.
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "platform/sockets.h"

namespace orvix::netio {

// Open connections allowed per site (start-up option "ConnectionCountPerSite").
extern std::atomic<int> g_connectionCountPerSite;

// Sets a download option by name (case ignored): "ConnectionCountPerSite",
// "SlowTransferLimitMs", "HeaderTimeLimitMs"; unknown names change nothing.
void SetDownloadOption(const char* name, const char* value);

class ConnectionPool {
 public:
  static constexpr uint32_t kIdleLimitMs = 60000;

  ConnectionPool();
  ~ConnectionPool();
  ConnectionPool(const ConnectionPool&) = delete;
  ConnectionPool& operator=(const ConnectionPool&) = delete;

  // The process's pool.
  static ConnectionPool& instance();

  // A connected socket to the site (address in host order), or
  // InvalidSocket when none could be had. reused (when given) tells whether
  // it is a kept connection rather than a new one.
  platform::Socket require(uint32_t address, uint16_t port, const std::string& host,
                           bool* reused = nullptr);
  // Gives a connection back: error 0 keeps it for reuse, any other value
  // closes it. Sockets the pool did not hand out are ignored.
  void release(platform::Socket socket, uint32_t error);
  // The first IPv4 address of the host (host order), 0 when none.
  static uint32_t resolve(const char* host);

  uint32_t inUseCount() const { return inUse_.load(std::memory_order_relaxed); }
  // Open connections of a site, idle and in use.
  uint32_t openCount(uint32_t address, uint16_t port);
  // Callers waiting for a full site.
  uint32_t waitingCount();
  // Connections opened so far (each new one, not the reused ones).
  uint32_t establishedCount() const { return established_.load(); }
  // Closes every connection idle since kIdleLimitMs before nowMs (the pool's
  // millisecond clock); the pool thread runs it every second. The count closed.
  size_t closeIdle(uint32_t nowMs);

 private:
  struct ConnRecord {
    platform::Socket socket;
    uint32_t idleSince;
    std::string host;
    uint32_t address;
    uint16_t port;
  };
  struct Site {
    std::vector<ConnRecord> idle;  // oldest return first
    uint32_t open = 0;
  };
  using SiteKey = std::pair<uint32_t, uint16_t>;

  // A connected socket; up to 5 attempts, but a refused one ends them.
  platform::Socket connectNew(uint32_t address, uint16_t port);
  // A new non-blocking socket with the pool's buffer sizes.
  static platform::Socket openSocket();
  // One connect attempt, waiting for it: 0 when connected, else the error.
  static int connectOnce(platform::Socket socket, uint32_t address, uint16_t port);
  void idleLoop(std::stop_token stop);

  std::mutex lock_;
  std::condition_variable returned_;
  std::map<SiteKey, Site> sites_;
  std::map<platform::Socket, ConnRecord> inUseTable_;
  std::atomic<uint32_t> inUse_{0};
  std::atomic<uint32_t> established_{0};
  uint32_t waiting_ = 0;
  std::condition_variable_any idleWake_;
  std::jthread idleThread_;
};

}  // namespace orvix::netio
