#pragma once
// A small HTTP/1.1 server for the downloader's tests: 127.0.0.1 on an
// ephemeral port, keep-alive, byte ranges, files from a table, and scripted
// raw answers for what a normal server never does. Every wait is bounded and
// the server stops when destroyed (or after a minute on its own).
#include <atomic>
#include <condition_variable>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "platform/sockets.h"

namespace orvix::netio::test {

class HttpPeer {
 public:
  static constexpr const char* kLastModified = "Tue, 15 Nov 1994 08:12:31 GMT";

  HttpPeer();
  ~HttpPeer();

  uint16_t port() const { return port_; }
  std::string url(const std::string& path) const;
  // Serves content at path (with a "Last-Modified" of kLastModified).
  void serve(const std::string& path, std::string content);
  // Answers a request for path with these exact bytes and then closes.
  void script(const std::string& path, std::string raw);
  // Answers a request for path with the first piece, then sends each
  // further piece only once openGate was called once more, then closes.
  void scriptInPieces(const std::string& path, std::vector<std::string> pieces);
  void openGate();
  // The next request for a served path gets its header and only the first
  // bodyBytes of its body; once the client has taken them in, the connection
  // ends: gracefully, or with a reset (linger 0) when reset is set. Later
  // requests are served whole.
  void cutOnce(const std::string& path, size_t bodyBytes, bool reset);
  // Every request text received, in order.
  std::vector<std::string> requests();
  // Waits (at most timeoutMs) until count requests have come; false when not.
  bool waitForRequests(size_t count, int timeoutMs);
  // Waits (at most timeoutMs) until some connection has received exactly
  // these bytes in all; false when none did.
  bool waitForBytes(const std::string& bytes, int timeoutMs);
  uint32_t acceptedCount() const { return accepted_.load(); }

 private:
  struct Cut {
    size_t bodyBytes;
    bool reset;
  };

  void acceptLoop();
  void serveConnection(platform::Socket socket, size_t index);
  // False when the connection is to close after the answer.
  bool answer(platform::Socket socket, const std::string& request);
  void sendPieces(platform::Socket socket, const std::vector<std::string>& pieces);
  // Sends the cut body and ends the connection as the cut says.
  void sendCut(platform::Socket socket, std::string_view body, const Cut& cut);

  platform::Socket listening_ = platform::InvalidSocket;
  uint16_t port_ = 0;
  std::atomic<bool> stop_{false};
  std::atomic<uint32_t> accepted_{0};
  std::mutex lock_;
  std::map<std::string, std::shared_ptr<const std::string>> files_;
  std::map<std::string, std::string> scripted_;
  std::map<std::string, std::vector<std::string>> pieces_;
  std::map<std::string, Cut> cuts_;
  uint32_t gate_ = 0;
  std::vector<std::string> requests_;
  std::vector<std::string> received_;  // every byte, one text per connection
  std::condition_variable arrived_;
  std::vector<std::thread> connections_;
  std::thread acceptor_;
};

}  // namespace orvix::netio::test
