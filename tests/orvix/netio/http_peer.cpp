/*
 * Runs the test server on threads of its own: one accepts connections, and each connection gets a
 * further thread that cuts the incoming bytes into requests and answers them. The tables of
 * answers, the logs of received text and the gate count are shared under lock_, with arrived_
 * telling waiters about new bytes, requests, gate openings and the stop. An answer is looked up
 * first among the pieces, then the scripted texts, then the served files. The threads look at
 * stop_ between short polls, which lets the destructor join them.
 */
#include "http_peer.h"
#include "test_addresses.h"

#include <linux/sockios.h>
#include <sys/ioctl.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

namespace orvix::netio::test {
namespace {
// The longest a poll sleeps, and so about how late an idle loop notices stop_.
constexpr int kTurnMs = 50;
// Bounds both the accept loop and each single wait for the gate.
constexpr auto kLifetime = std::chrono::seconds(60);
using orvix::test::kLoopback;

// A send may take only part of the text, so the rest is offered again from where it stopped. Empty
// text succeeds without a send.
bool SendAll(platform::Socket socket, std::string_view text) {
  size_t sent = 0;
  while (sent < text.size()) {
    long n = platform::sendBytes(socket, text.data() + sent, text.size() - sent);
    if (n <= 0) return false;
    sent += static_cast<size_t>(n);
  }
  return true;
}

// Waits (bounded) until every byte sent was acknowledged, so the client has
// them all before the connection ends.
bool Drained(platform::Socket socket) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  int queued = 0;
  while (ioctl(socket, SIOCOUTQ, &queued) == 0 && queued != 0) {
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::yield();
  }
  return queued == 0;
}
}  // namespace

HttpPeer::HttpPeer() {
  listening_ = platform::createTcpSocket();
  platform::setReuseAddress(listening_, true);
  // Port 0 lets the system pick a free port. When this fails, port_ stays 0 and no acceptor
  // starts, which the destructor allows for with joinable.
  if (!platform::bindSocket(listening_, kLoopback, 0) || !platform::listenSocket(listening_, 16))
    return;
  port_ = platform::localPort(listening_);
  acceptor_ = std::thread([this] { acceptLoop(); });
}

HttpPeer::~HttpPeer() {
  {
    // Set under the lock so that a thread in sendPieces cannot test stop_, miss the notification
    // and then sleep on.
    std::lock_guard guard(lock_);
    stop_ = true;
  }
  arrived_.notify_all();
  // The acceptor goes first because it alone adds to connections_; once it is joined, the list can
  // be walked without a lock.
  if (acceptor_.joinable()) acceptor_.join();
  for (auto& thread : connections_) thread.join();
  platform::closeSocket(listening_);
}

std::string HttpPeer::url(const std::string& path) const {
  return "http://127.0.0.1:" + std::to_string(port_) + path;
}

void HttpPeer::serve(const std::string& path, std::string content) {
  std::lock_guard guard(lock_);
  // Held by shared pointer so that an answer under way keeps its content after releasing the lock,
  // even if the path is served anew.
  files_[path] = std::make_shared<const std::string>(std::move(content));
}

void HttpPeer::script(const std::string& path, std::string raw) {
  std::lock_guard guard(lock_);
  scripted_[path] = std::move(raw);
}

void HttpPeer::scriptInPieces(const std::string& path, std::vector<std::string> pieces) {
  std::lock_guard guard(lock_);
  pieces_[path] = std::move(pieces);
}

// A cut waits for a GET of a served file; a HEAD leaves it in place. A second call before then
// replaces the first.
void HttpPeer::cutOnce(const std::string& path, size_t bodyBytes, bool reset) {
  std::lock_guard guard(lock_);
  cuts_[path] = Cut{bodyBytes, reset};
}

void HttpPeer::sendCut(platform::Socket socket, std::string_view body, const Cut& cut) {
  // The header has already announced the full length, so with 30000 of 100000 bytes the client is
  // left expecting 70000 more.
  if (!SendAll(socket, body.substr(0, std::min(body.size(), cut.bodyBytes)))) return;
  if (!Drained(socket)) std::fprintf(stderr, "HttpPeer: the cut body was not taken in\n");
  // With linger 0 the later close sends a reset and discards whatever is still queued, hence the
  // wait for the acknowledgements before it.
  if (cut.reset) platform::setLinger(socket, true, 0);
}

void HttpPeer::openGate() {
  std::lock_guard guard(lock_);
  gate_ += 1;
  arrived_.notify_all();
}

// Openings are counted from the value of gate_ found here, so earlier ones release nothing. If it
// is 2, the second piece needs 3 and the third needs 4.
void HttpPeer::sendPieces(platform::Socket socket, const std::vector<std::string>& pieces) {
  uint32_t first = 0;
  {
    std::lock_guard guard(lock_);
    first = gate_;
  }
  for (size_t i = 0; i < pieces.size(); ++i) {
    if (i != 0) {
      std::unique_lock guard(lock_);
      if (!arrived_.wait_for(guard, kLifetime, [&] { return stop_ || gate_ >= first + i; }) ||
          stop_)
        return;
    }
    if (!SendAll(socket, pieces[i])) return;
  }
}

std::vector<std::string> HttpPeer::requests() {
  std::lock_guard guard(lock_);
  return requests_;
}

bool HttpPeer::waitForRequests(size_t count, int timeoutMs) {
  std::unique_lock guard(lock_);
  return arrived_.wait_for(guard, std::chrono::milliseconds(timeoutMs),
                           [&] { return requests_.size() >= count; });
}

bool HttpPeer::waitForBytes(const std::string& bytes, int timeoutMs) {
  std::unique_lock guard(lock_);
  // The whole text of a connection is compared, not a part of it, so one that has received even a
  // byte more no longer matches.
  return arrived_.wait_for(guard, std::chrono::milliseconds(timeoutMs), [&] {
    for (const std::string& received : received_)
      if (received == bytes) return true;
    return false;
  });
}

void HttpPeer::acceptLoop() {
  auto end = std::chrono::steady_clock::now() + kLifetime;
  while (!stop_ && std::chrono::steady_clock::now() < end) {
    platform::SocketPoll poll{listening_, true, false, false, false, false};
    if (platform::pollSockets(&poll, 1, kTurnMs) != 1) continue;
    platform::Socket socket = platform::acceptSocket(listening_, nullptr, nullptr);
    if (socket == platform::InvalidSocket) continue;
    accepted_ += 1;
    size_t index = 0;
    {
      std::lock_guard guard(lock_);
      // The connection keeps an index, not a reference, because received_ may move its strings
      // when a later connection is added.
      index = received_.size();
      received_.emplace_back();
    }
    connections_.emplace_back([this, socket, index] { serveConnection(socket, index); });
  }
  // Reaching the lifetime also ends the connection loops, which watch the same flag.
  stop_ = true;
}

void HttpPeer::serveConnection(platform::Socket socket, size_t index) {
  std::string pending;
  char chunk[4096];
  while (!stop_) {
    // Requests already buffered are answered in order before more is read. A request ends at its
    // blank line; bytes after it count as the start of the next one.
    size_t end = pending.find("\r\n\r\n");
    if (end != std::string::npos) {
      std::string request = pending.substr(0, end + 4);
      pending.erase(0, end + 4);
      if (!answer(socket, request)) break;
      continue;
    }
    platform::SocketPoll poll{socket, true, false, false, false, false};
    if (platform::pollSockets(&poll, 1, kTurnMs) != 1) continue;
    long n = platform::receiveBytes(socket, chunk, sizeof chunk);
    if (n <= 0) break;
    pending.append(chunk, static_cast<size_t>(n));
    // Released at the end of this turn, before answer takes the same lock.
    std::lock_guard guard(lock_);
    received_[index].append(chunk, static_cast<size_t>(n));
    arrived_.notify_all();
  }
  platform::closeSocket(socket);
}

bool HttpPeer::answer(platform::Socket socket, const std::string& request) {
  bool head = request.rfind("HEAD ", 0) == 0;
  // For "GET /a?x=1 HTTP/1.1" the path starts at 4 and is "/a?x=1": the query belongs to the key
  // looked up in the tables.
  size_t pathStart = request.find(' ') + 1;
  std::string path = request.substr(pathStart, request.find(' ', pathStart) - pathStart);
  std::shared_ptr<const std::string> file;
  std::optional<Cut> cut;
  {
    std::lock_guard guard(lock_);
    requests_.push_back(request);
    arrived_.notify_all();
    auto inPieces = pieces_.find(path);
    if (inPieces != pieces_.end()) {
      std::vector<std::string> pieces = inPieces->second;
      // sendPieces takes this lock itself and waits for openGate, which needs it too. It is locked
      // again afterwards because the guard unlocks it on leaving.
      lock_.unlock();
      sendPieces(socket, pieces);
      lock_.lock();
      return false;
    }
    auto scripted = scripted_.find(path);
    if (scripted != scripted_.end()) {
      SendAll(socket, scripted->second);
      return false;
    }
    auto found = files_.find(path);
    if (found != files_.end()) file = found->second;
    auto cutHere = cuts_.find(path);
    if (file != nullptr && !head && cutHere != cuts_.end()) {
      cut = cutHere->second;
      cuts_.erase(cutHere);
    }
  }
  if (file == nullptr)
    return SendAll(socket, "HTTP/1.1 404 Not Found\r\nContent-Length: 0\r\n\r\n");
  const std::string& content = *file;
  std::string status = "200 OK";
  std::string extra;
  // Both ends are inclusive. Empty content is handled apart, as size() - 1 would wrap around.
  uint64_t first = 0, last = content.empty() ? 0 : content.size() - 1;
  size_t range = request.find("Range: bytes=");
  if (range != std::string::npos && !content.empty()) {
    unsigned long long a = 0, b = 0;
    // For ten bytes, "bytes=4-99" gives first 4, last 9, length 6 and "bytes 4-9/10"; "bytes=4-"
    // reads one field and gives the same. A start at or past the end gets the whole file with
    // status 200.
    int fields = std::sscanf(request.c_str() + range, "Range: bytes=%llu-%llu", &a, &b);
    if (fields >= 1 && a < content.size()) {
      first = a;
      if (fields == 2 && b < last) last = b;
      status = "206 Partial Content";
      extra = "Content-Range: bytes " + std::to_string(first) + "-" + std::to_string(last) + "/" +
              std::to_string(content.size()) + "\r\n";
    }
  }
  size_t length = content.empty() ? 0 : static_cast<size_t>(last - first + 1);
  std::string text = "HTTP/1.1 " + status + "\r\nContent-Length: " + std::to_string(length) +
                     "\r\nLast-Modified: " + kLastModified + "\r\n" + extra +
                     "Connection: keep-alive\r\n\r\n";
  if (!SendAll(socket, text)) return false;
  const std::string_view body =
      std::string_view(content).substr(static_cast<size_t>(first), length);
  if (cut.has_value()) {
    sendCut(socket, body, *cut);
    return false;
  }
  // A HEAD gets the length of the body but not the body, and the connection stays open.
  return head || SendAll(socket, body);
}

}  // namespace orvix::netio::test
