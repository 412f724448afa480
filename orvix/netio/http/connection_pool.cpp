/*
 * Keeps TCP connections per address and port so that downloads can reuse them, and limits how many
 * each site has open. require hands out an idle connection, opens a new one or waits; release puts
 * it back or closes it. Both work on the same tables under lock_, and returned_ wakes the waiting
 * callers when a connection or a slot comes free. A background thread closes connections that stay
 * idle too long. Each socket obtained from require has to go back through release, or its slot
 * stays taken.
 */
#include "orvix/netio/connection_pool.h"

#include <strings.h>

#include <cstdio>
#include <cstdlib>

#include "orvix/netio/http_download.h"
#include "platform/clock.h"
#include "platform/debug_output.h"

namespace orvix::netio {

std::atomic<int> g_connectionCountPerSite{2};

void SetDownloadOption(const char* name, const char* value) {
  if (name == nullptr || value == nullptr) return;
  // Names match in any case and unknown ones are ignored. atoi turns text without a leading number
  // into 0, and with that limit no new connection is opened.
  if (strcasecmp(name, "ConnectionCountPerSite") == 0) g_connectionCountPerSite = std::atoi(value);
  if (strcasecmp(name, "HeaderTimeLimitMs") == 0)
    g_headerTimeLimitMs = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
  if (strcasecmp(name, "SlowTransferLimitMs") == 0)
    g_slowTransferLimitMs = static_cast<uint32_t>(std::strtoul(value, nullptr, 10));
}

namespace {
constexpr int kConnectAttempts = 5;
constexpr int kConnectWaitMs = 5000;
constexpr uint32_t kRetryPauseMs = 1000;
constexpr int kSendBuffer = 32768;
constexpr int kReceiveBuffer = 1048576;

// The limit compared as unsigned: 0 admits nobody, a negative value is huge.
uint32_t siteLimit() { return static_cast<uint32_t>(g_connectionCountPerSite.load()); }
}  // namespace

ConnectionPool::ConnectionPool() {
  idleThread_ = std::jthread([this](std::stop_token stop) { idleLoop(stop); });
}

ConnectionPool::~ConnectionPool() {
  // The idle thread is stopped and joined first, because the loops below walk the tables without
  // taking lock_.
  idleThread_.request_stop();
  idleWake_.notify_all();
  if (idleThread_.joinable()) idleThread_.join();
  for (auto& [key, site] : sites_)
    for (auto& record : site.idle) platform::closeSocket(record.socket);
  for (auto& [socket, record] : inUseTable_) platform::closeSocket(socket);
}

ConnectionPool& ConnectionPool::instance() {
  // Built on first use, which also starts the idle thread.
  static ConnectionPool pool;
  return pool;
}

// Gives the first address found; 0 stands for a null host or a name that does not resolve.
uint32_t ConnectionPool::resolve(const char* host) {
  if (host == nullptr) return 0;
  std::vector<uint32_t> addresses = platform::resolveHostAddresses(host);
  return addresses.empty() ? 0 : addresses.front();
}

// Returns a connected socket, or InvalidSocket when connecting fails. There is no time limit on
// the wait for a slot. With a limit of 2 and both connections in use, a third caller sleeps until
// one is released.
platform::Socket ConnectionPool::require(uint32_t address, uint16_t port, const std::string& host,
                                         bool* reused) {
  if (reused != nullptr) *reused = false;
  {
    std::unique_lock guard(lock_);
    Site& site = sites_[SiteKey(address, port)];
    for (;;) {
      if (!site.idle.empty()) {
        // Takes the connection returned last; the older ones at the front go on ageing until
        // closeIdle removes them.
        ConnRecord record = std::move(site.idle.back());
        site.idle.pop_back();
        platform::Socket socket = record.socket;
        inUseTable_.emplace(socket, std::move(record));
        inUse_ += 1;
        if (reused != nullptr) *reused = true;
        return socket;
      }
      if (site.open < siteLimit()) {
        // open counts idle, used and still connecting sockets. The slot is taken before the lock
        // is dropped, so callers that arrive during the connect cannot exceed the limit.
        site.open += 1;
        break;
      }
      waiting_ += 1;
      // One condition serves all sites, so a wake-up may concern another one; the loop therefore
      // looks at its own site again, and the signals go to all waiters.
      returned_.wait(guard);
      waiting_ -= 1;
    }
  }
  // Connecting runs without the lock: five attempts of up to 5 seconds each would otherwise hold
  // up every other site.
  platform::Socket socket = connectNew(address, port);
  std::lock_guard guard(lock_);
  if (socket == platform::InvalidSocket) {
    // The reserved slot is given back, or the site would lose it for good.
    sites_[SiteKey(address, port)].open -= 1;
    returned_.notify_all();
    return socket;
  }
  inUseTable_.emplace(socket, ConnRecord{socket, 0, host, address, port});
  inUse_ += 1;
  established_ += 1;
  char line[512];
  std::snprintf(line, sizeof line, "Establish new connection to %s:%d\r\n", host.c_str(), port);
  platform::debugOutput(line);
  return socket;
}

platform::Socket ConnectionPool::connectNew(uint32_t address, uint16_t port) {
  platform::Socket socket = openSocket();
  if (socket == platform::InvalidSocket) return socket;
  for (int attempt = 0; attempt < kConnectAttempts; ++attempt) {
    const int error = connectOnce(socket, address, port);
    if (error == 0) {
      // The socket was non-blocking only to limit the connect time; callers receive it in blocking
      // mode.
      platform::setNonBlocking(socket, false);
      if (!platform::setKeepAlive(socket, 120, 2))
        platform::debugOutput("[ConnectionPool]WSAIoctl set keeplive failed!\r\n");
      return socket;
    }
    // Nobody listens there: asking again would only be refused again, and
    // the downloader turns to another site.
    if (error == platform::SocketConnectionRefused) break;
    // A failed attempt leaves the socket unusable: the next one starts
    // afresh, after a pause unless the wait for this one was that pause.
    platform::closeSocket(socket);
    socket = openSocket();
    if (socket == platform::InvalidSocket) return socket;
    // A timed-out attempt has already used up its 5000 ms. Other errors come back quickly and wait
    // 1000 ms, except after the fifth attempt, when attempt + 1 is 5.
    if (error != platform::SocketTimedOut && attempt + 1 < kConnectAttempts)
      platform::sleepMilliseconds(kRetryPauseMs);
  }
  // Closes either the refused socket or the fresh one opened after the last failed attempt.
  platform::closeSocket(socket);
  platform::debugOutput("[ConnectionPool::require]connect failed\r\n");
  return platform::InvalidSocket;
}

platform::Socket ConnectionPool::openSocket() {
  platform::Socket socket = platform::createTcpSocket();
  if (socket == platform::InvalidSocket) {
    platform::debugOutput("[Initialize]create socket failed!\r\n");
    return socket;
  }
  platform::setSendBufferSize(socket, kSendBuffer);
  platform::setReceiveBufferSize(socket, kReceiveBuffer);
  platform::setNonBlocking(socket, true);
  return socket;
}

// One attempt on a non-blocking socket: 0 when connected, otherwise the error code.
int ConnectionPool::connectOnce(platform::Socket socket, uint32_t address, uint16_t port) {
  if (platform::connectSocket(socket, address, port)) return 0;
  const int error = platform::lastSocketError();
  if (error != platform::SocketWouldBlock) return error;
  platform::SocketPoll poll{socket, false, true, false, false, false};
  // Both an expired wait and a failed poll are reported as a timeout.
  if (platform::pollSockets(&poll, 1, kConnectWaitMs) != 1) return platform::SocketTimedOut;
  // A socket also becomes writable when its connect fails, so only the pending error tells the
  // outcome.
  return platform::pendingSocketError(socket);
}

void ConnectionPool::release(platform::Socket socket, uint32_t error) {
  std::lock_guard guard(lock_);
  auto found = inUseTable_.find(socket);
  // A socket not in use is ignored, so a second release cannot lower the counts twice.
  if (found == inUseTable_.end()) return;
  ConnRecord record = std::move(found->second);
  inUseTable_.erase(found);
  inUse_ -= 1;
  Site& site = sites_[SiteKey(record.address, record.port)];
  if (error != 0) {
    platform::closeSocket(socket);
    site.open -= 1;
  } else {
    // An idle connection keeps its slot, so open stays as it is; only closing lowers it.
    record.idleSince = platform::monotonicMilliseconds();
    site.idle.push_back(std::move(record));
  }
  returned_.notify_all();
}

uint32_t ConnectionPool::openCount(uint32_t address, uint16_t port) {
  std::lock_guard guard(lock_);
  auto found = sites_.find(SiteKey(address, port));
  return found == sites_.end() ? 0 : found->second.open;
}

uint32_t ConnectionPool::waitingCount() {
  std::lock_guard guard(lock_);
  return waiting_;
}

size_t ConnectionPool::closeIdle(uint32_t nowMs) {
  std::lock_guard guard(lock_);
  size_t closed = 0;
  for (auto& [key, site] : sites_) {
    for (auto it = site.idle.begin(); it != site.idle.end();) {
      // Signed: a connection returned after the caller read its clock (while
      // it waited for the lock) is younger than that reading, not 49 days old.
      if (static_cast<int32_t>(nowMs - it->idleSince) >= static_cast<int32_t>(kIdleLimitMs)) {
        platform::closeSocket(it->socket);
        it = site.idle.erase(it);
        site.open -= 1;
        closed += 1;
      } else {
        ++it;
      }
    }
  }
  if (closed != 0) returned_.notify_all();
  return closed;
}

void ConnectionPool::idleLoop(std::stop_token stop) {
  std::mutex wakeLock;
  std::unique_lock guard(wakeLock);
  while (!stop.stop_requested()) {
    // The predicate is always false, so only the second running out or a stop request ends the
    // wait. wakeLock protects no data; the condition merely needs a lock.
    idleWake_.wait_for(guard, stop, std::chrono::seconds(1), [] { return false; });
    if (stop.stop_requested()) break;
    closeIdle(platform::monotonicMilliseconds());
  }
}

}  // namespace orvix::netio
